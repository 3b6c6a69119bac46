// The results page on a small basin whose answers are stated in
// resultsbasin.h, with real widgets offscreen on both backends: the summary
// chart and grid, the detailed table, the two selection dialogs and the CSV
// exports (read back with Python's csv module).
#include "results/tfrmresults.h"

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "csv/tpgcsv.h"
#include "csvreader.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/tdmscenarios.h"
#include "results/resultschart.h"
#include "results/tdgshowareas.h"
#include "results/tdgshowscenarios.h"
#include "resultsbasin.h"
#include "resultspagetest.h"
#include "support/detailcolumns.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"
#include "support/widgets/widgetdriving.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dblookupcombobox.h"
#include "widgets/db/dbnavigator.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace fl;
using namespace fl::test;

namespace {

QStringList seriesNames(const TResultsChart& chart) {
    return chart.bars().series;
}

/// The bar of a series in the category of that area name.
double bar(const TResultsChart& chart, const QString& series, const QString& area) {
    const auto& bars = chart.bars();
    const int s = int(bars.series.indexOf(series));
    const int c = int(bars.categories.indexOf(area));
    EXPECT_GE(s, 0) << series.toStdString();
    EXPECT_GE(c, 0) << area.toStdString();
    // Values are indexed by series first, then by category. The expectations above don't stop the
    // test, so an unknown name is recorded as a failure and gives -1 instead of an index out of
    // range.
    return s >= 0 && c >= 0 ? bars.values[s][c] : -1;
}

// The fixture for the page tests: the small basin in the database, the data modules on top of it
// and a shown page of 1200 by 800. The helpers find widgets by object name, so a renamed widget
// fails here at run time and not at compile time.
class ResultsPage : public ResultsPageTest {
protected:
    // The basin goes in first and its results after it; the modules and the page are made once the
    // rows are there. The page has to be shown, because isVisible() is false for children of a
    // hidden window and the mouse tests need a real layout.
    void SetUp() override {
        ResultsPageTest::SetUp();
        db().run(resultsBasinSql);
        db().run(resultsBasinResultsSql());
        createModules();
        createPage(1200, 800);
        page->show();
        QApplication::processEvents();
    }

    // Finds a descendant by type and object name. A missing widget is a recorded failure that
    // still returns null, while chart(), selector() and grid() dereference the result at once, so
    // their names must exist on the page.
    template <typename T>
    T* child(const char* name) {
        T* found = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TResultsChart& chart() { return *child<TResultsChart>("ch"); }
    DbLookupComboBox& selector(const char* name) { return *child<DbLookupComboBox>(name); }
    DbGrid& grid(const char* name) { return *child<DbGrid>(name); }

    void choose(const char* selectorName, const QString& text) {
        chooseWithKeyboard(selector(selectorName), text);
    }

    QStringList gridTitles(DbGrid& g) { return columnTitles(*g.model()); }
    // The text as displayed, with rounding and digit grouping applied. Compare full values through
    // the dataset, the chart's bars or an export instead.
    QString cell(DbGrid& g, int row, int column) {
        return g.model()->index(row, column).data().toString();
    }

    // The first column of the first row, or an invalid QVariant when the statement gives no row.
    // An invalid value turns into 0 or false, so checks that expect those should use a statement
    // that is sure to give a row, such as a count.
    QVariant scalar(const QString& sql) {
        RowSet rows = Statement(connection(), sql).open();
        rows.first();
        return rows.eof() ? QVariant() : rows.field(0).variant();
    }

    QStringList errors() { return errorTexts(messages); }

    /// The value axis's labels as drawn, bottom to top; none when hidden.
    QStringList valueLabels() {
        const QList<QAbstractAxis*> axes = chart().chart()->axes(Qt::Vertical);
        auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
        QStringList labels;
        if (!axis || !axis->isVisible() || !axis->labelsVisible())
            return labels;
        // QValueAxis spreads its ticks evenly and has at least two of them, so the division by
        // ticks - 1 is sound. Five ticks over 0 to 1 stand at 0, 0.25, 0.5, 0.75 and 1. The label
        // format is given a double and so needs a floating-point conversion.
        const int ticks = axis->tickCount();
        for (int t = 0; t < ticks; ++t) {
            const double value = axis->min() + (axis->max() - axis->min()) * t / (ticks - 1);
            labels.append(QString::asprintf(axis->labelFormat().toLatin1().constData(), value));
        }
        return labels;
    }

    // A new folder for each test, deleted with its contents when the fixture goes.
    QTemporaryDir exportFolder;
};

// Follows one result type through the list, the grid and the chart. The two views treat the same
// rows differently: the grid keeps scenarios of one name apart and leaves missing results blank,
// while the chart merges them by name and draws zero.
TEST_P(ResultsPage, SummaryShowsTheCrossTabAndTheChartOfTheChosenResult) {
    refresh();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(selector("cbxAT").currentText(), "Regions");
    EXPECT_EQ(selector("cbxRT").currentText(), "Gross margin [R1000]");
    EXPECT_EQ(chart().title(), "Gross margin [R1000]");
    EXPECT_TRUE(chart().chart()->titleFont().bold());
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);

