// The typical use of the program from the login to Exit, on both backends,
// through the real main window and with mouse and keyboard input only: define
// a crop mix, inherit from the base scenario, replace 30 % of an enterprise
// with that mix, calculate, read the results, export both tabs, leave.
//
// The basin (tests/fixtures/e2e/basin.sql) is small enough to work out by
// hand. One region, Flood at 100 % with efficiency 80, January evaporation
// 200 mm and no rain; crop factors in January: Maize 0.5, Lucerne 1.0,
// Sorghum 0.25, Soya 1.25. A crop on A hectares needs E x K / 1000 x A x
// 10000 / 1e6 = 2 x K x A / 1000 million m3 in January, divided by 0.8.
//
//   Present day (Maize 50 %, Lucerne 50 %), Zone A 1000 ha:
//     Maize 500 ha 0.5, Lucerne 500 ha 1.0: 1.5 / 0.8 = 1.875 million m3;
//     gross margin 500 x 10000 / 1000 + 500 x 6000 / 1000 = 8000 R1000.
//   Zone B (500 ha): half of each, 0.9375 million m3 and 4000 R1000.
//   The new scenario replaces 30 % of "Annual crops" (D = 50) by the mix
//   Sorghum 50 / Soya 50: Maize 35 %, Lucerne 50 %, Sorghum 7.5 %, Soya 7.5 %.
//     Zone A: 0.35 + 1.0 + 0.0375 + 0.1875 = 1.575 / 0.8 = 1.96875 million
//     m3; gross margin 3500 + 3000 + 750 + 750 = 8000 R1000 (the new crops
//     earn what the enterprise earns).
//   Zone B: 0.984375 million m3 and 4000 R1000.
#include "app/mainsequence.h"
#include "app/tfrmnavlogin.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "core/tdebug.h"
#include "loginfixtures.h"
#include "mainwindow/tfrmmain.h"
#include "results/resultschart.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

/// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using fl::test::BackendTest;

QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

/// The visible descendant of root of type T whose objectName is name.
template <typename T>
T* named(QWidget* root, const QString& name) {
    if (!root)
        return nullptr;
    for (T* found : root->findChildren<T*>(name))
        if (found->isVisible())
            return found;
    return nullptr;
}

/// The visible button under root that shows text (without its mnemonic).
QAbstractButton* buttonWithText(QWidget* root, const QString& text) {
    if (!root)
        return nullptr;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && plain(button->text()) == text)
            return button;
    return nullptr;
}

/// Clicks the tab with that caption on whichever visible tab bar under root
/// has it; false when there is none or the tab did not come forward.
bool clickTab(QWidget* root, const QString& caption) {
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (plain(bar->tabText(i)) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return bar->currentIndex() == i;
            }
    }
    return false;
}

