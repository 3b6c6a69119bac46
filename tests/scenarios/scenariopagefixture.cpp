/*
 * Puts a real scenario page on a small stored basin, drives it with mouse clicks and reads the
 * outcome back from the database. SetUp fixes the clock and creates the error report but neither
 * loads rows nor builds a page, so makePage has to run before anything that touches the page or
 * the modules. The clicking helper uses the stored ParentID links to know which nodes to open. The
 * row readers run their own queries on the test's connection, so they show what was written and
 * not what the page holds in memory.
 */
#include "scenariopagefixture.h"

#include "data/statement.h"
#include "widgets/recordtree/recordtreenode.h"
#include "widgets/recordtree/tdtadotree.h"
#include "widgets/recordtree/tdtnodeitem.h"

#include <QTest>

namespace fl::test {

// HasChildren is written by hand and has to agree with the ParentID links: 1, 2 and 4 are parents,
// while 3, 5 and 6 are not. Only Sibling (6) is inserted as calculated, with a LastCalculated
// after its LastChanged.
const char* const scenarioBasinSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Orange');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Annual/Cash');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (2, 'Orchards');
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (1, 'Flood', 60);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (2, 'Drip', 95);
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (3, 'Gross margin', 'GrossMargin_Rk');
INSERT INTO AltCropMixes (MixID, Description, MixOK, Comment) VALUES (1, 'Vegetables', True, 'OK');
INSERT INTO AltCropMixes (MixID, Description, MixOK, Comment) VALUES (2, 'Cereals', True, 'OK');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged)
  VALUES (1, 0, 'Present day', True, 'As surveyed', '2024-02-05 08:30:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged)
  VALUES (2, 1, 'Child', True, 'Drip for flood', '2024-02-12 10:14:27.350');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged)
  VALUES (3, 2, 'Grandchild', False, NULL, '2024-02-19 14:02:11.125');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged, ShowResults)
  VALUES (4, 0, 'Second base', True, 'Another start', '2024-03-04 09:45:50.500', False);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged)
  VALUES (5, 4, 'Only child', False, NULL, '2024-03-11 16:20:05.075');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren, Description, LastChanged, LastCalculated, IsCalculated)
  VALUES (6, 1, 'Sibling', False, 'Sibling text', '2024-03-18 11:11:11.111', '2024-04-01 12:00:00.000', True);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 5, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 1, 1, 30, 2);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 2, 2, 10, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 2, 1, 100, 1);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (2, 1, 1, 40, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (2, 2, 1, 25, 77);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (2, 2, 2, 15, 1);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (6, 1, 1, 50, 2);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (6, 1, 2, 20, 2);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (6, 1, 12.5);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (6, 2, 7.5);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (2, 1, 3);
)sql";

// Later than every stamp in scenarioBasinSql, so a row written during a test sorts after the
// basin's own. The 250 ms let an exact comparison notice lost milliseconds.
QDateTime fixedNow() {
    return QDateTime(QDate(2026, 6, 15), QTime(9, 30, 15, 250));
}

void ScenarioPageTest::SetUp() {
    BackendTest::SetUp();
    connection().setClock([] { return fixedNow(); });
    // Made once per test and handed to the page by reference, so it outlives each page that
    // makePage replaces.
    m_errorReport =
        std::make_unique<ErrorReport>(messages, m_logFolder.filePath(QStringLiteral("errors.log")));
}

void ScenarioPageTest::TearDown() {
    // The page was built on references to both modules, and they on the connection, so the order
    // is page, modules, then the base fixture.
    m_page.reset();
    m_scenarios.reset();
    m_irrigation.reset();
    BackendTest::TearDown();
}

// May be called again within a test: the old page and modules go first, in the same order as in
// TearDown, and the new ones read the database afresh.
void ScenarioPageTest::makePage() {
    m_page.reset();
    m_scenarios.reset();
    m_irrigation.reset();
    m_irrigation = std::make_unique<TdmIrrigation>(connection(), messages);
    m_scenarios = std::make_unique<TdmScenarios>(connection(), messages, progress);
    m_page = std::make_unique<TfrmScenarios>(*m_irrigation, *m_scenarios, messages, *m_errorReport);
    // Shows the dialog without a modal loop, so the test's callback can work on it directly. The
    // counter goes up first, so onEditor already sees its own showing counted.
    m_page->setEditorRunner([this](TdgScenarioEdit& dialog) {
        ++editorsShown;
        dialog.show();
        if (onEditor)
            onEditor(dialog);
        // A callback that saved or closed the dialog has hidden it; rejecting is only for one left
        // open.
        if (dialog.isVisible())
            dialog.reject();
    });
    m_page->resize(900, 600);
    m_page->show();
    m_page->activateWindow();
    // A failed assertion returns from makePage only; the calling test runs on unless it checks for
    // the failure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
}