    choose("cbxRT", "Annual demand [million m3]");
    EXPECT_EQ(chart().title(), "Annual demand [million m3]");

    // The grid: shown scenarios by ScenarioID (the stale one whose CalcResults
    // is false too), shown areas by name; both twins are rows of their own.
    DbGrid& g = grid("dbgResults");
    EXPECT_EQ(gridTitles(g), QStringList({"Scenario", "North_East", "South", "West"}));
    ASSERT_EQ(g.model()->rowCount(), 4);
    EXPECT_EQ(cell(g, 0, 0), "Base");
    // The stored value is 10.25, as the export test reads it back; the grid shows one decimal. In
    // the next cell 1234567.44 becomes 1 234 567.4, with spaces between the thousands.
    EXPECT_EQ(cell(g, 0, 1), "10.3");
    EXPECT_EQ(cell(g, 0, 2), "1 234 567.4");
    EXPECT_EQ(cell(g, 1, 0), "Twin");
    EXPECT_EQ(cell(g, 2, 0), "Twin");
    EXPECT_EQ(cell(g, 2, 3), ""); // the second twin has no West result
    EXPECT_EQ(cell(g, 3, 0), "Stale");
    EXPECT_EQ(cell(g, 3, 3), "");
    EXPECT_EQ(g.horizontalHeader()->sectionSize(0), 200);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(g.horizontalHeader()->sectionSize(c), 100);

    // The chart: one series per name; the twins' bars add up; zero bars
    // where a scenario has no result.
    EXPECT_EQ(seriesNames(chart()), QStringList({"Base", "Twin", "Stale"}));
    EXPECT_EQ(chart().bars().categories.size(), 3);
    // The chart keeps the unrounded value, although the grid shows only one decimal of it.
    EXPECT_DOUBLE_EQ(bar(chart(), "Base", "South"), 1234567.44);
    // The twins have 1 and 100 here, and the single bar of their name holds the sum. For West only
    // the first twin has a result, so that sum is just its 3.
    EXPECT_DOUBLE_EQ(bar(chart(), "Twin", "North_East"), 101.0);
    EXPECT_DOUBLE_EQ(bar(chart(), "Twin", "West"), 3.0);
    EXPECT_DOUBLE_EQ(bar(chart(), "Stale", "West"), 0.0);
    EXPECT_EQ(chart().legendNames(), QStringList({"Base", "Twin", "Stale"}));
    EXPECT_TRUE(chart().chart()->legend()->isVisible());

    // The choice moved the list: a refresh comes back with it.
    EXPECT_EQ(irrigation->tblResultTypes().value("FieldName").toString(), "Annual");
    // The refresh must take its choice from the current row of the result type list. If it went
    // back to the first entry, a user would lose the selection on each return to the page.
    refresh();
    EXPECT_EQ(selector("cbxRT").currentText(), "Annual demand [million m3]");
    EXPECT_EQ(chart().title(), "Annual demand [million m3]");
}

// Guards against rebuilding twice for one choice, which is easy to bring in because the drop-down
// list reports a choice through two signals. Rebuilds are counted by how often the cross-tab is
// opened.
TEST_P(ResultsPage, EachChoiceInASelectorRebuildsOnce) {
    refresh();
    int opened = 0;
    // The signal comes with true on opening and false on closing. Adding the bool counts the
    // openings only, so a close followed by an open is one rebuild.
    QObject::connect(&scenarios->xtabResults(), &DataSet::activeChanged,
                     [&](bool active) { opened += active; });
    // From the drop-down list: closeUp and activated, one rebuild.
    DbLookupComboBox& box = selector("cbxRT");
    box.showPopup();
    QAbstractItemView* list = box.view();
    const QModelIndex annual = list->model()->index(box.findText("Annual demand [million m3]"), 0);
    // visualRect() is in the viewport's coordinates, so the click must go to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(annual).center());
    // Lets queued work run before counting, so that a second rebuild put off to the event loop
    // would be caught as well.
    QApplication::processEvents();
    EXPECT_EQ(box.currentText(), "Annual demand [million m3]");
    EXPECT_EQ(chart().title(), "Annual demand [million m3]");
    EXPECT_EQ(opened, 1);
    // With the keyboard on the closed selector: one rebuild per choice.
    opened = 0;
    choose("cbxRT", "Gross margin [R1000]");
    QApplication::processEvents();
    // The keyboard passes over one entry between the two types, and each step counts as a choice
    // with its own rebuild.
    EXPECT_EQ(opened, 2); // two steps down the list
    // Closing the list without a choice rebuilds too, as a closed drop-down does.
    opened = 0;
    box.showPopup();
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
}

// Walks the widgets that can take the focus and gathers the nameless ones, so that one run lists
// them all with class and parent instead of stopping at the first.
TEST_P(ResultsPage, EveryFocusableControlHasAnAccessibleName) {
    refresh();
    auto& tabs = *child<QTabWidget>("pcResults");
    // Both tabs are opened once, so that whatever a tab sets up on being shown is there for the
    // walk. The walk doesn't test visibility, so controls on the tab now hidden are checked too.
    tabs.setCurrentIndex(TfrmResults::DetailPage);
    tabs.setCurrentIndex(TfrmResults::SummaryPage);
    QStringList unnamed;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // Left out are widgets that take no focus, disabled ones and those in a window of their
        // own, such as the pop-up list of a combo box.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled() ||
            widget->window() != page.get())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 (%2) in %3")
                               .arg(widget->objectName(), widget->metaObject()->className(),
                                    widget->parentWidget()
                                        ? widget->parentWidget()->metaObject()->className()
                                        : "-"));
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}

