// The results page's "Compare" tab on the small basin of resultsbasin.h and
// comparebasin.h, whose answers are stated there, with real widgets
// offscreen on both backends: the scenario selectors and the parent rule,
// the inputs side by side, the results table with its sorting, the chart of
// the differences, the export and the chart's pictures.
#include "results/comparetab.h"

#include "comparebasin.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "csvreader.h"
#include "data/queryview.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "results/areadifferencemodel.h"
#include "results/resultschart.h"
#include "results/tfrmresults.h"
#include "resultsbasin.h"
#include "resultspagetest.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"
#include "support/widgets/widgetdriving.h"
#include "widgets/db/dblookupcombobox.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace fl;
using namespace fl::test;

namespace {

class ComparePage : public ResultsPageTest {
protected:
    void SetUp() override {
        ResultsPageTest::SetUp();
        db().run(resultsBasinSql);
        db().run(resultsBasinResultsSql());
        db().run(compareBasinSql());
        db().run(compareBasinResultsSql());
        createModules();
        createPage(1280, 800);
        page->show();
        QApplication::processEvents();
        refresh();
    }

    template <typename T>
    T& child(const char* name) {
        T* found = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    QTabWidget& tabs() { return child<QTabWidget>("pcResults"); }
    void openTab() { tabs().setCurrentIndex(TfrmResults::ComparePage); }
    CompareTab& tab() { return page->compareTab(); }
    DbLookupComboBox& box(const char* name) { return child<DbLookupComboBox>(name); }
    QTableView& results() { return child<QTableView>("tblCompareResults"); }
    TResultsChart& chart() { return child<TResultsChart>("chCompare"); }

    void choose(const char* name, const QString& text) { chooseWithKeyboard(box(name), text); }
    /// The second "Twin" (ScenarioID 3, the one with changes) in a scenario selector.
    void chooseSecondTwin(const char* name) { chooseRowWithKeyboard(box(name), 2); }
    QStringList areaColumn() {
        QStringList names;
        for (int r = 0; r < results().model()->rowCount(); ++r)
            names.append(results().model()->index(r, 0).data().toString());
        return names;
    }
    void clickTitle(int section) {
        QHeaderView* header = results().horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    QStringList errors() { return errorTexts(messages); }
};

TEST_P(ComparePage, ChoosingAScenarioComparesItWithItsParent) {
    QSignalSpy changed(&tab(), &CompareTab::comparisonChanged);
    openTab();
    // Only scenarios with current results; at first the first one whose
    // parent has them, against that parent.
    QStringList listed;
    for (int i = 0; i < box("cbxCompareA").count(); ++i)
        listed.append(box("cbxCompareA").itemText(i));
    EXPECT_EQ(listed, QStringList({"Base", "Twin", "Twin", "Quiet"}));
    EXPECT_EQ(tab().scenarioId(), 2);
    EXPECT_EQ(tab().baseScenarioId(), 1);
    EXPECT_EQ(box("cbxCompareAT").currentText(), "Regions");
    EXPECT_EQ(box("cbxCompareRT").currentText(), "Gross margin [R1000]");

    choose("cbxCompareB", "Quiet");
    EXPECT_EQ(tab().baseScenarioId(), 5);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last(), QVariantList({2, 5}));
    // A base scenario has no parent: B stays.
    choose("cbxCompareA", "Base");
    EXPECT_EQ(tab().baseScenarioId(), 5);
    chooseSecondTwin("cbxCompareA");
    EXPECT_EQ(tab().scenarioId(), 3);
    EXPECT_EQ(tab().baseScenarioId(), 1);
    EXPECT_EQ(changed.last(), QVariantList({3, 1}));
    const qsizetype announced = changed.size();

    // A refresh keeps the choice; another area type and result type
    // announce no new pair.
    scenarios->CheckResultsUpToDate();
    page->RefreshResultsPage();
    EXPECT_EQ(tab().scenarioId(), 3);
    EXPECT_EQ(tab().baseScenarioId(), 1);
    choose("cbxCompareAT", "Zones");
    EXPECT_EQ(changed.size(), announced);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_P(ComparePage, BuiltWhenShownAndKeepingItsChoiceThroughAReopenedList) {
    QSignalSpy built(&tab(), &CompareTab::compared);
    // A refresh while another tab shows builds nothing; opening the tab builds once.
    scenarios->CheckResultsUpToDate();
    page->RefreshResultsPage();
    EXPECT_EQ(built.size(), 0);
    openTab();
    EXPECT_EQ(built.size(), 1);
    tabs().setCurrentIndex(TfrmResults::SummaryPage);
    openTab();
    EXPECT_EQ(built.size(), 1); // nothing changed meanwhile
    chooseSecondTwin("cbxCompareA");
    const qsizetype afterChoice = built.size();

    // The scenario list closed and opened again (as the selection dialog
    // does) keeps the selectors' choice, and the tab shows it again.
    tabs().setCurrentIndex(TfrmResults::SummaryPage);
    scenarios->qrySHasResults().close();
    scenarios->qrySHasResults().open();
    openTab();
    EXPECT_EQ(tab().scenarioId(), 3);
    EXPECT_EQ(tab().baseScenarioId(), 1);
    EXPECT_LE(built.size(), afterChoice + 1);
    EXPECT_EQ(child<QTableWidget>("tblCompareInputs").rowCount(), 4);
}

TEST_P(ComparePage, TheChangesOfBothScenariosSideBySide) {
    openTab();
    chooseSecondTwin("cbxCompareA");
    auto& inputs = child<QTableWidget>("tblCompareInputs");
    EXPECT_EQ(columnTitles(*inputs.model()),
              QStringList({"Change", "Region", "Enterprise / old method", "Mix / new method",
                           "Twin [%]", "Base [%]", "Status"}));
    ASSERT_EQ(inputs.rowCount(), 4);
    EXPECT_EQ(rowTexts(*inputs.model(), 0),
              QStringList({"Crop mix", "Orange", "Maize", "Mix B", "15", "", "added"}));
    EXPECT_EQ(rowTexts(*inputs.model(), 1),
              QStringList({"Crop mix", "Vaal", "Maize", "Mix A", "35", "20", "changed 20 → 35"}));
    EXPECT_EQ(rowTexts(*inputs.model(), 2),
              QStringList({"Crop mix", "Vaal", "Wheat", "Mix B", "10", "10", "same"}));
    EXPECT_EQ(rowTexts(*inputs.model(), 3),
              QStringList({"Method", "Orange", "Flood", "Sprinkler", "", "40", "removed"}));
    // Added, changed and removed rows are marked, each its own way; the same row is not.
    const auto background = [&](int r) { return inputs.item(r, 0)->background(); };
    EXPECT_NE(background(0).style(), Qt::NoBrush);
    EXPECT_NE(background(1).color(), background(0).color());
    EXPECT_NE(background(3).color(), background(0).color());
    EXPECT_NE(background(3).color(), background(1).color());
    EXPECT_EQ(background(2).style(), Qt::NoBrush);

    // The other way round, added and removed swap.
    choose("cbxCompareA", "Base");
    chooseSecondTwin("cbxCompareB");
    EXPECT_EQ(inputs.item(0, 6)->text(), "removed");
    EXPECT_EQ(inputs.item(3, 6)->text(), "added");
}

TEST_P(ComparePage, ResultsPerAreaSortableWithTheChartFollowing) {
    openTab();
    chooseSecondTwin("cbxCompareA");
    choose("cbxCompareRT", "Annual demand [million m3]");
    QAbstractItemModel& model = *results().model();
    EXPECT_EQ(columnTitles(model),
              QStringList({"Area", "Twin", "Base", "Difference", "Difference [%]"}));
    ASSERT_EQ(model.rowCount(), 5);
    // The results page's pattern; empty where a side has no row or the base is 0.
    EXPECT_EQ(rowTexts(model, 0), QStringList({"Dry", "4.0", "0.0", "4.0", ""}));
    EXPECT_EQ(rowTexts(model, 1), QStringList({"Hidden", "", "99.0", "", ""}));
    EXPECT_EQ(rowTexts(model, 2), QStringList({"North_East", "100.0", "10.3", "89.8", "875.6"}));
    EXPECT_EQ(rowTexts(model, 3),
              QStringList({"South", "200.0", "1 234 567.4", "-1 234 367.4", "-100.0"}));
    EXPECT_EQ(rowTexts(model, 4), QStringList({"West", "", "30.0", "", ""}));

    // The chart: the differences, where there are any.
    EXPECT_EQ(chart().bars().series, QStringList({"Twin - Base"}));
    EXPECT_EQ(chart().bars().categories, QStringList({"Dry", "North_East", "South"}));
    EXPECT_DOUBLE_EQ(chart().bars().values[0][2], 200 - 1234567.44);
    EXPECT_EQ(chart().title(), "Annual demand [million m3]: difference");
    EXPECT_EQ(chart().legendNames(), QStringList({"Twin - Base"}));

    // Sorting by a column title: empties last either way, the chart follows.
    clickTitle(AreaDifferenceModel::DifferenceColumn);
    const Qt::SortOrder first = results().horizontalHeader()->sortIndicatorOrder();
    const QStringList ascending = {"South", "Dry", "North_East", "Hidden", "West"};
    const QStringList descending = {"North_East", "Dry", "South", "Hidden", "West"};
    EXPECT_EQ(areaColumn(), first == Qt::AscendingOrder ? ascending : descending);
    clickTitle(AreaDifferenceModel::DifferenceColumn);
    EXPECT_EQ(areaColumn(), first == Qt::AscendingOrder ? descending : ascending);
    if (first == Qt::AscendingOrder)
        clickTitle(AreaDifferenceModel::DifferenceColumn);
    EXPECT_EQ(areaColumn(), ascending);
    EXPECT_EQ(chart().bars().categories, QStringList({"South", "Dry", "North_East"}));
    results().sortByColumn(AreaDifferenceModel::PercentColumn, Qt::DescendingOrder);
    EXPECT_EQ(areaColumn(), QStringList({"North_East", "South", "Dry", "Hidden", "West"}));
    results().sortByColumn(AreaDifferenceModel::BaseValueColumn, Qt::AscendingOrder);
    EXPECT_EQ(areaColumn(), QStringList({"Dry", "North_East", "West", "Hidden", "South"}));

    // A rebuild keeps the order chosen.
    choose("cbxCompareRT", "Unit demand [m3/ha]");
    EXPECT_EQ(areaColumn(), QStringList({"Dry", "North_East", "West", "Hidden", "South"}));
    EXPECT_EQ(rowTexts(model, 1)[1], "1 000.0");

    // The export writes the rows as shown, through the page's CSV component.
    const QString file = folder.filePath("sorted.csv");
    messages.queueFile(file);
    child<QAction>("actExportCompare").trigger();
    ASSERT_EQ(messages.texts().last(), "Data exported to " + file);
    const QList<QStringList> written = readCsvWithPython(file);
    ASSERT_EQ(written.size(), 6);
    EXPECT_EQ(written[0],
              QStringList({"Area", "ScenarioA", "ScenarioB", "Difference", "DifferencePercent"}));
    EXPECT_EQ(written[1], QStringList({"Dry", "40", "0", "40", ""}));
    EXPECT_EQ(written[5][0], "South");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_P(ComparePage, StartsFromTheAreaTypeOfTheTabLeft) {
    tabs().setCurrentIndex(TfrmResults::DetailPage);
    auto& detailAreaType = box("cbxATDetail");
    detailAreaType.setFocus();
    QTest::keyClick(&detailAreaType, Qt::Key_Up); // Zones
    ASSERT_EQ(detailAreaType.currentText(), "Zones");
    openTab();
    EXPECT_EQ(box("cbxCompareAT").currentText(), "Zones");
    ASSERT_EQ(results().model()->rowCount(), 1);
    // Twin (2) against Base in zone Z1: Gross margin 100 times Annual.
    EXPECT_EQ(rowTexts(*results().model(), 0), QStringList({"Z1", "", "100.0", "", ""}));
    // Its own choice does not move the page's lists.
    choose("cbxCompareAT", "Empty");
    EXPECT_EQ(results().model()->rowCount(), 1); // Lonely, without results
    EXPECT_EQ(irrigation->qryResultAreas().value("AreaTypeID").toInt(), 1);
}

TEST_P(ComparePage, AResultTypeNamingNoValueColumnShowsANotice) {
    openTab();
    choose("cbxCompareRT", "January demand");
    auto& notice = child<QLabel>("lbCompareNotice");
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), tab().noticeText());
    EXPECT_TRUE(notice.text().contains("\"Jan\""));
    EXPECT_EQ(results().model()->rowCount(), 0);
    EXPECT_FALSE(child<QAction>("actExportCompare").isEnabled());
    // The changes still show: Twin (2) has none of Base's three.
    EXPECT_EQ(child<QTableWidget>("tblCompareInputs").rowCount(), 3);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    choose("cbxCompareRT", "Annual demand [million m3]");
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(child<QAction>("actExportCompare").isEnabled());
}

TEST_P(ComparePage, TheChartSavesItsPictureWithTheLegend) {
    openTab();
    chooseSecondTwin("cbxCompareA");
    QApplication::processEvents();
    const QString png = folder.filePath("compare.png");
    messages.queueFile(png);
    chart().actSavePicture()->trigger();
    EXPECT_EQ(QImageReader(png).size(), chart().size());
    const QString print = folder.filePath("compare-300.png");
    messages.queueFile(print);
    chart().actSaveForPrint(300)->trigger();
    EXPECT_EQ(QImageReader(print).size().width(), 2480);
    EXPECT_TRUE(chart().chart()->legend()->isVisible());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ComparePage);

TEST(AreaDifferenceModel, TipsShowNamesThatLookLikeMarkupAsTyped) {
    AreaDifferenceModel model;
    const QString area = QStringLiteral("<b>North</b>_East");
    const QString scenario = QStringLiteral("<h1>Big</h1> <s>struck</s>");
    model.setRows({AreaDifference{area, 1.0, 2.0, -1.0, -50.0}}, scenario, QStringLiteral("Base"));
    const auto read = [](const QVariant& tip) {
        const QString text = tip.toString();
        if (!Qt::mightBeRichText(text))
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    };
    EXPECT_EQ(read(model.index(0, AreaDifferenceModel::AreaColumn).data(Qt::ToolTipRole)),
              "<b>North</b> East");
    EXPECT_EQ(
        read(model.headerData(AreaDifferenceModel::ValueColumn, Qt::Horizontal, Qt::ToolTipRole)),
        scenario);
    EXPECT_EQ(read(model.headerData(AreaDifferenceModel::BaseValueColumn, Qt::Horizontal,
                                    Qt::ToolTipRole)),
              "Base");
    // The cells and titles themselves are plain text already (a long name
    // in a title breaks onto two lines).
    EXPECT_EQ(model.headerData(AreaDifferenceModel::ValueColumn, Qt::Horizontal)
                  .toString()
                  .replace(QLatin1Char('\n'), QLatin1Char(' ')),
              scenario);
}

TEST(AreaDifferenceModel, SortsStablyWithEmptiesLast) {
    AreaDifferenceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto d = [](const char* name, std::optional<double> a, std::optional<double> b) {
        return ScenarioComparison::difference(QString::fromLatin1(name), a, b);
    };
    model.setRows({d("c", 1, 1), d("a", std::nullopt, 2), d("b", 3, 1), d("d", 0, 1)}, "A", "B");
    const auto names = [&] {
        QStringList n;
        for (const AreaDifference& r : model.rows())
            n.append(r.areaName);
        return n;
    };
    EXPECT_EQ(names(), QStringList({"c", "a", "b", "d"})); // as set
    model.sort(AreaDifferenceModel::DifferenceColumn, Qt::AscendingOrder);
    EXPECT_EQ(names(), QStringList({"d", "c", "b", "a"}));
    model.sort(AreaDifferenceModel::DifferenceColumn, Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringList({"b", "c", "d", "a"}));
    model.sort(AreaDifferenceModel::BaseValueColumn, Qt::AscendingOrder); // ties keep the set order
    EXPECT_EQ(names(), QStringList({"c", "b", "d", "a"}));
    model.sort(AreaDifferenceModel::AreaColumn, Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringList({"d", "c", "b", "a"}));
    model.sort(-1);
    EXPECT_EQ(names(), QStringList({"c", "a", "b", "d"}));
    // New rows keep the sort.
    model.sort(AreaDifferenceModel::AreaColumn, Qt::AscendingOrder);
    model.setRows({d("z", 1, 1), d("y", 1, 1)}, "A", "B");
    EXPECT_EQ(names(), QStringList({"y", "z"}));
}

} // namespace