/// The first index of the view's model showing text in column.
QModelIndex cellWithText(QAbstractItemView* view, const QString& text, int column = 0) {
    QAbstractItemModel* model = view->model();
    const QModelIndexList found = model->match(model->index(0, column), Qt::DisplayRole, text, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void clickCell(QAbstractItemView* view, const QModelIndex& index,
               Qt::KeyboardModifiers modifiers = {}) {
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

/// The cell editor of type T the view has open, if any.
template <typename T>
T* openEditor(QAbstractItemView* view) {
    for (T* editor : view->findChildren<T*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

/// Makes the cell current (a click, unless it is current already: a click
/// on the current cell starts a delayed edit of its own) and opens its
/// editor with F2.
void openCell(QAbstractItemView* view, const QModelIndex& index) {
    if (view->currentIndex() != index)
        clickCell(view, index);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
}

/// Types text over the cell's content and hands it over with Return.
bool typeIntoCell(QAbstractItemView* view, const QModelIndex& index, const QString& text) {
    openCell(view, index);
    auto* editor = openEditor<QLineEdit>(view);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

/// Picks entry in the cell's drop-down by typing it (into the list when the
/// drop-down opened with the editor) and hands it over with Return.
bool chooseInCell(QAbstractItemView* view, const QModelIndex& index, const QString& entry) {
    openCell(view, index);
    auto* list = openEditor<QComboBox>(view);
    if (!list)
        return false;
    if (list->view()->isVisible()) {
        QTest::keyClicks(list->view(), entry);
        QTest::keyClick(list->view(), Qt::Key_Return);
    } else {
        QTest::keyClicks(list, entry);
    }
    const bool chosen = list->currentText() == entry;
    if (list->isVisible())
        QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    return chosen;
}

/// Opens the selector's drop-down with a click and picks entry with the
/// arrow keys and Return, as a user does.
bool pick(QComboBox* selector, const QString& entry) {
    QTest::mouseClick(selector, Qt::LeftButton);
    QAbstractItemView* list = selector->view();
    if (!list->isVisible())
        return false;
    if (list->currentIndex().data().toString() != entry)
        QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < selector->count() && list->currentIndex().data().toString() != entry; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    return selector->currentText() == entry;
}

/// Clicks later, from the event loop: for a click that opens a modal window,
/// whose own event loop then runs the next steps of the walk.
void clickLater(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

/// The grid's cells as text, a row a line, cells separated by " | ".
QStringList gridText(QAbstractItemView* view) {
    QStringList lines;
    QAbstractItemModel* model = view->model();
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header.append(model->headerData(c, Qt::Horizontal).toString());
    lines.append(header.join(QStringLiteral(" | ")));
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        lines.append(cells.join(QStringLiteral(" | ")));
    }
    return lines;
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

/// One step of the walk: it acts and answers whether it is done (a step
/// that waits for a window answers false until the window is there).
struct Step {
    QString name;
    std::function<bool()> act;
};

class TypicalUseEndToEnd : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        db().runFile(QStringLiteral("e2e/basin.sql"));
        executable = folder.filePath(QStringLiteral("furrowline"));
        fl::test::writeTextFile(folder.filePath(QStringLiteral("furrowline.CON")),
                                fl::test::connectionFileFor(db().connectionString()));
        fl::Debug.DefaultAdminUserName = QStringLiteral("Admin");
        fl::Debug.DefaultAdminPassword = QStringLiteral("Admin");
        fl::Debug.AutoFillLogin = false;
        fl::Debug.AutoSubmitLogin = false;
        report = std::make_unique<fl::ErrorReport>(messages, folder.filePath("errors.log"));
    }

    /// Runs the program with the steps as the user; true when every step
    /// was done before the watchdog ended the program.
    int walk(std::vector<Step> steps) {
        std::size_t next = 0;
        QTimer poll;
        poll.setInterval(25);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (next >= steps.size() || busy)
                return;
            busy = true;
            const bool done = steps[next].act();
            busy = false;
            if (done)
                ++next;
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            stuckAt =
                next < steps.size() ? steps[next].name : QStringLiteral("after the last step");
            for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<fl::TfrmMain*>(widget))
                    main->close();
        });
        watchdog.start(60000);
        const int status = fl::runMainSequence(executable, messages, *report);
        walked = next == steps.size();
        return status;
    }

    static fl::TfrmMain* mainWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<fl::TfrmMain*>(widget))
                return main->isVisible() ? main : nullptr;
        return nullptr;
    }

    template <typename T>
    static T* modal() {
        return qobject_cast<T*>(QApplication::activeModalWidget());
    }

    QList<QVariantList> rows(const QString& sql) { return fl::test::storedRows(connection(), sql); }

    fl::test::ProcessRecordsGuard records;
    QTemporaryDir folder;
    QString executable;
    fl::ScriptedMessages messages;
    std::unique_ptr<fl::ErrorReport> report;
    bool busy = false;
    bool walked = false;
    QString stuckAt;
};