TEST_P(ResultsPage, AreaNamesWithUnderscoresBreakIntoLinesAndTipsReadThemWithSpaces) {
    refresh();
    const int northEast = int(chart().bars().categories.indexOf("North_East"));
    ASSERT_GE(northEast, 0);
    // Only the drawn label and the tip change the underscore. The category itself stays
    // "North_East", and that is the name to look it up by.
    EXPECT_EQ(chart().categoryLabel(northEast), "North\nEast");
    EXPECT_EQ(chart().tipText(northEast), "North East");

    // Resting on a bar of the first series shows the tip after 100 ms; the
    // other series' bars show none.
    QWidget* viewport = chart().viewport();
    const QRectF first = chart().barRect(0, northEast);
    // Without a real rectangle the centre would point at nothing useful, and the waits below would
    // fail for a misleading reason.
    ASSERT_FALSE(first.isEmpty());
    QTest::mouseMove(viewport, first.center().toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QString("North East"), 2000);
    // The same area, but the bar of the second series, so a tip chosen by area alone would stay up
    // and fail the wait.
    QTest::mouseMove(viewport, chart().barRect(1, northEast).center().toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);

    // Crowded labels alternate between two rows.
    chart().resize(300, 300);
    QApplication::processEvents();
    page->resize(1200, 800);
    // On a page 1200 pixels wide, sixty categories get at most 20 pixels each, too few for names
    // like these in one row. Each series needs one value per category, hence the row of sixty
    // values.
    ChartBars many;
    for (int c = 0; c < 60; ++c)
        many.categories.append(QStringLiteral("Area_number_%1").arg(c));
    many.series = {"One"};
    many.values = {std::vector<double>(60, 1.0)};
    chart().setBars(many);
    QApplication::processEvents();
    EXPECT_TRUE(chart().labelsAlternate());
}

