/*
 * Lets the user edit one scenario's crop mix and method changes in two in-memory lists and writes
 * an edited list back as a whole. The first show loads the lists and keeps a snapshot of the
 * stored rows beside them. OK posts pending cell edits and asks the user if the stored rows no
 * longer match the snapshot. SaveChanges(), a separate call, compares once more inside its
 * transaction before it deletes and rewrites. The change counts of the working lists decide which
 * list takes part in the comparisons and in the write.
 */
#include "scenarios/tdgscenarioedit.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/tsession.h"
#include "data/connection.h"
#include "data/datasource.h"
#include "data/datatexts.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tableappender.h"
#include "data/tdmirrigation.h"
#include "data/useraccounts.h"
#include "engine/calculationlock.h"
#include "scenarios/changegrid.h"
#include "scenarios/scenariolifecycle.h"
#include "scenarios/scenariotexts.h"
#include "widgets/db/dbnavigator.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace fl {

namespace {

const QString scenarioIdName = QStringLiteral("ScenarioID");
const QString agroEconId = QStringLiteral("AgroEconID");
const QString replacePercentage = QStringLiteral("ReplacePercentage");
const QString description = QStringLiteral("Description");
const QString methodName = QStringLiteral("MethodName");

// The stored rows of the scenario's two lists, in the working tables' field
// order (cropFields, methodFields), sorted so that equal lists read alike.
const QString storedCropsSql = QStringLiteral(
    "SELECT AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID FROM ScenarioCropChanges "
    "WHERE ScenarioID = :ScenarioID ORDER BY AgroEconID, ReplaceEnterprise, MixID, "
    "ReplacePercentage");
const QString storedMethodsSql = QStringLiteral(
    "SELECT AgroEconID, OldMethodID, ReplacePercentage, NewMethodID FROM ScenarioMethodChanges "
    "WHERE ScenarioID = :ScenarioID ORDER BY AgroEconID, OldMethodID, NewMethodID, "
    "ReplacePercentage");
const QString lastChangedSql =
    QStringLiteral("SELECT LastChanged FROM Scenarios WHERE ScenarioID = :ScenarioID");
// The working table's EnterpriseID is the stored column ReplaceEnterprise. The positions must
// match the SELECT list above, because rows are compared as text built from their values in this
// order.
const QStringList cropFields{QStringLiteral("AgroEconID"), QStringLiteral("EnterpriseID"),
                             QStringLiteral("ReplacePercentage"), QStringLiteral("MixID")};
const QStringList methodFields{QStringLiteral("AgroEconID"), QStringLiteral("OldMethodID"),
                               QStringLiteral("ReplacePercentage"), QStringLiteral("NewMethodID")};

// Puts the stored rows into a working list, followed by the user's own rows
// that they lack. The list counts as edited, so that OK stores it as shown.
void showStoredBeside(MemTable& rows, const StoredRows& stored, const QStringList& fields) {
    // The user's rows are copied out before the list is emptied. With A and B stored and A and C
    // in the list, the result is A, B, C. A stored row that the user had deleted or altered comes
    // back, and the altered version follows it as a row of the user's own.
    QList<QVariantList> own;
    for (rows.first(); !rows.eof(); rows.next()) {
        QVariantList values;
        for (const QString& field : fields)
            values.append(rows.value(field));
        own.append(values);
    }
    rows.disableControls();
    // Runs on an exception too, so the controls cannot stay disabled. The move to the first row
    // comes before they are enabled, so they see only the final position.
    const auto enable = qScopeGuard([&rows] {
        rows.first();
        rows.enableControls();
    });
    while (!rows.isEmpty()) {
        rows.first();
        rows.remove();
    }
    QList<QVariantList> shown = stored.values();
    for (const QVariantList& values : own)
        if (!stored.contains(StoredRows::rowText(values)))
            shown.append(values);
    for (const QVariantList& values : shown) {
        rows.append();
        // value(i) gives an invalid variant, not a failure, if a row holds fewer values than there
        // are fields.
        for (int i = 0; i < fields.size(); ++i)
            rows.setValue(fields[i], values.value(i));
        rows.post();
    }
}

/// Rows written per batch when a list is stored.
constexpr int appendBatch = 512;

/// A key or percentage of a working row as stored: an empty one is 0.
QVariant storedValue(const QVariant& value, FieldType type) {
    const bool empty = !value.isValid() || value.isNull();
    // The variant is given the column's own width: 64 bits for Int64, a plain int for the other
    // types. Invalid and null variants both count as empty.
    if (type == FieldType::Int64)
        return QVariant(empty ? qint64(0) : value.toLongLong());
    return QVariant(empty ? 0 : value.toInt());
}

} // namespace

