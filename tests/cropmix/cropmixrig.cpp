/*
 * Builds the surroundings for the crop mix tests and provides the steps and queries they share.
 * startPage() fills the database, fixes the clock and creates the two data modules and then the
 * page on top of them; TearDown() takes them apart in reverse. Tests drive the editor through a
 * callback that stands in for the user, then read the tables with SQL of their own, so that what
 * was stored is judged apart from what the page shows. The free functions type into grid cells,
 * select list rows and read columns.
 */
#include "cropmixrig.h"

#include "calculationrig.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "support/storedrows.h"
#include "widgets/db/dbgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fl::test {

// Mixes and scenarios are inserted without ids, so the references to 1, 2 and 3 rely on an empty
// database that numbers rows in this order. Each LastCalculated lies a day after LastChanged,
// which makes the results current. The details of mix 1 are stored with Maize before Wheat and a
// row of mix 2 between them.
const char* const cropMixBasinSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Field crops');
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (1, 'Wheat', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (2, 'Maize', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (3, 'Barley', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (4, 'Sorghum', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (5, 'Cotton', 1);
INSERT INTO AltCropMixes (Description, MixOK, Comment) VALUES ('Cereals', True, 'OK');
INSERT INTO AltCropMixes (Description, MixOK, Comment) VALUES ('Cash', True, 'OK');
INSERT INTO AltCropMixes (Description, MixOK, Comment) VALUES ('Orchard', False, 'Total crop % <> 100');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 2, 60);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (2, 5, 100);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 1, 40);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (3, 3, 50);
INSERT INTO Scenarios (ParentID, ScenarioName, HasChildren, IsCalculated, LastChanged, LastCalculated)
  VALUES (0, 'Present day', True, True, '2026-01-01 10:00:00.000', '2026-01-02 10:00:00.000');
INSERT INTO Scenarios (ParentID, ScenarioName, HasChildren, IsCalculated, LastChanged, LastCalculated)
  VALUES (1, 'More cereals', False, True, '2026-01-01 10:00:00.000', '2026-01-02 10:00:00.000');
INSERT INTO Scenarios (ParentID, ScenarioName, HasChildren, IsCalculated, LastChanged, LastCalculated)
  VALUES (1, 'Cereals twice', False, True, '2026-01-01 10:00:00.000', '2026-01-02 10:00:00.000');
INSERT INTO Scenarios (ParentID, ScenarioName, HasChildren, IsCalculated, LastChanged, LastCalculated)
  VALUES (1, 'Cash crops', False, True, '2026-01-01 10:00:00.000', '2026-01-02 10:00:00.000');
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 1, 1, 30, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 1, 1, 10, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 1, 1, 20, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (4, 1, 1, 50, 2);
)sql";

// Later than every time in the basin, so a scenario stamped with it counts as changed after its
// last calculation. The connection gets the function itself as its clock.
QDateTime markTime() {
    return QDateTime(QDate(2026, 6, 1), QTime(12, 30, 15, 250));
}

// Has to match the LastChanged text in cropMixBasinSql; nothing else ties the two together.
QDateTime storedLastChanged() {
    return QDateTime(QDate(2026, 1, 1), QTime(10, 0));
}

// The page refers to both modules and the modules to the connection, so they go in this order, and
// all of them before the base class cleans up.
void CropMixPageTest::TearDown() {
    page.reset();
    scenarios.reset();
    irrigation.reset();
    BackendTest::TearDown();
}

// The order matters: the rows and the clock must be in place before the modules start, and the
// modules, the messages and the error report must exist before the page that takes references to
// them.
void CropMixPageTest::startPage(bool withBasin) {
    if (withBasin)
        db().run(cropMixBasinSql);
    connection().setClock(markTime);
    logFolder = std::make_unique<QTemporaryDir>();
    errorReport = std::make_unique<ErrorReport>(messages, logFolder->filePath("errors.log"));
    irrigation = std::make_unique<TdmIrrigation>(connection(), messages);
    // A failure returns from startPage() alone and leaves scenarios and page null. When SetUp()
    // made the call, googletest then skips the test body.
    ASSERT_TRUE(irrigation->startCompleted()) << messages.texts().join("\n").toStdString();
    scenarios = std::make_unique<TdmScenarios>(connection(), messages, progress);
    page = std::make_unique<TfrmCropMix>(*irrigation, *scenarios, messages, *errorReport);
    page->resize(1000, 500);
    page->show();
    // Keyboard focus exists only in the active window, and typeIntoCell() finds its cell editor
    // through the focus.
    QApplication::setActiveWindow(page.get());
    QApplication::processEvents();
}

// The callback holds act by reference and is therefore valid only during this call, which is why
// it is taken off the page again after the click. click() does nothing on a disabled button, and
// act would then not run.
void CropMixPageTest::editMix(const std::function<bool(TdgCropMix&)>& act) {
    page->setShowEditor([&act](TdgCropMix& editor) {
        editor.show();
        QApplication::setActiveWindow(&editor);
        QApplication::processEvents();
        return act(editor);
    });
    page->btnEditMix()->click();
    page->setShowEditor(nullptr);
}

// An editor that refuses to close stays visible, so both the result and the hidden state are asked
// for.
bool CropMixPageTest::pressOk(TdgCropMix& editor) {
    editor.btnOK()->click();
    return editor.result() == QDialog::Accepted && editor.isHidden();
}

// The page was built on this same module, so moving the cursor of its mix table is what selects
// the mix.
void CropMixPageTest::selectMix(int mixId) {
    ASSERT_TRUE(irrigation->tblMixes().locate("MixID", {mixId}));
}

QList<QVariantList> CropMixPageTest::rows(const QString& sql) {
    return test::storedRows(connection(), sql);
}

// Each crop becomes one short text: crop 2 at 60.0 reads "2:60".
QStringList CropMixPageTest::details(int mixId) {
    QStringList crops;
    for (const QVariantList& row : rows(
             QStringLiteral("SELECT CropID, CropPercentage FROM AltCropMixDetails WHERE MixID = %1")
                 .arg(mixId)))
        crops.append(QStringLiteral("%1:%2").arg(row[0].toInt()).arg(row[1].toDouble()));
    return crops;
}

QVariantList CropMixPageTest::flags(int mixId) {
    const auto found =
        rows(QStringLiteral("SELECT MixOK, Comment FROM AltCropMixes WHERE MixID = %1").arg(mixId));
    // An unknown mix gives an empty list, which equals no expected pair, instead of reading past
    // the end.
    if (found.isEmpty())
        return {};
    return {found.first()[0].toBool(), found.first()[1].toString()};
}

// The comparison is exact to the millisecond, so a scenario stamped later than the clock's time is
// not listed.
QVariantList CropMixPageTest::markedScenarios() {
    QVariantList ids;
    for (const QVariantList& row :
         rows("SELECT ScenarioID, LastChanged FROM Scenarios ORDER BY ScenarioID"))
        if (row[1].toDateTime() == markTime())
            ids.append(row[0].toInt());
    return ids;
}

// Closing and opening runs the query again, so rows changed since the last opening are seen.
// Sorting by id keeps the expected lists independent of the query's own order.
QVariantList CropMixPageTest::outOfDateScenarios() {
    QueryView& stale = scenarios->qrySRecalc();
    stale.close();
    stale.open();
    QVariantList ids;
    for (const QVariant& id : columnOf(stale, "ScenarioID"))
        ids.append(id.toInt());
    std::sort(ids.begin(), ids.end(),
              [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    return ids;
}

QVariantList CropMixPageTest::mixChoices() {
    QueryView& choices = irrigation->qryMixes_OK();
    choices.close();
    choices.setParameter("MixOK", true);
    choices.open();
    return columnOf(choices, "Description");
}

// Lets a test make a save fail halfway. The error carries "scenario N refused", which the test
// looks for in the message shown. SQLite takes the condition and the error in the trigger itself,
// PostgreSQL needs a function for them; there RETURN NEW lets the other scenarios through, since a
// row trigger that returns null before an update would silently skip the row.
void CropMixPageTest::refuseScenarioUpdates(int scenarioId) {
    if (connection().backend() == Backend::SQLite) {
        executeRaw(connection(), QStringLiteral("CREATE TRIGGER refuse_scenario BEFORE UPDATE ON "
                                                "Scenarios WHEN NEW.ScenarioID = %1 BEGIN "
                                                "SELECT RAISE(ABORT, 'scenario %1 refused'); END")
                                     .arg(scenarioId));
        return;
    }
    executeRaw(connection(),
               QStringLiteral("CREATE FUNCTION refuse_scenario() RETURNS trigger LANGUAGE plpgsql "
                              "AS $$ BEGIN IF NEW.scenarioid = %1 THEN RAISE EXCEPTION "
                              "'scenario %1 refused'; END IF; RETURN NEW; END $$")
                   .arg(scenarioId));
    executeRaw(connection(), "CREATE TRIGGER refuse_scenario BEFORE UPDATE ON scenarios "
                             "FOR EACH ROW EXECUTE FUNCTION refuse_scenario()");
}

void typeIntoCell(DbGrid& grid, int row, int column, const QString& text, bool finish) {
    const QModelIndex index = grid.model()->index(row, column);
    grid.setFocus();
    grid.setCurrentIndex(index);
    grid.edit(index);
    // The grid does not hand out its cell editor, so it is taken from the focus. Without an active
    // window there is none, and the helper stops here.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no cell editor opened";
    editor->selectAll();
    // keyClicks() with an empty text sends no key and would leave the old value standing;
    // Backspace deletes the selected text.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
    if (!finish)
        return;
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits a cell finished with Return queued
}

void selectCropTypes(TdgCropMix& editor, const QList<int>& rows) {
    DbGrid& list = *editor.dbgCropList();
    // The selections below add to what is selected, so earlier ones have to go first. The numbers
    // are row positions in the list, not crop ids.
    list.clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Reads by row number, so the current record of the data set stays where it is, also while an
// editor is open on it.
QVariantList columnOf(const DataSet& dataSet, const QString& field) {
    QVariantList values;
    const int f = dataSet.fieldIndex(field);
    for (int row = 0; row < dataSet.recordCount(); ++row)
        values.append(dataSet.valueAt(row, f));
    return values;
}

} // namespace fl::test