// For scenario 3 the path becomes 1, 2, 3: nodes 1 and 2 are expanded and 3 is clicked.
void ScenarioPageTest::clickScenario(int id) {
    TDTADOTree& tree = page().tree();
    // Open the parents first, as a user would.
    QList<int> path;
    // Climbs from the scenario to its base, prepending each key so that the outermost parent comes
    // first. It ends at ParentID 0 or at a row that does not exist, for which stored gives an
    // invalid value.
    for (QVariant at = id; at.isValid() && at.toInt() != 0;
         at = stored(at.toInt(), QStringLiteral("ParentID")))
        path.prepend(at.toInt());
    for (int key : path) {
        RecordTreeNode* node = tree.findNode(QString::number(key));
        ASSERT_NE(node, nullptr) << key;
        if (key != id) {
            tree.expandNode(node);
            continue;
        }
        // Scrolling has to come before visualRect, which gives viewport coordinates as they are
        // now; a node outside the visible part would miss the click.
        const QModelIndex index = tree.indexOf(node);
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
    }
}

// Reads the view's selection, whereas currentKey reads the module's table, so a test can check
// that the two agree. A node without data counts as no key.
QString ScenarioPageTest::selectedKey() const {
    TDTADOTree& tree = m_page->tree();
    const QModelIndexList rows = tree.selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const RecordTreeNode* node = tree.nodeAt(rows.first());
    return node && node->data() ? node->data()->key : QString();
}

QString ScenarioPageTest::currentKey() {
    return irrigation().tblScenarios().value(QStringLiteral("ScenarioID")).toString();
}

// Looks the widget up by object name among all descendants of the page; null when there is none.
QWidget* ScenarioPageTest::detailsControl(const char* name) {
    return page().findChild<QWidget*>(QLatin1String(name));
}

// The column name is pasted into the SQL because only values can be bound. A missing row gives an
// invalid QVariant.
QVariant ScenarioPageTest::stored(int id, const QString& column) {
    Statement query(
        connection(),
        QStringLiteral("SELECT %1 FROM Scenarios WHERE ScenarioID = :ScenarioID").arg(column));
    query.bind(QStringLiteral("ScenarioID"), id);
    const RowSet rows = query.open();
    return rows.recordCount() > 0 ? rows.value(0, 0) : QVariant();
}

// The argument is all that follows FROM, so it may carry a condition: "ScenarioCropChanges WHERE
// ScenarioID = 2" gives 3 on the fresh basin.
int ScenarioPageTest::count(const QString& sqlWhat) {
    Statement query(connection(), QStringLiteral("SELECT COUNT(*) FROM ") + sqlWhat);
    return query.open().value(0, 0).toInt();
}

namespace {

// The SQL must contain :ScenarioID. Each row becomes one text, its columns joined by slashes in
// the order of the SELECT list.
QStringList rowTexts(Connection& connection, const QString& sql, int id) {
    Statement query(connection, sql);
    query.bind(QStringLiteral("ScenarioID"), id);
    const RowSet rows = query.open();
    QStringList texts;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList parts;
        for (int c = 0; c < int(rows.columns().size()); ++c)
            parts.append(rows.value(r, c).toString());
        texts.append(parts.join(QLatin1Char('/')));
    }
    return texts;
}

} // namespace

// There is no ORDER BY, so the texts follow the order in which the engine returns the rows. The
// basin inserts 1/1/30/2, 2/2/10/1 and 2/1/100/1 for scenario 2.
QStringList ScenarioPageTest::cropChanges(int id) {
    return rowTexts(connection(),
                    QStringLiteral("SELECT AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID "
                                   "FROM ScenarioCropChanges WHERE ScenarioID = :ScenarioID"),
                    id);
}

// Reads the table without a join, so the change to the missing method still appears, as 2/1/25/77.
QStringList ScenarioPageTest::methodChanges(int id) {
    return rowTexts(connection(),
                    QStringLiteral("SELECT AgroEconID, OldMethodID, ReplacePercentage, NewMethodID "
                                   "FROM ScenarioMethodChanges WHERE ScenarioID = :ScenarioID"),
                    id);
}

// Covers the whole test, since makePage does not clear the messages.
QStringList ScenarioPageTest::errorTexts() const {
    QStringList texts;
    for (const ScriptedMessages::Shown& shown : messages.shown())
        if (shown.request.kind == MessageKind::Error)
            texts.append(shown.request.text);
    return texts;
}

} // namespace fl::test