/// What a reader sees of a text that Qt shows as markup (a chart's title and
/// legend always, a tip when it looks like markup).
QString readAsMarkup(const QString& text) {
    // Parsing and reading back shows whether a text was escaped: a bare "<b>South</b>" comes back
    // as "South", while its escaped form comes back with the tags as typed.
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The names hold tags and an entity on purpose, since either would vanish or change if a text
// reached Qt's markup unescaped. Title, legend, axis label and tip are each checked in the way Qt
// displays them.
TEST_P(ResultsPage, NamesThatLookLikeMarkupShowAsTypedInTheChart) {
    const QString scenario = QStringLiteral("<h1>Big</h1> <s>struck</s>");
    const QString area = QStringLiteral("<b>South</b> &amp;");
    const QString resultType = QStringLiteral("<i>Gross</i> margin");
    // The names are pasted into the SQL between single quotes, so none of them may contain a
    // single quote.
    connection().execute("UPDATE Scenarios SET ScenarioName = '" + scenario +
                         "' WHERE ScenarioName = 'Base'");
    connection().execute("UPDATE Areas SET AreaName = '" + area + "' WHERE AreaID = 2");
    connection().execute("UPDATE ResultTypes SET ResultType = '" + resultType +
                         "' WHERE ResultTypeID = 3");
    // The updates went through the connection, past the tables that are already open. Those have
    // to be read again before the page can offer the new names.
    irrigation->tblResultTypes().refresh();
    irrigation->tblScenarios().refresh();
    refresh();
    ASSERT_EQ(selector("cbxRT").currentText(), resultType);
    EXPECT_EQ(readAsMarkup(chart().chart()->title()), resultType);
    QStringList legend;
    for (const QString& label : chart().legendNames())
        legend.append(readAsMarkup(label));
    EXPECT_TRUE(legend.contains(scenario)) << legend.join('|').toStdString();

    // The category keeps the raw name. Escaping belongs to the display, so that lookups by name go
    // on working.
    const int c = int(chart().bars().categories.indexOf(area));
    ASSERT_GE(c, 0);
    EXPECT_EQ(chart().categoryLabel(c), area); // drawn as plain text
    QTest::mouseMove(chart().viewport(), chart().barRect(0, c).center().toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    const QString tip = QToolTip::text();
    // Qt decides by this same function whether a tip is drawn as markup. The tip is therefore read
    // as markup only when Qt would do so, and otherwise compared as it stands.
    EXPECT_EQ(Qt::mightBeRichText(tip) ? readAsMarkup(tip) : tip, area);
}

// Covers the empty chart and the way back from it: all areas are hidden, then shown again, and the
// value axis must lose its labels and regain usable ones.
TEST_P(ResultsPage, EveryAreaHiddenLeavesNoBarsAndTheScenarioColumnOnly) {
    refresh();
    // The dialog works on the rows of this query, so it is opened again for the area type whose
    // areas are to be changed. A new parameter value takes effect with the next opening.
    scenarios->qryAreas_T().close();
    scenarios->qryAreas_T().setParameter("AreaTypeID", 2);
    scenarios->qryAreas_T().open();
    {
        TdgShowAreas dialog(*scenarios, errorReport.get(), page.get());
        dialog.bnNoneClick();
        dialog.accept();
    }
    // The dialog was used directly and not through the page's action, so the page has to be told
    // to rebuild.
    page->GetResults();
    EXPECT_TRUE(chart().bars().isEmpty());
    EXPECT_TRUE(chart().legendNames().isEmpty());
    EXPECT_EQ(gridTitles(grid("dbgResults")), QStringList({"Scenario"}));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Nothing to measure: the value axis shows no labels (the last bars'
    // format over 0 to 1 read "1, 1, 1, 0, 0").
    EXPECT_TRUE(valueLabels().isEmpty()) << valueLabels().join(", ").toStdString();
    {
        TdgShowAreas dialog(*scenarios, errorReport.get(), page.get());
        dialog.bnAllClick();
        dialog.accept();
    }
    page->GetResults();
    ASSERT_FALSE(chart().bars().isEmpty());
    const QStringList labels = valueLabels();
    // A set drops duplicates, so equal sizes mean that no two ticks carry the same label. Too few
    // decimals for the range would make neighbouring ticks read alike.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
        << labels.join(", ").toStdString();
}

// Both tabs share one current area type. The choice is changed on each tab in turn and must turn
// up on the other one, and a refresh must keep it.
TEST_P(ResultsPage, TheAreaTypeIsCarriedBetweenTheTabsBothWays) {
    refresh();
    auto& tabs = *child<QTabWidget>("pcResults");
    tabs.setCurrentIndex(TfrmResults::DetailPage);
    EXPECT_EQ(selector("cbxATDetail").currentText(), "Regions");
    choose("cbxATDetail", "Zones");
    EXPECT_EQ(scenarios->qryResultsDetail_S_AT().recordCount(), 1);
    // The detail selector moves the current row of the shared list, and the summary tab picks its
    // area type up from there.
    EXPECT_EQ(irrigation->qryResultAreas().value("AreaTypeID").toInt(), 1);

    tabs.setCurrentIndex(TfrmResults::SummaryPage);
    EXPECT_EQ(selector("cbxAT").currentText(), "Zones");
    EXPECT_EQ(gridTitles(grid("dbgResults")), QStringList({"Scenario", "Z1"}));

    choose("cbxAT", "Empty");
    tabs.setCurrentIndex(TfrmResults::DetailPage);
    EXPECT_EQ(selector("cbxATDetail").currentText(), "Empty");
    // An area type without areas is a valid choice: the table is just empty, and the choice isn't
    // replaced by another.
    EXPECT_EQ(scenarios->qryResultsDetail_S_AT().recordCount(), 0);
    refresh();
    EXPECT_EQ(selector("cbxAT").currentText(), "Empty");
}

TEST_P(ResultsPage, DetailedTabShowsEveryAreaOfTheFirstScenarioWithCurrentResults) {
    refresh();
    // Scenarios with current results only, by ScenarioID; the first chosen.
    DbLookupComboBox& s = selector("cbxS");
    QStringList offered;
    for (int i = 0; i < s.count(); ++i)
        offered.append(s.itemText(i));
    // Twin appears twice because scenarios may share a name. Stale is missing here although the
    // summary shows it, and Quiet is offered here although the summary leaves it out: this list
    // goes by current results and not by the shown flag.
    EXPECT_EQ(offered, QStringList({"Base", "Twin", "Twin", "Quiet"}));
    EXPECT_EQ(s.currentText(), "Base");

    DbGrid& g = grid("DBGrid3");
    // One area column, twelve months and four totals make seventeen columns. The cell checks below
    // rely on it: 1 is Jan, 13 is Annual and 16 is the last.
    QStringList expected{"Area"};
    for (const char* month :
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        expected.append(month);
    expected << "Annual"
             << "Unit demand [m3/ha]"
             << "Gross margin [R1000]"
             << "Gross margin [R/1000m3]";
    EXPECT_EQ(gridTitles(g), expected);
    // The designed widths are the least; no title is cut.
    EXPECT_GE(g.horizontalHeader()->sectionSize(0), 300);
    for (int c = 1; c < g.horizontalHeader()->count(); ++c)
        EXPECT_GE(g.horizontalHeader()->sectionSize(c),
                  std::max(64, g.horizontalHeader()->sectionSizeHint(c)))
            << c;
    EXPECT_TRUE(g.isReadOnly());
    EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(child<DbNavigator>("dbnDetail")->buttons(),
              (QList<DbNavigator::Button>{DbNavigator::Button::First, DbNavigator::Button::Prior,
                                          DbNavigator::Button::Next, DbNavigator::Button::Last}));

    // The hidden area is here too; values in their patterns.
    ASSERT_EQ(g.model()->rowCount(), 4);
    // The row is looked up by name, so the test doesn't depend on the order of the areas.
    int south = -1;
    for (int row = 0; row < 4; ++row)
        if (cell(g, row, 0) == "South")
            south = row;
    ASSERT_GE(south, 0);
    // 1234567.44 / 4 is 308641.86, shown with one decimal. The annual column shows none and reads
    // 1 234 567, while the last column holds 1234567.94 and so rounds up to 1 234 568.
    EXPECT_EQ(cell(g, south, 1), "308 641.9"); // Jan: a quarter of the annual value
    EXPECT_EQ(cell(g, south, 13), "1 234 567");
    EXPECT_EQ(cell(g, south, 16), "1 234 568"); // GrossMargin_dm3: annual + 0.5

    // A scenario not shown in the summary is chosen here with all its values.
    choose("cbxS", "Quiet");
    EXPECT_EQ(g.model()->rowCount(), 1);
    EXPECT_EQ(cell(g, 0, 0), "North_East");
}

TEST_P(ResultsPage, EveryPictureDialogStartsInTheDatabasesFolderAsTheExportsDo) {
    refresh();
    // With SQLite the location is a file, and its folder is where the dialogs start. The other
    // backend has no such folder, so the user's documents folder takes its place.
    const QString folder =
        backend() == Backend::SQLite
            ? QFileInfo(db().location()).absolutePath()
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QList<QPair<const char*, QAction*>> pictures{
        {"summary chart", child<TResultsChart>("ch")->actSavePicture()},
        {"compare chart", child<TResultsChart>("chCompare")->actSavePicture()},
        {"results map", child<QAction>("actSaveMapPicture")}};
    for (const auto& [what, action] : pictures) {
        SCOPED_TRACE(what);
        ASSERT_NE(action, nullptr);
        // The answer must be queued before the action runs, because the dialog is answered from
        // the queue during trigger(). An empty name stands for Cancel, so no picture is written.
        messages.queueFile(QString()); // the dialog is cancelled
        action->trigger();
        ASSERT_FALSE(messages.fileRequests().isEmpty());
        // The requests pile up over the loop, so the last one belongs to the action just
        // triggered.
        EXPECT_EQ(messages.fileRequests().last().initialFolder, folder);
    }
}

// Exports both tabs and reads the files with an independent reader, so a quoting or number format
// that only this program understands would be noticed. It goes on to overwriting, an empty table
// and a cancelled dialog.
TEST_P(ResultsPage, ExportsWriteTheViewsAsPythonReadsThem) {
    refresh();
    choose("cbxRT", "Annual demand [million m3]");
    const QString summaryFile = exportFolder.filePath("summary.csv");
    messages.queueFile(summaryFile);
    child<QAction>("actExportSummary")->trigger();

    ASSERT_EQ(messages.fileRequests().size(), 1);
    const FileRequest& request = messages.fileRequests().first();
    EXPECT_EQ(request.mode, FileRequest::Mode::Save);
    EXPECT_EQ(request.title, "Export to CSV");
    EXPECT_EQ(request.filter, "CSV (Comma Separated)|*.csv");
    EXPECT_EQ(request.defaultSuffix, "csv");
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(request.confirmOverwrite);
    if (backend() == Backend::SQLite)
        EXPECT_EQ(request.initialFolder, QFileInfo(db().location()).absolutePath());
    else
        EXPECT_EQ(request.initialFolder,
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(messages.texts().last(), "Data exported to " + summaryFile);
    // The busy cursor must be taken off again, otherwise it would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const QList<QStringList> summary = readCsvWithPython(summaryFile);
    // The header line and four scenarios.
    ASSERT_EQ(summary.size(), 5);
    EXPECT_EQ(summary[0], QStringList({"Scenario", "North_East", "South", "West"}));
    // Exports carry the stored values and not the displayed text: 10.25 where the grid shows 10.3,
    // and no spaces between the thousands. A missing result becomes an empty field, as in the rows
    // below.
    EXPECT_EQ(summary[1], QStringList({"Base", "10.25", "1234567.44", "30"}));
    EXPECT_EQ(summary[3], QStringList({"Twin", "100", "200", ""}));
    EXPECT_EQ(summary[4], QStringList({"Stale", "7", "8", ""}));

    // The detailed table: the twenty column names, the flags as True/False.
    child<QTabWidget>("pcResults")->setCurrentIndex(TfrmResults::DetailPage);
    choose("cbxS", "Quiet");
    const QString detailFile = exportFolder.filePath("detail.csv");
    messages.queueFile(detailFile);
    child<QAction>("actExportDetail")->trigger();
    const QList<QStringList> detail = readCsvWithPython(detailFile);
    ASSERT_EQ(detail.size(), 2);
    EXPECT_EQ(detail[0], detailColumns);
    // Three leading fields, the area name, twelve months and four totals make twenty. The annual
    // value is 5, so Jan is a quarter of it, 1.25, and the other months are 0. The last field is
    // the annual value plus 0.5.
    EXPECT_EQ(detail[1],
              QStringList({"5", "2", "False", "North_East", "1.25", "0", "0", "0",  "0",   "0",
                           "0", "0", "0",     "0",          "0",    "0", "5", "50", "500", "5.5"}));
    choose("cbxS", "Base");
    messages.queueFile(detailFile); // overwritten: the dialog asked
    child<QAction>("actExportDetail")->trigger();
    const QList<QStringList> base = readCsvWithPython(detailFile);
    // The earlier file had two lines. Five lines now, the header and four areas, show that it was
    // replaced and not added to.
    ASSERT_EQ(base.size(), 5);
    EXPECT_EQ(base[1][2], "True");
    EXPECT_EQ(scenarios->qryResultsDetail_S_AT().currentRow(), 3); // left on the last row

    // An area type without result rows: the header line only.
    choose("cbxATDetail", "Empty");
    const QString emptyFile = exportFolder.filePath("empty.csv");
    messages.queueFile(emptyFile);
    child<QAction>("actExportDetail")->trigger();
    const QList<QStringList> empty = readCsvWithPython(emptyFile);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].size(), 20);

    // Cancelling writes and says nothing.
    const int shown = int(messages.shown().size());
    // No file name is queued at this point, so the dialog counts as cancelled.
    child<QAction>("actExportDetail")->trigger();
    EXPECT_EQ(messages.shown().size(), shown);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// The target folder doesn't exist, so the file can't be created. One error naming the file is
// expected, no message of success, and the normal cursor back on this path too.
TEST_P(ResultsPage, AFailedExportShowsTheErrorAndNoSuccess) {
    refresh();
    messages.queueFile(exportFolder.filePath("no such folder/summary.csv"));
    child<QAction>("actExportSummary")->trigger();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains("summary.csv")) << errors().first().toStdString();
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.startsWith("Data exported to "));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The result type names the field Jan, which the summary can't show. The page must notice that
// before running a statement: a notice takes the chart's place, the cross-tab stays closed and the
// export is disabled.
TEST_P(ResultsPage, AResultTypeNamingNoValueColumnShowsATextAndRunsNothing) {
    refresh();
    choose("cbxRT", "January demand");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    auto* notice = child<QLabel>("lbChartNotice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(chart().isVisible());
    EXPECT_TRUE(notice->text().contains("\"Jan\""));
    EXPECT_FALSE(scenarios->xtabResults().isActive());
    EXPECT_EQ(grid("dbgResults").model()->rowCount(), 0);
    // Not even the scenario column is left, unlike the case of all areas hidden, where the query
    // does run and returns its scenario names.
    EXPECT_TRUE(gridTitles(grid("dbgResults")).isEmpty());
    EXPECT_TRUE(chart().bars().isEmpty());
    EXPECT_FALSE(child<QAction>("actExportSummary")->isEnabled());

    // The next usable choice has to undo all of it: chart back, export enabled, bars filled.
    choose("cbxRT", "Unit demand [m3/ha]");
    EXPECT_TRUE(chart().isVisible());
    EXPECT_TRUE(child<QAction>("actExportSummary")->isEnabled());
    EXPECT_DOUBLE_EQ(bar(chart(), "Base", "North_East"), 102.5);
}

TEST_P(ResultsPage, AFailingStatementIsReportedAndItsViewShowsNothing) {
    refresh();
    ASSERT_FALSE(chart().bars().isEmpty());
    // The result type still names the old column, so the statement built for it fails in the
    // database. Unlike the case above, the name is one the page accepts, and the error comes only
    // from running the statement.
    db().run("ALTER TABLE ScenarioResults RENAME COLUMN GrossMargin_dm3 TO Renamed");
    choose("cbxRT", "Gross margin [R/1000m3]");
    ASSERT_EQ(errors().size(), 1);
    // Case is ignored, so the check doesn't depend on how a backend spells the column in its
    // message.
    EXPECT_TRUE(errors().first().contains("GrossMargin_dm3", Qt::CaseInsensitive))
        << errors().first().toStdString();
    EXPECT_TRUE(chart().bars().isEmpty());
    EXPECT_EQ(grid("dbgResults").model()->rowCount(), 0);
    EXPECT_TRUE(gridTitles(grid("dbgResults")).isEmpty());
    EXPECT_FALSE(child<QAction>("actExportSummary")->isEnabled());
}

// Drives the two buttons of the area dialog directly. They must change just the listed areas,
// return to the row the user was on, notify once and do nothing for an empty list.
TEST_P(ResultsPage, SelectAllAndNoneSetEveryListedAreaAndKeepTheRow) {
    scenarios->qryAreas_T().close();
    scenarios->qryAreas_T().setParameter("AreaTypeID", 2);
    scenarios->qryAreas_T().open();
    TdgShowAreas dialog(*scenarios, errorReport.get(), page.get());
    EXPECT_EQ(dialog.windowTitle(), "Select Areas");
    EXPECT_EQ(dialog.size(), QSize(448, 436));
    QueryView& areas = scenarios->qryAreas_T();
    // Rows count from 0, so 2 is the third name. A row in the middle shows that the position is
    // restored, which the first or last row could pass by chance.
    areas.moveTo(2); // by name: Hidden, North_East, South, West
    ASSERT_EQ(areas.value("AreaName").toString(), "South");
    int notices = 0;
    QObject::connect(&areas, &DataSet::rowsChanged, [&] { ++notices; });

    dialog.bnNoneClick();
    EXPECT_EQ(areas.value("AreaName").toString(), "South");
    EXPECT_EQ(
        scalar("SELECT count(*) FROM Areas WHERE AreaTypeID = 2 AND ShowResults = True").toInt(),
        0);
    EXPECT_EQ(notices, 1); // the display was suspended: one notice at the end
    dialog.bnAllClick();
    EXPECT_EQ(areas.value("AreaName").toString(), "South");
    // This count covers all area types, so it also shows that clearing type 2 had left no area of
    // another type hidden.
    EXPECT_EQ(scalar("SELECT count(*) FROM Areas WHERE ShowResults = False").toInt(), 0);
    EXPECT_EQ(dialog.grid()->model()->rowCount(), 4); // nothing inserted

    // An area type without areas: nothing to change.
    areas.close();
    areas.setParameter("AreaTypeID", 99);
    areas.open();
    // The table-wide count that follows must still be 0: with an empty list, nothing outside it
    // may be cleared.
    dialog.bnNoneClick();
    EXPECT_EQ(scalar("SELECT count(*) FROM Areas WHERE ShowResults = False").toInt(), 0);
    // Nor do keys in its empty list make an area.
    DbGrid& g = *dialog.grid();
    g.setFocus();
    // Keys that tick, edit, type, move on or insert, any of which could start a new row in an
    // editable grid.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_F2, Qt::Key_A, Qt::Key_Down, Qt::Key_Insert})
        QTest::keyClick(&g, key);
    // Moving the focus away gives the grid its chance to save a row it may have begun. The checks
    // come after it, so such a row would show up in the table.
    dialog.okButton()->setFocus();
    EXPECT_TRUE(areas.isEmpty());
    EXPECT_EQ(areas.state(), DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT count(*) FROM Areas WHERE AreaTypeID = 99").toInt(), 0);
}

// Checks which scenarios are offered, and that a tick is saved even when the dialog is left with
// Escape before the row has been left.
TEST_P(ResultsPage, TheScenarioDialogOffersCurrentResultsOnlyAndKeepsATickHoweverItCloses) {
    refresh();
    // The dialog is modal: act as the user once it is up, closing it with Escape.
    QStringList listed;
    // The action below doesn't return until the dialog closes, so the user's part is queued
    // beforehand and runs from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TdgShowScenarios*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Select Scenarios");
        DbGrid* g = dialog->grid();
        for (int row = 0; row < g->model()->rowCount(); ++row)
            listed.append(g->model()->index(row, 0).data().toString());
        // Untick Base (row 0) and leave with Escape while the row is still edited.
        g->setFocus();
        // Column 1 holds the tick. The click only makes that cell current with the edit under way;
        // Space is what changes the flag.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, 1)).center());
        QTest::keyClick(g, Qt::Key_Space);
        dialog->reject();
    });
    // Puts the shared table on the second twin, so that the check after the dialog can tell
    // whether its row was kept.
    irrigation->tblScenarios().locate("ScenarioID", {3});
    page->actSelectScenariosExecute();

    EXPECT_EQ(listed, QStringList({"Base", "Twin", "Twin", "Quiet"}));
    EXPECT_FALSE(scalar("SELECT ShowResults FROM Scenarios WHERE ScenarioID = 1").toBool());
    // Base is gone without a refresh by the test, so the action itself rebuilt the summary. Quiet
    // was offered in the dialog but isn't ticked, so it stays out of the chart.
    EXPECT_EQ(seriesNames(chart()), QStringList({"Twin", "Stale"}));
    // The scenario page's table sees the flag and stays on its row.
    EXPECT_EQ(irrigation->tblScenarios().value("ScenarioID").toInt(), 3);
    // Moving to Base comes after the row check, since it gives up the row that was to be kept.
    ASSERT_TRUE(irrigation->tblScenarios().locate("ScenarioID", {1}));
    EXPECT_FALSE(irrigation->tblScenarios().value("ShowResults").toBool());
}

// The dialog lists the areas of the type chosen on the summary tab, the hidden one included, since
// this is where it can be brought back.
TEST_P(ResultsPage, TheAreaDialogIsForTheSummaryAreaType) {
    refresh();
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TdgShowAreas*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        DbGrid* g = dialog->grid();
        for (int row = 0; row < g->model()->rowCount(); ++row)
            listed.append(g->model()->index(row, 0).data().toString());
        dialog->bnAllClick();
        // Clicking OK ends the dialog's event loop, which lets the action below return and the
        // summary take in the fourth area.
        dialog->okButton()->click();
    });
    page->actSelectAreasExecute();
    EXPECT_EQ(listed, QStringList({"Hidden", "North_East", "South", "West"}));
    EXPECT_EQ(gridTitles(grid("dbgResults")),
              QStringList({"Scenario", "Hidden", "North_East", "South", "West"}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ResultsPage);

} // namespace

namespace {

/// The planner's fourth step on the demo basin: calculate, open the results,
/// read both tabs and export them.
class DemoBasinResults : public BackendTest {};

// Unlike the tests above, the results come from the real calculation and not from prepared rows.
// No numbers are stated; chart, grid, detail table and export are checked against the basin and
// against each other.
TEST_P(DemoBasinResults, CalculatedDemoBasinShowsEveryScenarioAndRegion) {
    const Basin& basin = demoBasin();
    BasinWriter(connection()).write(basin);
    ScriptedMessages messages;
    QTemporaryDir folder;
    ErrorReport report(messages, folder.filePath("errors.log"));
    TdmIrrigation irrigation(connection(), messages);
    RecordingProgressFactory progress;
    TdmScenarios scenarios(connection(), messages, progress);
    scenarios.CalculateScenarios(); // the confirmation is answered OK
    ASSERT_TRUE(scenarios.lastRun().committed) << scenarios.lastRun().error.toStdString();

    // Declared last because it uses the modules, the messages and the report by reference: locals
    // are destroyed in reverse order, so the page goes first.
    TfrmResults page(irrigation, scenarios, messages, report);
    page.resize(1400, 900);
    page.show();
    // Drops what the calculation said, confirmation included, so that the check after the refresh
    // sees only messages of the page.
    messages.clear();
    ASSERT_TRUE(scenarios.CheckResultsUpToDate());
    page.RefreshResultsPage();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();

    QStringList scenarioNames, regionNames;
    for (const auto& s : basin.scenarios)
        scenarioNames.append(s.scenarioName);
    for (const auto& a : basin.areas)
        if (a.areaTypeId == 2)
            regionNames.append(a.areaName);
    auto* chart = page.findChild<TResultsChart*>("ch");
    // The series must come in the basin's own order of scenarios. The regions are sorted on both
    // sides first, so there only the set of names counts.
    EXPECT_EQ(chart->bars().series, scenarioNames);
    QStringList categories = chart->bars().categories;
    categories.sort();
    regionNames.sort();
    EXPECT_EQ(categories, regionNames);

    // Every bar is the grid's cell of its scenario and region, to the last digit.
    QueryView& xtab = scenarios.xtabResults();
    ASSERT_EQ(xtab.recordCount(), int(scenarioNames.size()));
    for (int row = 0; row < xtab.recordCount(); ++row)
        for (int c = 1; c < xtab.fieldCount(); ++c) {
            // Row and column are matched by name, not by position, which works because this basin
            // gives one row per scenario name. Column 0 holds that name, so the values start at 1.
            const int s = int(chart->bars().series.indexOf(xtab.valueAt(row, 0).toString()));
            const int k = int(chart->bars().categories.indexOf(xtab.fieldDef(c).name));
            ASSERT_GE(s, 0);
            ASSERT_GE(k, 0);
            // Compared exactly, without a tolerance: the chart takes the value over as it is, and
            // with one row per name nothing is added up.
            EXPECT_EQ(chart->bars().values[s][k], xtab.valueAt(row, c).toDouble());
        }
    EXPECT_EQ(page.findChild<DbGrid*>("DBGrid3")->model()->rowCount(), regionNames.size());

    const QString file = folder.filePath("summary.csv");
    // Queued before the trigger, as the save dialog takes its answer from the queue.
    messages.queueFile(file);
    page.findChild<QAction*>("actExportSummary")->trigger();
    const QList<QStringList> rows = readCsvWithPython(file);
    // One line for each scenario and the header.
    ASSERT_EQ(rows.size(), scenarioNames.size() + 1);
    // mid(1) leaves out the scenario column. regionNames was sorted above, and the comparison
    // depends on that.
    EXPECT_EQ(rows[0].mid(1), regionNames); // area names in ascending order, as the grid
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(DemoBasinResults);

} // namespace