TdgScenarioEdit::TdgScenarioEdit(TdmIrrigation& irrigation, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_irrigation(irrigation)
    , m_messages(messages)
    , m_dsMethodC(new DataSource(&m_cdMethodC, this))
    , m_dsCropC(new DataSource(&m_cdCropC, this)) {
    setObjectName(QStringLiteral("dgScenarioEdit"));
    setWindowTitle(scenariotexts::editorTitle);
    // The working tables need their fields before buildWindow() connects grids and navigators to
    // them through the data sources.
    FormCreate();
    buildWindow();
}

// The members of this class are destroyed before the QDialog base deletes its child widgets. Left
// to the base, the grids and navigators would outlive the tables they show.
TdgScenarioEdit::~TdgScenarioEdit() {
    // The grids let go of the working tables before these go.
    delete m_dbgMethodC;
    delete m_dbgCropC;
    delete m_dbnMethodC;
    delete m_dbnCropC;
}

void TdgScenarioEdit::setErrorReport(ErrorReport* report) {
    m_dbgMethodC->setErrorReport(report);
    m_dbgCropC->setErrorReport(report);
    m_dbnMethodC->setErrorReport(report);
    m_dbnCropC->setErrorReport(report);
}

void TdgScenarioEdit::FormCreate() {
    TableView& regions = m_irrigation.tblAgroGroups();
    TableView& methods = m_irrigation.tblMethods();
    TableView& enterprises = m_irrigation.tblCropEnterprises();
    QueryView& mixes = m_irrigation.qryMixes_OK();

    m_cdMethodC.setObjectName(QStringLiteral("cdMethodC"));
    m_cdMethodC.addField(agroEconId, FieldType::Int64);
    m_cdMethodC.addField(QStringLiteral("OldMethodID"), FieldType::Int64);
    m_cdMethodC.addField(replacePercentage, FieldType::Integer);
    m_cdMethodC.addField(QStringLiteral("NewMethodID"), FieldType::Int64);
    // The change rows hold keys; a lookup field finds the row with that key in another table and
    // shows its text. SaveChanges() writes the key fields and no lookup field.
    m_cdMethodC.addLookupField(QStringLiteral("AgroEconGroup"), FieldType::Text, 255, agroEconId,
                               &regions, agroEconId, description);
    m_cdMethodC.addLookupField(QStringLiteral("OldMethod"), FieldType::Text, 255,
                               QStringLiteral("OldMethodID"), &methods, QStringLiteral("MethodID"),
                               methodName);
    m_cdMethodC.addLookupField(QStringLiteral("NewMethod"), FieldType::Text, 255,
                               QStringLiteral("NewMethodID"), &methods, QStringLiteral("MethodID"),
                               methodName);
    m_cdMethodC.createDataSet();

    m_cdCropC.setObjectName(QStringLiteral("cdCropC"));
    m_cdCropC.addField(agroEconId, FieldType::Int64);
    m_cdCropC.addField(QStringLiteral("EnterpriseID"), FieldType::Int64);
    m_cdCropC.addField(replacePercentage, FieldType::Integer);
    m_cdCropC.addField(QStringLiteral("MixID"), FieldType::Int64);
    m_cdCropC.addLookupField(QStringLiteral("MixDesc"), FieldType::Text, 255,
                             QStringLiteral("MixID"), &mixes, QStringLiteral("MixID"), description);
    m_cdCropC.addLookupField(QStringLiteral("Enterprise"), FieldType::Text, 255,
                             QStringLiteral("EnterpriseID"), &enterprises,
                             QStringLiteral("EnterpriseID"), description);
    m_cdCropC.addLookupField(QStringLiteral("AgroEconGroup"), FieldType::Text, 255, agroEconId,
                             &regions, agroEconId, description);
    m_cdCropC.createDataSet();

    // The "Mix" drop-down lists exactly the mixes defined at this moment.
    mixes.close();
    // The query is closed and opened again so that it runs anew with the parameter set here; left
    // open from an earlier use it would still hold the mixes of that time.
    mixes.setParameter(QStringLiteral("MixOK"), true);
    mixes.open();
}

void TdgScenarioEdit::buildWindow() {
    m_lbScenario = new QLabel(this);
    m_lbScenario->setTextFormat(Qt::PlainText); // a name shows as typed
    m_lbScenario->setObjectName(QStringLiteral("lbScenario"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(
        buildList(scenariotexts::methodChanges, m_dbgMethodC, m_dbnMethodC, m_dsMethodC));
    lists->addWidget(buildList(scenariotexts::cropMixChanges, m_dbgCropC, m_dbnCropC, m_dsCropC));
    // buildList() sets the grid and navigator pointers through its reference parameters, so these
    // lines must come after both calls to it.
    m_dbgMethodC->setObjectName(QStringLiteral("dbgMethodC"));
    m_dbgCropC->setObjectName(QStringLiteral("dbgCropC"));
    m_dbnMethodC->setObjectName(QStringLiteral("dbnMethodC"));
    m_dbnCropC->setObjectName(QStringLiteral("dbnCropC"));
    // The columns name the lookup fields, so the user sees descriptions and not keys; the
    // percentage is the one stored field shown directly.
    m_dbgMethodC->setColumns({{QStringLiteral("AgroEconGroup"), scenariotexts::regionColumn, 120},
                              {QStringLiteral("OldMethod"), scenariotexts::oldMethodColumn, 95},
                              {replacePercentage, scenariotexts::replaceColumn, 65},
                              {QStringLiteral("NewMethod"), scenariotexts::newMethodColumn, 95}});
    m_dbgCropC->setColumns({{QStringLiteral("AgroEconGroup"), scenariotexts::regionColumn, 120},
                            {replacePercentage, scenariotexts::replaceColumn, 65},
                            {QStringLiteral("Enterprise"), scenariotexts::enterpriseColumn, 90},
                            {QStringLiteral("MixDesc"), scenariotexts::mixColumn, 110}});

    m_bnOK = new QPushButton(scenariotexts::ok, this);
    m_bnOK->setObjectName(QStringLiteral("bnOK"));
    m_bnOK->setDefault(true);
    m_bnCancel = new QPushButton(scenariotexts::cancel, this);
    m_bnCancel->setObjectName(QStringLiteral("bnCancel"));
    connect(m_bnOK, &QPushButton::clicked, this, &TdgScenarioEdit::accept);
    connect(m_bnCancel, &QPushButton::clicked, this, &TdgScenarioEdit::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_bnOK);
    buttons->addWidget(m_bnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lbScenario);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(clientSize);
}

// Makes one group box with a grid above its navigator, both on the same data source, so that the
// buttons act on the row that is current in the grid. The new widgets are handed back through grid
// and navigator.
QGroupBox* TdgScenarioEdit::buildList(const QString& title, ChangeGrid*& grid,
                                      DbNavigator*& navigator, DataSource* source) {
    auto* box = new QGroupBox(title, this);
    grid = new ChangeGrid(m_messages, box);
    grid->setDataSource(source);
    navigator = new DbNavigator(box);
    navigator->setMessages(&m_messages);
    navigator->setDataSource(source);
    navigator->setButtons(
        {DbNavigator::Button::First, DbNavigator::Button::Prior, DbNavigator::Button::Next,
         DbNavigator::Button::Last, DbNavigator::Button::Insert, DbNavigator::Button::Delete,
         DbNavigator::Button::Edit, DbNavigator::Button::Post, DbNavigator::Button::Cancel});
    ChangeGrid* exiting = grid;
    connect(grid, &DbGrid::exited, this, [this, exiting] { dbgExit(*exiting); });
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(grid, 1);
    layout->addWidget(navigator);
    return box;
}

QString TdgScenarioEdit::caption() const {
    return m_lbScenario->text();
}

void TdgScenarioEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again each time the dialog is shown after being hidden. loadChanges()
    // appends without emptying the lists first, so a second run would show each row twice and
    // replace the snapshots.
    if (m_shown)
        return;
    m_shown = true;
    // rect().center() is half the dialog's size, so subtracting it puts the middle of the dialog
    // on the middle of the usable screen area: with that at (960, 520), a dialog of 800 by 600
    // moves to (561, 221).
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

// Reads the scenario's key, its name and the editable flag once, at the first show, so they must
// be set before then.
void TdgScenarioEdit::FormShow() {
    // In a read-only dialog the OK button stays as the single "Close" button. It still leads to
    // accept(), which then skips the checks because m_editable is false.
    m_bnCancel->setVisible(m_editable);
    m_bnOK->setText(m_editable ? scenariotexts::ok.text() : scenariotexts::close.text());
    m_dbgMethodC->setReadOnly(!m_editable);
    m_dbgCropC->setReadOnly(!m_editable);
    m_dbnMethodC->setEnabled(m_editable);
    m_dbnCropC->setEnabled(m_editable);
    m_lbScenario->setText(scenariotexts::scenarioCaption(m_scenarioName));
    loadChanges();
}

void TdgScenarioEdit::loadChanges() {
    // The grids see the loaded lists once, not every row.
    m_cdCropC.disableControls();
    m_cdMethodC.disableControls();
    const auto enable = qScopeGuard([this] {
        m_cdCropC.first();
        m_cdMethodC.first();
        m_cdCropC.enableControls();
        m_cdMethodC.enableControls();
    });

    QueryView& crops = m_irrigation.qrySCropC_SID();
    // Closed before the parameter changes, so that open() runs the query for this scenario; the
    // view belongs to the shared module and may still hold another scenario's rows.
    crops.close();
    crops.setParameter(scenarioIdName, m_scenarioId);
    crops.open();
    for (crops.first(); !crops.eof(); crops.next()) {
        m_cdCropC.append();
        m_cdCropC.setValue(agroEconId, crops.value(agroEconId));
        m_cdCropC.setValue(QStringLiteral("EnterpriseID"),
                           crops.value(QStringLiteral("ReplaceEnterprise")));
        m_cdCropC.setValue(replacePercentage, crops.value(replacePercentage));
        m_cdCropC.setValue(QStringLiteral("MixID"), crops.value(QStringLiteral("MixID")));
        m_cdCropC.post();
    }

    // The query joins the methods on the new method: a change to a method
    // that is gone is not read.
    QueryView& methods = m_irrigation.qrySMethodC_SID();
    methods.close();
    methods.setParameter(scenarioIdName, m_scenarioId);
    methods.open();
    for (methods.first(); !methods.eof(); methods.next()) {
        m_cdMethodC.append();
        for (const char* column : {"AgroEconID", "OldMethodID", "ReplacePercentage", "NewMethodID"})
            m_cdMethodC.setValue(QLatin1String(column), methods.value(QLatin1String(column)));
        m_cdMethodC.post();
    }

    // The rows appended above count as changes. Without clearing the log, a list that was merely
    // opened would look edited and be rewritten by SaveChanges().
    m_cdCropC.clearChangeLog();
    m_cdMethodC.clearChangeLog();
    // The snapshots come straight from the change tables, not from the queries that filled the
    // lists. They are compared only with later reads by the same SQL, so a difference means that
    // the stored rows have changed.
    m_openedCrops = storedCrops();
    m_openedMethods = storedMethods();
}

StoredRows TdgScenarioEdit::storedCrops() const {
    return StoredRows::read(m_irrigation.connection(), storedCropsSql,
                            {{scenarioIdName, m_scenarioId}});
}

StoredRows TdgScenarioEdit::storedMethods() const {
    return StoredRows::read(m_irrigation.connection(), storedMethodsSql,
                            {{scenarioIdName, m_scenarioId}});
}

// Gives the time of the last stored change as a piece of a sentence for the two messages about
// someone else's changes. It is empty when the scenario's row is gone or holds no valid time, and
// the messages then read on without it.
QString TdgScenarioEdit::lastStoredText() const {
    Connection& connection = m_irrigation.connection();
    Statement query(connection, lastChangedSql);
    query.bind(scenarioIdName, m_scenarioId);
    const RowSet rows = query.open();
    const QDateTime when = rows.isEmpty() ? QDateTime() : rows.value(0, 0).toDateTime();
    if (!when.isValid())
        return {};
    return datatexts::storedWhen(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                 UserAccounts(connection).loggedInAt(when, Session.User.LoginID));
}

// Returns true when OK may go ahead: nothing stored has changed, or the user chose to save over
// it. False keeps the dialog open with the merged lists on show.
bool TdgScenarioEdit::settleChangesStoredElsewhere() {
    const bool crops = m_cdCropC.changeCount() > 0;
    const bool methods = m_cdMethodC.changeCount() > 0;
    // A list without edits will not be written, so it is not read again: it takes its own snapshot
    // as the present state and compares as unchanged.
    const StoredRows nowCrops = crops ? storedCrops() : m_openedCrops;
    const StoredRows nowMethods = methods ? storedMethods() : m_openedMethods;
    const bool cropsChanged = nowCrops != m_openedCrops;
    const bool methodsChanged = nowMethods != m_openedMethods;
    if (!cropsChanged && !methodsChanged)
        return true;
    const bool saveOver =
        m_messages.question(scenariotexts::changedElsewhere(m_scenarioName, lastStoredText()));
    // The snapshots move on whatever the answer. After Yes, SaveChanges() accepts the stored rows
    // that the user agreed to replace; after No, the next OK asks again only if they have changed
    // once more.
    m_openedCrops = nowCrops;
    m_openedMethods = nowMethods;
    if (saveOver)
        return true;
    // Only a list whose stored rows have changed is rebuilt; the other keeps the user's edits as
    // they are.
    if (cropsChanged)
        showStoredBeside(m_cdCropC, nowCrops, cropFields);
    if (methodsChanged)
        showStoredBeside(m_cdMethodC, nowMethods, methodFields);
    m_messages.information(scenariotexts::reloadedBeside);
    return false;
}

void TdgScenarioEdit::dbgExit(ChangeGrid&) {
    // The grid stored its pending row as the focus left it.
}

void TdgScenarioEdit::accept() {
    if (m_editable) {
        for (ChangeGrid* grid : {m_dbgMethodC, m_dbgCropC}) {
            // A refused value already said so (when the focus left its cell).
            if (grid->lastValueRefused())
                return;
            // A cell or row still being edited is not yet in the working table's changes. It has
            // to be posted before the change counts are read in settleChangesStoredElsewhere().
            grid->storePendingEdit();
            // Posting can itself meet a value that is refused; the dialog then stays open for it
            // to be corrected.
            if (grid->lastValueRefused())
                return;
        }
        if (!settleChangesStoredElsewhere())
            return;
    }
    // Closes the dialog with the accepted result. The database is still untouched at this point;
    // SaveChanges() does the writing.
    QDialog::accept();
}

// Replaces each edited list in the database with the working rows, both lists in one transaction,
// so that either all of it is stored or none. On failure it rolls back and throws the error on to
// the caller.
void TdgScenarioEdit::SaveChanges() {
    // Read into locals because rewrite() clears the change log, after which changeCount() no
    // longer tells that a list was edited.
    const bool crops = m_cdCropC.changeCount() > 0;
    const bool methods = m_cdMethodC.changeCount() > 0;
    if (!crops && !methods)
        return;
    Connection& connection = m_irrigation.connection();
    TableView& scenarios = m_irrigation.tblScenarios();

    // Deletes the scenario's stored rows and appends the working rows in their place. columns and
    // fields run in parallel: the value of fields[i] goes into columns[i], so for crops the fifth
    // field, EnterpriseID, fills ReplaceEnterprise. A change to one list needs the same change to
    // the other.
    auto rewrite = [&](Statement& deleteCommand, const QString& table,
                       const QList<TableAppender::Column>& columns, MemTable& rows,
                       const QStringList& fields) {
        rows.clearChangeLog();
        deleteCommand.bind(scenarioIdName, m_scenarioId);
        deleteCommand.execute();
        TableAppender appender(connection, table, columns, appendBatch);
        rows.disableControls();
        const auto enable = qScopeGuard([&rows] { rows.enableControls(); });
        for (rows.first(); !rows.eof(); rows.next()) {
            std::vector<QVariant> values;
            values.reserve(std::size_t(fields.size()));
            // The working tables have no ScenarioID field, so that name is caught here and filled
            // from m_scenarioId; the other names are read from the current row.
            for (int i = 0; i < fields.size(); ++i)
                values.push_back(storedValue(fields[i] == scenarioIdName ? QVariant(m_scenarioId)
                                                                         : rows.value(fields[i]),
                                             columns[i].type));
            appender.append(values);
        }
        // Has to come before the commit, so that a last batch of fewer than 512 rows is part of
        // the same transaction.
        appender.flush();
    };
    // Stamps the scenario as changed, which makes its row current in the shared table. If the
    // table has no such row, nothing is written.
    auto setLastChanged = [&] {
        if (!scenarios.lookup(scenarioIdName, {m_scenarioId}, scenarioIdName).isValid())
            return;
        // edit() works on the current row; without this move the stamp would land on whichever
        // scenario happens to be current.
        if (scenarios.value(scenarioIdName).toInt() != m_scenarioId)
            scenarios.locate(scenarioIdName, {m_scenarioId});
        scenarios.edit();
        scenarios.setValue(QStringLiteral("LastChanged"),
                           calculationlock::lastChangedStamp(connection, m_scenarioId));
        scenarios.post();
    };

    // Serialised with calculation runs of other processes: a run never
    // reads half of the new changes, nor marks them calculated with the old.
    calculationlock::beginChange(connection);
    try {
        // Another planner's lists are never overwritten unseen: what was
        // read (or agreed to be saved over) must still be what is stored.
        if ((crops && storedCrops() != m_openedCrops) ||
            (methods && storedMethods() != m_openedMethods))
            throw Error(scenariotexts::changedDuringSave(m_scenarioName, lastStoredText()));
        if (crops) {
            rewrite(m_irrigation.cmdDelCropC(), QStringLiteral("ScenarioCropChanges"),
                    {{agroEconId, FieldType::Int64},
                     {scenarioIdName, FieldType::Integer},
                     {QStringLiteral("MixID"), FieldType::Int64},
                     {replacePercentage, FieldType::Integer},
                     {QStringLiteral("ReplaceEnterprise"), FieldType::Int64}},
                    m_cdCropC,
                    {agroEconId, scenarioIdName, QStringLiteral("MixID"), replacePercentage,
                     QStringLiteral("EnterpriseID")});
            // With both lists edited the stamp is set once after each, and the later one stands.
            setLastChanged();
        }
        if (methods) {
            rewrite(m_irrigation.cmdDelMethodC(), QStringLiteral("ScenarioMethodChanges"),
                    {{agroEconId, FieldType::Int64},
                     {scenarioIdName, FieldType::Integer},
                     {QStringLiteral("OldMethodID"), FieldType::Int64},
                     {replacePercentage, FieldType::Integer},
                     {QStringLiteral("NewMethodID"), FieldType::Int64}},
                    m_cdMethodC,
                    {agroEconId, scenarioIdName, QStringLiteral("OldMethodID"), replacePercentage,
                     QStringLiteral("NewMethodID")});
            setLastChanged();
        }
        // Still inside the try, so a commit that fails is rolled back like any other step.
        calculationlock::commitChange(connection);
    } catch (...) {
        connection.rollback();
        try {
            // The scenario table may hold the new LastChanged in memory although the rollback has
            // undone it in the database; reading again shows the stored value and returns to this
            // scenario's row.
            rereadTable(scenarios, scenarioIdName, m_scenarioId);
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    // The change tables' memory holds the rows deleted above.
    for (TableView* changes : {&m_irrigation.tblCropChanges(), &m_irrigation.tblMethodChanges()})
        if (changes->isActive())
            changes->refresh();
}

} // namespace fl