TEST_P(TypicalUseEndToEnd, FromTheLoginThroughACalculatedCropChangeToTheExportsAndExit) {
    const QString summaryFile = folder.filePath(QStringLiteral("summary.csv"));
    const QString detailFile = folder.filePath(QStringLiteral("detail.csv"));
    QStringList chart;
    QStringList summaryGrid;
    QStringList detailGrid;
    QString mixTotal;
    QStringList problems;
    const auto need = [&](bool ok, const QString& what) {
        if (!ok)
            problems.append(what);
        return ok;
    };

    std::vector<Step> steps{
        {"log in",
         [&] {
             auto* login = modal<fl::TfrmNavLogin>();
             if (!login)
                 return false;
             QLineEdit* user = login->findChildren<QLineEdit*>().value(0);
             QLineEdit* password = login->findChildren<QLineEdit*>().value(1);
             auto* ok = named<QAbstractButton>(login, QStringLiteral("btnLogin"));
             if (!need(user && password && ok, "the login window's fields"))
                 return true;
             QTest::keyClicks(user, QStringLiteral("Admin"));
             QTest::keyClicks(password, QStringLiteral("Admin"));
             clickLater(ok);
             return true;
         }},
        {"choose a new password for the default administrator",
         [&] {
             auto* login = modal<fl::TfrmNavLogin>();
             if (!login || !login->asksNewPassword())
                 return false;
             QTest::keyClicks(login->labNewPass(), QStringLiteral("green fields"));
             QTest::keyClicks(login->labRepeatPass(), QStringLiteral("green fields"));
             clickLater(login->btnLogin());
             return true;
         }},
        {"open the crop mixes",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (!main || QApplication::activeModalWidget())
                 return false;
             need(clickTab(main, QStringLiteral("Scenarios")), "the Scenarios tab");
             need(clickTab(main, QStringLiteral("Scenario crop mixes")), "the crop mix sub-tab");
             return true;
         }},
        {"name a new mix",
         [&] {
             QWidget* page = mainWindow()->findChild<QWidget*>(QStringLiteral("frmCropMix"));
             auto* navigator = named<QWidget>(page, QStringLiteral("dbnMixList"));
             auto* insert = named<QAbstractButton>(navigator, QStringLiteral("btnInsert"));
             auto* grid = named<QAbstractItemView>(page, QStringLiteral("dbgMixList"));
             if (!need(insert && grid, "the mix list and its navigator"))
                 return true;
             QTest::mouseClick(insert, Qt::LeftButton);
             need(typeIntoCell(grid, grid->currentIndex().siblingAtColumn(0),
                               QStringLiteral("Sorghum-Soya")),
                  "the new mix's name cell");
             auto* edit = named<QAbstractButton>(page, QStringLiteral("btnEditMix"));
             if (need(edit != nullptr, "the Edit crop mix button"))
                 clickLater(edit);
             return true;
         }},
        {"put Sorghum and Soya in the mix at 50 % each",
         [&] {
             QWidget* editor = QApplication::activeModalWidget();
             if (!editor || editor->objectName() == QLatin1String("frmNavLogin"))
                 return false;
             auto* list = named<QAbstractItemView>(editor, QStringLiteral("dbgCropList"));
             auto* mix = named<QAbstractItemView>(editor, QStringLiteral("dbgCropMix"));
             auto* include = named<QAbstractButton>(editor, QStringLiteral("IncludeBtn"));
             if (!need(list && mix && include, "the crop mix editor's lists"))
                 return true;
             for (const QString& crop : {QStringLiteral("Sorghum"), QStringLiteral("Soya")}) {
                 const QModelIndex at = cellWithText(list, crop);
                 if (!need(at.isValid(), "the crop type " + crop))
                     continue;
                 clickCell(list, at);
                 QTest::mouseClick(include, Qt::LeftButton);
                 const QModelIndex row = cellWithText(mix, crop);
                 if (need(row.isValid(), crop + " in the mix"))
                     need(typeIntoCell(mix, row.siblingAtColumn(1), QStringLiteral("50")),
                          crop + "'s percentage");
             }
             if (auto* total = named<QLineEdit>(editor, QStringLiteral("edTotal")))
                 mixTotal = total->text();
             QAbstractButton* ok = buttonWithText(editor, QStringLiteral("OK"));
             if (need(ok != nullptr, "the crop mix editor's OK"))
                 QTest::mouseClick(ok, Qt::LeftButton);
             return true;
         }},
        {"inherit from the base scenario",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (QApplication::activeModalWidget())
                 return false;
             need(clickTab(main, QStringLiteral("Scenario list")), "the scenario list sub-tab");
             QWidget* page = main->findChild<QWidget*>(QStringLiteral("frmScenarios"));
             auto* tree = named<QAbstractItemView>(page, QStringLiteral("tvScenarios"));
             if (!need(tree != nullptr, "the scenario tree"))
                 return true;
             const QModelIndex base = cellWithText(tree, QStringLiteral("Present day"));
             if (!need(base.isValid(), "the base scenario's node"))
                 return true;
             clickCell(tree, base);
             QAbstractButton* inherit = buttonWithText(page, QStringLiteral("Inherit scenario"));
             if (!need(inherit != nullptr, "Inherit scenario"))
                 return true;
             QTest::mouseClick(inherit, Qt::LeftButton); // "OK to inherit ...?" answered Yes
             QAbstractButton* edit = buttonWithText(page, QStringLiteral("Edit scenario"));
             if (need(edit != nullptr, "Edit scenario"))
                 clickLater(edit);
             return true;
         }},
        {"replace 30 % of Annual crops in Riverside with the mix",
         [&] {
             QWidget* editor = QApplication::activeModalWidget();
             if (!editor || editor->objectName() != QLatin1String("dgScenarioEdit"))
                 return false;
             auto* grid = named<QAbstractItemView>(editor, QStringLiteral("dbgCropC"));
             auto* navigator = named<QWidget>(editor, QStringLiteral("dbnCropC"));
             auto* insert = named<QAbstractButton>(navigator, QStringLiteral("btnInsert"));
             if (!need(grid && insert, "the crop change list and its navigator"))
                 return true;
             QTest::mouseClick(insert, Qt::LeftButton);
             const int row = grid->currentIndex().row();
             need(chooseInCell(grid, grid->model()->index(row, 0), QStringLiteral("Riverside")),
                  "the region");
             need(typeIntoCell(grid, grid->model()->index(row, 1), QStringLiteral("30")),
                  "the replace percentage");
             need(chooseInCell(grid, grid->model()->index(row, 2), QStringLiteral("Annual crops")),
                  "the enterprise");
             need(chooseInCell(grid, grid->model()->index(row, 3), QStringLiteral("Sorghum-Soya")),
                  "the mix");
             QAbstractButton* ok = named<QAbstractButton>(editor, QStringLiteral("bnOK"));
             if (need(ok != nullptr, "the scenario editor's OK"))
                 QTest::mouseClick(ok, Qt::LeftButton);
             return true;
         }},
        {"calculate",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (QApplication::activeModalWidget())
                 return false;
             QWidget* page = main->findChild<QWidget*>(QStringLiteral("frmScenarios"));
             QAbstractButton* calculate =
                 buttonWithText(page, QStringLiteral("Calculate scenarios"));
             if (need(calculate != nullptr, "Calculate scenarios"))
                 clickLater(calculate); // "Recalculate 2 selected ...?" answered OK
             return true;
         }},
        {"read the summary results",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (QApplication::activeModalWidget())
                 return false;
             need(clickTab(main, QStringLiteral("Results")), "the Results sub-tab");
             auto* resultType = named<QComboBox>(main, QStringLiteral("cbxRT"));
             need(resultType && pick(resultType, QStringLiteral("Annual demand [million m3]")),
                  "the annual demand in the result type selector");
             // The bars as the chart draws them (its own item paints them;
             // the legend's names are what the user reads beside them).
             auto* view = main->findChild<fl::TResultsChart*>(QStringLiteral("ch"));
             if (need(view != nullptr, "the chart")) {
                 const fl::ChartBars& bars = view->bars();
                 chart.append(QStringLiteral("categories: ") +
                              bars.categories.join(QStringLiteral(", ")));
                 chart.append(QStringLiteral("legend: ") +
                              view->legendNames().join(QStringLiteral(", ")));
                 for (qsizetype s = 0; s < bars.series.size(); ++s) {
                     QStringList values;
                     for (double value : bars.values[std::size_t(s)])
                         values.append(QString::number(value, 'g', 12));
                     chart.append(bars.series[s] + QStringLiteral(": ") +
                                  values.join(QStringLiteral(", ")));
                 }
             }
             auto* grid = named<QAbstractItemView>(main, QStringLiteral("dbgResults"));
             if (need(grid != nullptr, "the summary grid"))
                 summaryGrid = gridText(grid);
             messages.queueFile(summaryFile);
             QWidget* page = main->findChild<QWidget*>(QStringLiteral("frmResults"));
             QAbstractButton* export_ = nullptr;
             for (auto* button : page->findChildren<QAbstractButton*>())
                 if (button->isVisible() && plain(button->text()) == QLatin1String("Export to CSV"))
                     export_ = button;
             if (need(export_ != nullptr, "the summary's Export to CSV"))
                 QTest::mouseClick(export_, Qt::LeftButton);
             return true;
         }},
        {"read and export the detailed results",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (QApplication::activeModalWidget())
                 return false;
             need(clickTab(main, QStringLiteral("Detailed results")), "the detailed tab");
             auto* scenario = named<QComboBox>(main, QStringLiteral("cbxS"));
             need(scenario && pick(scenario, QStringLiteral("New Scenario 2")),
                  "New Scenario 2 in the scenario selector");
             auto* grid = named<QAbstractItemView>(main, QStringLiteral("DBGrid3"));
             if (need(grid != nullptr, "the detail grid"))
                 detailGrid = gridText(grid);
             messages.queueFile(detailFile);
             QWidget* page = main->findChild<QWidget*>(QStringLiteral("frmResults"));
             QAbstractButton* export_ = nullptr;
             for (auto* button : page->findChildren<QAbstractButton*>())
                 if (button->isVisible() && plain(button->text()) == QLatin1String("Export to CSV"))
                     export_ = button;
             if (need(export_ != nullptr, "the detail's Export to CSV"))
                 QTest::mouseClick(export_, Qt::LeftButton);
             return true;
         }},
        {"Exit",
         [&] {
             fl::TfrmMain* main = mainWindow();
             if (QApplication::activeModalWidget())
                 return false;
             QAbstractButton* exit = buttonWithText(main, QStringLiteral("Exit"));
             if (need(exit != nullptr, "Exit"))
                 clickLater(exit);
             return true;
         }},
    };

    const int status = walk(std::move(steps));
    EXPECT_TRUE(walked) << "stuck at: " << stuckAt.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(status, 0);

    // What the user was told, in order.
    QStringList told = messages.texts();
    ASSERT_GE(told.size(), 1);
    told.removeFirst(); // the default administrator's notice of the first login
    EXPECT_EQ(told,
              QStringList({"OK to inherit from Present day?",
                           "Recalculate 2 selected\nscenario(s) that are out of date?",
                           "Data exported to " + summaryFile, "Data exported to " + detailFile}));

    // The mix: named on the page, its crops in the editor, totalling 100.
    EXPECT_EQ(mixTotal, "100.00");
    const QList<QVariantList> mixes =
        rows("SELECT MixID, Description, MixOK, Comment FROM AltCropMixes");
    ASSERT_EQ(mixes.size(), 1);
    const int mixId = mixes[0][0].toInt();
    EXPECT_EQ(mixes[0][1].toString(), "Sorghum-Soya");
    EXPECT_TRUE(mixes[0][2].toBool());
    EXPECT_EQ(mixes[0][3].toString(), "OK");
    const QList<QVariantList> crops =
        rows(QStringLiteral("SELECT CropID, CropPercentage FROM AltCropMixDetails WHERE MixID = %1 "
                            "ORDER BY CropID")
                 .arg(mixId));
    ASSERT_EQ(crops.size(), 2);
    EXPECT_EQ(crops[0], (QVariantList{3, 50.0}));
    EXPECT_EQ(crops[1], (QVariantList{4, 50.0}));

    // The inherited scenario with its one crop change, both calculated.
    const QList<QVariantList> scenarios =
        rows("SELECT ScenarioID, ParentID, ScenarioName, HasChildren, IsCalculated FROM Scenarios "
             "ORDER BY ScenarioID");
    ASSERT_EQ(scenarios.size(), 2);
    EXPECT_EQ(scenarios[0][3].toBool(), true);
    EXPECT_EQ(scenarios[1][1].toInt(), 1);
    EXPECT_EQ(scenarios[1][2].toString(), "New Scenario 2");
    EXPECT_TRUE(scenarios[0][4].toBool() && scenarios[1][4].toBool());
    const int child = scenarios[1][0].toInt();
    const QList<QVariantList> changes =
        rows("SELECT ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID "
             "FROM ScenarioCropChanges");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toInt(), child);
    EXPECT_EQ(changes[0][1].toInt(), 1);
    EXPECT_EQ(changes[0][2].toInt(), 1);
    EXPECT_EQ(changes[0][3].toInt(), 30);
    EXPECT_EQ(changes[0][4].toInt(), mixId);

    // The stored results: the answers worked out at the top of this file.
    const QList<QVariantList> results =
        rows("SELECT ScenarioID, AreaID, Jan, Feb, Annual, UnitDem_m3ha, GrossMargin_Rk, "
             "GrossMargin_dm3 FROM ScenarioResults ORDER BY ScenarioID, AreaID");
    const double expected[4][8] = {{1, 1, 1.875, 0, 1.875, 1875, 8000, 8000 / 1.875},
                                   {1, 2, 0.9375, 0, 0.9375, 1875, 4000, 4000 / 0.9375},
                                   {2, 1, 1.96875, 0, 1.96875, 1968.75, 8000, 8000 / 1.96875},
                                   {2, 2, 0.984375, 0, 0.984375, 1968.75, 4000, 4000 / 0.984375}};
    ASSERT_EQ(results.size(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(results[r][c].toDouble(), expected[r][c], 1e-9)
                << "row " << r << " column " << c;

    // What the results page showed: annual demand in the chart and the
    // summary grid (one decimal), the new scenario's detail.
    EXPECT_EQ(chart,
              QStringList({"categories: Zone_A, Zone_B", "legend: Present day, New Scenario 2",
                           "Present day: 1.875, 0.9375", "New Scenario 2: 1.96875, 0.984375"}));
    EXPECT_EQ(summaryGrid, QStringList({"Scenario | Zone_A | Zone_B", "Present day | 1.9 | 0.9",
                                        "New Scenario 2 | 2.0 | 1.0"}));
    ASSERT_EQ(detailGrid.size(), 3);
    EXPECT_TRUE(detailGrid[0].startsWith("Area | Jan | Feb | Mar |"))
        << detailGrid[0].toStdString();
    EXPECT_EQ(detailGrid[1], "Zone_A | 2.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | "
                             "0.0 | 0.0 | 2 | 1 969 | 8 000 | 4 063");
    EXPECT_EQ(detailGrid[2], "Zone_B | 1.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | 0.0 | "
                             "0.0 | 0.0 | 1 | 1 969 | 4 000 | 4 063");

    // The exported files, full precision, a line ending in CR LF.
    EXPECT_EQ(readText(summaryFile), "Scenario,Zone_A,Zone_B\r\n"
                                     "Present day,1.875,0.9375\r\n"
                                     "New Scenario 2,1.96875,0.984375\r\n");
    EXPECT_EQ(
        readText(detailFile),
        "ScenarioID,AreaTypeID,ShowResults,AreaName,Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,"
        "Nov,Dec,Annual,UnitDem_m3ha,GrossMargin_Rk,GrossMargin_dm3\r\n"
        "2,1,True,Zone_A,1.96875,0,0,0,0,0,0,0,0,0,0,0,1.96875,1968.75,8000,4063.49206349206\r\n"
        "2,1,True,Zone_B,0.984375,0,0,0,0,0,0,0,0,0,0,0,0.984375,1968.75,4000,"
        "4063.49206349206\r\n");

    // Exit wrote the logout of the one login.
    const QList<fl::test::LoginRow> logins = fl::test::storedLogins(connection());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_FALSE(logins[0].timeEnd.isNull());
    EXPECT_EQ(mainWindow(), nullptr);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(TypicalUseEndToEnd);

} // namespace
