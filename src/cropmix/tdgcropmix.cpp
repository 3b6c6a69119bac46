/*
 * Two in-memory tables carry the whole edit: one holds the crops in the mix, the other the crop
 * types still to be had, and a crop moves by being added to one and removed from the other. The
 * constructor declares the tables, builds the widgets and fills both tables from the page's data.
 * OK runs through accept, which stores the open cell, judges the total and then compares the
 * database with the crops remembered at opening. Nothing is written until the caller runs SaveMix,
 * which relies on the mix id, on the deviation left by FormCloseQuery and on the remembered crops,
 * compared once more inside the transaction.
 */
#include "cropmix/tdgcropmix.h"

#include "core/displaypattern.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/tsession.h"
#include "cropmix/cropmixtexts.h"
#include "data/datatexts.h"
#include "data/fieldconversion.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/storedrows.h"
#include "data/tdmirrigation.h"
#include "data/useraccounts.h"
#include "widgets/db/dbgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace fl {

namespace {

// These names serve both as field names of the in-memory tables and as column names looked up in
// the page's tables, so a field has the same name on both sides of a copy.
const QString cropId = QStringLiteral("CropID");
const QString cropName = QStringLiteral("CropName");
const QString cropPercentage = QStringLiteral("CropPercentage");
const QString mixIdName = QStringLiteral("MixID");
const QString sumName = QStringLiteral("agSumPerc");
const QString totalPattern = QStringLiteral("##0.00");

const QString storedCropsSql =
    QStringLiteral("SELECT CropID, CropPercentage FROM AltCropMixDetails WHERE MixID = :MixID");
// Saving a mix marks the scenarios that use it: their latest LastChanged is
// when the mix was last saved.
const QString lastSavedSql =
    QStringLiteral("SELECT MAX(s.LastChanged) FROM Scenarios s INNER JOIN ScenarioCropChanges c "
                   "ON c.ScenarioID = s.ScenarioID WHERE c.MixID = :MixID");

// Gives one crop as a text that can be compared. Both values are converted first, so a share read
// as a whole number and the same share read as a double give equal texts; a null share reads as 0.
QString cropText(const QVariant& crop, const QVariant& share) {
    return StoredRows::rowText({crop.toLongLong(), share.toDouble()});
}

/// The largest distance from 100 that still counts as 100, in tenths.
constexpr int tolerance = 5;

/// Whether a stored share can be typed as it is: a number from 0 to 100.
bool inRange(const QVariant& share) {
    // A null share passes, so a row without a percentage keeps its normal colours. The cell check
    // therefore has to test for null itself.
    return share.isNull() || (share.toDouble() >= 0.0 && share.toDouble() <= 100.0);
}

// Leaves the new row open, so that a caller can still set the percentage before it posts the row.
void appendCrop(DataSet& table, const QVariant& id, const QVariant& name) {
    table.append();
    table.setValue(cropId, id);
    table.setValue(cropName, name);
}

} // namespace

// The order in the body matters: fields and the aggregate are declared before FormCreate creates
// the tables, and the widgets and their signal connections exist before it fills them, so the
// total is already being followed while the rows are loaded.
TdgCropMix::TdgCropMix(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                       QWidget* parent)
    : QDialog(parent)
    , m_irrigation(irrigation)
    , m_messages(messages)
    , m_store(irrigation, scenarios)
    , m_dsCropList(&m_cdCropList)
    , m_dsCropMix(&m_cdCropMix) {
    m_cdCropList.addField(cropId, FieldType::Int64);
    m_cdCropList.addField(cropName, FieldType::Text, 60);
    m_cdCropMix.addField(cropId, FieldType::Int64);
    m_cdCropMix.addField(cropName, FieldType::Text, 60);
    m_cdCropMix.addField(cropPercentage, FieldType::Float);
    // The table keeps this sum itself; FormCloseQuery and totalText read it by name instead of
    // adding up the rows.
    m_cdCropMix.addAggregate(sumName, QStringLiteral("Sum(CropPercentage)"));
    buildLayout();
    FormCreate();
}

void TdgCropMix::setErrorReport(ErrorReport* report) {
    m_dbgCropList->setErrorReport(report);
    m_dbgCropMix->setErrorReport(report);
}

TdgCropMix::~TdgCropMix() {
    // The grids go before the tables they show.
    delete m_dbgCropList;
    // As child widgets the grids would otherwise be deleted by the base class destructor, which
    // runs after the member tables and data sources have been destroyed.
    delete m_dbgCropMix;
}

void TdgCropMix::buildLayout() {
    setObjectName(QStringLiteral("dgCropMix"));
    setWindowTitle(cropmixtexts::editorTitle);
    setFixedSize(644, 467);

    m_dbgCropList = new DbGrid(this);
    m_dbgCropList->setObjectName(QStringLiteral("dbgCropList"));
    m_dbgCropList->setAccessibleName(cropmixtexts::cropTypes);
    m_dbgCropList->setColumns({GridColumn{cropName, QString(), 200}});
    m_dbgCropList->setReadOnly(true);
    m_dbgCropList->setShowTitles(false);
    m_dbgCropList->setRowIndicator(false);
    m_dbgCropList->setRowSelect(true);
    // Several crops can be marked together; IncludeBtnClick moves them all in one go.
    m_dbgCropList->setMultiSelect(true);
    m_dbgCropList->horizontalHeader()->setStretchLastSection(true);
    m_dbgCropList->setDataSource(&m_dsCropList);

    GridColumn crop{cropName, cropmixtexts::cropColumn, 220, true};
    crop.readOnly = true;
    GridColumn percentage{cropPercentage, cropmixtexts::percentageColumn, 100, true};
    percentage.required = true;
    m_dbgCropMix = new DbGrid(this);
    m_dbgCropMix->setObjectName(QStringLiteral("dbgCropMix"));
    m_dbgCropMix->setAccessibleName(cropmixtexts::alternativeCropMix);
    m_dbgCropMix->setColumns({crop, percentage});
    // Rows come and go through the two buttons only. A row inserted or deleted in the grid would
    // bypass the crop list, leaving a crop in both lists or in neither.
    m_dbgCropMix->setAllowInsert(false);
    m_dbgCropMix->setAllowDelete(false);
    m_dbgCropMix->setMessages(&m_messages);
    m_dbgCropMix->setDataSource(&m_dsCropMix);
    // A share is a number from 0 to 100, refused at its cell otherwise. A
    // stored one outside that range opens as it is, marked for correction.
    m_dbgCropMix->setCellCheck([this](const QModelIndex& cell, const QString& text) {
        // An empty string means the text is accepted. Only the percentage column is judged.
        if (m_dbgCropMix->dataSetModel()->fieldOf(cell.column()) !=
            m_cdCropMix.fieldIndex(cropPercentage))
            return QString();
        // A text that cannot be converted lands in the empty catch and gets the same refusal as a
        // number out of range. For example 100 is accepted, while 100.5 and a null value are
        // refused.
        try {
            const QVariant share =
                fieldValueFromText(text, FieldType::Float, cropPercentage, QString());
            if (!share.isNull() && inRange(share))
                return QString();
        } catch (const Error&) {
        }
        return cropmixtexts::notAPercentage(text);
    });
    m_dbgCropMix->setRowColours([this](int row) -> RowColours {
        const QVariant share = m_cdCropMix.valueAt(row, m_cdCropMix.fieldIndex(cropPercentage));
        if (inRange(share))
            return {};
        return {QColor(0x80, 0x00, 0x00), QToolTip::palette().color(QPalette::ToolTipBase)};
    });

    m_btnInclude = new QPushButton(cropmixtexts::include, this);
    m_btnInclude->setObjectName(QStringLiteral("IncludeBtn"));
    m_btnExclude = new QPushButton(cropmixtexts::exclude, this);
    m_btnExclude->setObjectName(QStringLiteral("ExcludeBtn"));
    for (QPushButton* button : {m_btnInclude, m_btnExclude}) {
        button->setFixedWidth(36);
        // In a dialog, an auto-default button that has the focus takes over the Enter key;
        // switching this off keeps Enter with OK.
        button->setAutoDefault(false);
    }
    connect(m_btnInclude, &QPushButton::clicked, this, &TdgCropMix::IncludeBtnClick);
    connect(m_btnExclude, &QPushButton::clicked, this, &TdgCropMix::ExcludeBtnClick);

    m_edTotal = new QLineEdit(this);
    m_edTotal->setObjectName(QStringLiteral("edTotal"));
    m_edTotal->setAccessibleName(cropmixtexts::totalPercentage);
    m_edTotal->setReadOnly(true);
    m_edTotal->setFocusPolicy(Qt::NoFocus);
    m_edTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edTotal->setFixedWidth(90);
    QPalette greyed = m_edTotal->palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    m_edTotal->setPalette(greyed);

    m_btnOK = new QPushButton(cropmixtexts::ok, this);
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(cropmixtexts::cancel, this);
    m_btnCancel->setAutoDefault(false);
    // A click on Cancel leaves a refused text in its cell unjudged: the
    // dialog closes at once (Tab still reaches the button).
    m_btnCancel->setFocusPolicy(Qt::TabFocus);
    connect(m_btnOK, &QPushButton::clicked, this, &TdgCropMix::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &TdgCropMix::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(cropmixtexts::cropTypesLabel, this));
    left->addWidget(m_dbgCropList, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_btnInclude);
    middle->addWidget(m_btnExclude);
    middle->addStretch(1);

    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(cropmixtexts::totalPercentageLabel, this));
    total->addWidget(m_edTotal);

    // Stays hidden until showStoredBeside has a mix of the user's to put in it.
    m_lbYourMix = new QLabel(this);
    m_lbYourMix->setObjectName(QStringLiteral("lbYourMix"));
    m_lbYourMix->setWordWrap(true);
    m_lbYourMix->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(cropmixtexts::alternativeCropMixLabel, this));
    right->addWidget(m_dbgCropMix, 1);
    right->addLayout(total);
    right->addWidget(m_lbYourMix);

    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 0);
    // 220 and 100 repeat the widths given to the two columns above, so they have to change
    // together; 24 is extra room. With a row header 20 wide the grid becomes 364 wide.
    m_dbgCropMix->setFixedWidth(220 + 100 + m_dbgCropMix->verticalHeader()->width() + 24);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(lists, 1);
    whole->addLayout(buttons);

    // The total follows every committed cell and every include or exclude.
    connect(&m_cdCropMix, &DataSet::rowsChanged, this, &TdgCropMix::showTotal);
    connect(&m_cdCropMix, &DataSet::fieldChanged, this, &TdgCropMix::showTotal);
    connect(&m_cdCropMix, &DataSet::stateChanged, this, &TdgCropMix::showTotal);
    connect(&m_cdCropMix, &DataSet::activeChanged, this, &TdgCropMix::showTotal);
}

// Fills the mix before the crop list, because a crop type enters the list only when it is not
// found in the mix. The crops come from the detail rows the page holds at this moment, so the
// intended mix must already be the current one when the dialog is constructed.
void TdgCropMix::FormCreate() {
    m_mixDeviation = 0;
    m_cdCropList.createDataSet();
    m_cdCropMix.createDataSet();

    // The crops of the current mix, read without moving the page's grids.
    const TableView& details = m_irrigation.tblMixDetails();
    if (details.isActive()) {
        const int id = details.fieldIndex(cropId);
        const int name = details.fieldIndex(cropName);
        const int share = details.fieldIndex(cropPercentage);
        for (int row = 0; row < details.recordCount(); ++row) {
            appendCrop(m_cdCropMix, details.valueAt(row, id), details.valueAt(row, name));
            m_cdCropMix.setValue(cropPercentage, details.valueAt(row, share));
            m_cdCropMix.post();
            // Kept in the form storedCrops returns, so that the two lists can be compared directly
            // later.
            m_openedCrops.append(cropText(details.valueAt(row, id), details.valueAt(row, share)));
        }
    }
    // Sorted, so that a different row order alone does not look like a change by someone else.
    m_openedCrops.sort();
    // The rows just appended would otherwise count as edits. A change count of 0 is how
    // settleCropsStoredElsewhere and SaveMix recognise a mix the user has not touched.
    m_cdCropMix.clearChangeLog();
    m_cdCropMix.first();

    const TableView& cropTypes = m_irrigation.tblCropTypes();
    if (cropTypes.isActive()) {
        const int id = cropTypes.fieldIndex(cropId);
        const int name = cropTypes.fieldIndex(cropName);
        for (int row = 0; row < cropTypes.recordCount(); ++row) {
            const QVariant crop = cropTypes.valueAt(row, id);
            // A valid result means that the crop is already in the mix.
            if (m_cdCropMix.lookup(cropId, {crop}, cropId).isValid())
                continue;
            appendCrop(m_cdCropList, crop, cropTypes.valueAt(row, name));
            m_cdCropList.post();
        }
    }
    // From here on the list is ordered by name, also for crops that ExcludeBtnClick puts back.
    m_cdCropList.setIndexFieldNames(cropName);
    m_cdCropList.first();
    showTotal();
}

// Works in two passes: the selected ids and names are copied out, then each crop is appended to
// the mix and removed from the list. The second pass finds the row by CropID, because the row
// numbers of the selection no longer fit after the first removal.
void TdgCropMix::IncludeBtnClick() {
    const QList<int> rows = m_dbgCropList->selectedRows();
    if (rows.isEmpty())
        return;
    // Taken first: deleting rows renumbers the ones after them.
    const int id = m_cdCropList.fieldIndex(cropId);
    const int name = m_cdCropList.fieldIndex(cropName);
    QList<std::pair<QVariant, QVariant>> crops;
    for (int row : rows)
        crops.append({m_cdCropList.valueAt(row, id), m_cdCropList.valueAt(row, name)});
    for (const auto& [crop, text] : std::as_const(crops)) {
        appendCrop(m_cdCropMix, crop, text);
        m_cdCropMix.setValue(cropPercentage, 0.0);
        m_cdCropMix.post();
        if (m_cdCropList.locate(cropId, {crop}))
            m_cdCropList.remove();
    }
    // Drops the old selection, which would now point at other crops, and selects the first
    // remaining row, so that the button can be pressed again at once.
    m_dbgCropList->clearSelection();
    m_cdCropList.first();
    if (!m_cdCropList.isEmpty())
        m_dbgCropList->selectRow(0);
}

// The id and name are read before anything changes, as the row they come from is removed at the
// end. Cancelling first throws away a percentage still being typed, so it is not posted on the way
// out.
void TdgCropMix::ExcludeBtnClick() {
    if (m_cdCropMix.isEmpty())
        return;
    const QVariant crop = m_cdCropMix.value(cropId);
    const QVariant text = m_cdCropMix.value(cropName);
    m_cdCropMix.cancel(); // its percentage goes with it
    appendCrop(m_cdCropList, crop, text);
    m_cdCropList.post(); // takes its place by name
    m_cdCropMix.remove();
}

// Each step depends on the one before: the open cell must be stored for the total to include it,
// and the database is compared only once the user has accepted the total. If a step fails, the
// dialog stays open.
void TdgCropMix::accept() {
    if (!m_dbgCropMix->storePendingEdit())
        return; // the cell holds a text that was refused: the user corrects it
    if (FormCloseQuery() && settleCropsStoredElsewhere())
        QDialog::accept();
}

// Reads the database through the connection, not the page's table, whose rows may be older. The
// sort is by text, so crop 10 comes before crop 2; that does no harm, because the remembered list
// is sorted the same way.
QStringList TdgCropMix::storedCrops() const {
    const StoredRows stored =
        StoredRows::read(m_irrigation.connection(), storedCropsSql, {{mixIdName, m_mixId}});
    QStringList crops;
    for (const QVariantList& values : stored.values())
        crops.append(cropText(values.value(0), values.value(1)));
    crops.sort();
    return crops;
}

// MAX returns one row holding null when no scenario uses the mix, so the test for a valid date,
// not the one for an empty result, catches that case and gives an empty text.
QString TdgCropMix::lastStoredText() const {
    Connection& connection = m_irrigation.connection();
    Statement query(connection, lastSavedSql);
    query.bind(mixIdName, m_mixId);
    const RowSet rows = query.open();
    const QDateTime when = rows.isEmpty() ? QDateTime() : rows.value(0, 0).toDateTime();
    if (!when.isValid())
        return {};
    return datatexts::storedWhen(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                 UserAccounts(connection).loggedInAt(when, Session.User.LoginID));
}

// Returns true when OK may go on: nothing was edited, the stored crops are still those remembered,
// or the user chose to save over them. It returns false after the stored crops have been loaded
// into the dialog.
bool TdgCropMix::settleCropsStoredElsewhere() {
    if (m_cdCropMix.changeCount() == 0)
        return true; // nothing of the user's is written
    const QStringList now = storedCrops();
    if (now == m_openedCrops)
        return true;
    TableView& mixes = m_irrigation.tblMixes();
    const QString name =
        mixes.lookup(mixIdName, {m_mixId}, QStringLiteral("Description")).toString();
    const bool saveOver =
        m_messages.question(cropmixtexts::changedElsewhere(name, lastStoredText()));
    // The crops the user has just been told about become the new basis for comparison. Without
    // this SaveMix would refuse the save the user agreed to; if the crops change once more after
    // this reading, SaveMix still notices.
    m_openedCrops = now;
    if (saveOver)
        return true;
    showStoredBeside();
    m_messages.information(cropmixtexts::reloadedBeside);
    return false;
}

// The user's crops are written into the label first, because the tables that hold them are emptied
// right after.
void TdgCropMix::showStoredBeside() {
    QStringList own;
    for (m_cdCropMix.first(); !m_cdCropMix.eof(); m_cdCropMix.next())
        own.append(m_cdCropMix.value(cropName).toString() + QLatin1Char(' ') +
                   formatDisplay(m_cdCropMix.value(cropPercentage), totalPattern));
    m_lbYourMix->setText(cropmixtexts::yourMix(own.join(QStringLiteral(", "))));
    m_lbYourMix->show();

    // The mix as stored now, every other crop type in the list.
    const StoredRows stored =
        StoredRows::read(m_irrigation.connection(), storedCropsSql, {{mixIdName, m_mixId}});
    TableView& cropTypes = m_irrigation.tblCropTypes();
    m_cdCropMix.emptyTable();
    m_cdCropList.emptyTable();
    for (const QVariantList& values : stored.values()) {
        // The query returns only ids and percentages, so the name is looked up among the crop
        // types.
        appendCrop(m_cdCropMix, values.value(0),
                   cropTypes.lookup(cropId, {values.value(0)}, cropName));
        m_cdCropMix.setValue(cropPercentage, values.value(1));
        m_cdCropMix.post();
    }
    // The reloaded crops count as unchanged. Pressing OK now without further editing writes
    // nothing.
    m_cdCropMix.clearChangeLog();
    m_cdCropMix.first();
    const int id = cropTypes.fieldIndex(cropId);
    const int name = cropTypes.fieldIndex(cropName);
    for (int row = 0; row < cropTypes.recordCount(); ++row) {
        const QVariant crop = cropTypes.valueAt(row, id);
        if (m_cdCropMix.lookup(cropId, {crop}, cropId).isValid())
            continue;
        appendCrop(m_cdCropList, crop, cropTypes.valueAt(row, name));
        m_cdCropList.post();
    }
    m_cdCropList.first();
    showTotal();
}

// With no crops the deviation keeps its earlier value; SaveMix does not read it for an empty mix.
bool TdgCropMix::FormCloseQuery() {
    if (m_cdCropMix.isEmpty()) {
        m_messages.notice(cropmixtexts::noCrops);
        return true;
    }
    const QVariant total = m_cdCropMix.aggregateValue(sumName);
    if (!total.isValid()) {
        // Without a valid sum the total is treated as 0: 1000 tenths are 100 percent away from
        // 100.
        m_mixDeviation = 1000;
    } else {
        // The fraction of a tenth is cut off, not rounded. A total of 99.45 gives about 5.5, cut
        // to 5, and passes; 99.25 gives 7 and leads to the question, as does 100.75, because the
        // sign is dropped.
        const double tenths = std::abs(std::trunc(10.0 * (100.0 - total.toDouble())));
        // Capped before the conversion, since turning a double too large for an int into one is
        // undefined in C++.
        m_mixDeviation = int(std::min(tenths, double(INT_MAX)));
    }
    if (m_mixDeviation > tolerance)
        return m_messages.confirmOkCancel(cropmixtexts::totalOff);
    return true;
}

// Expects FormCloseQuery to have run on the present rows, since the deviation it left decides
// whether the mix counts as defined.
void TdgCropMix::SaveMix() {
    if (m_cdCropMix.changeCount() == 0)
        return;
    m_cdCropMix.clearChangeLog();

    TableView& mixes = m_irrigation.tblMixes();
    // This also makes the mix the current row, which the description in the error text and the
    // later edit calls refer to.
    if (!mixes.locate(mixIdName, {m_mixId})) {
        // Nothing to write: the mix is gone (or never was).
        m_messages.notice(cropmixtexts::unableToUpdate);
        return;
    }
    // The comparison and the writing share one transaction, and an Error thrown inside abandons
    // the save as a whole.
    m_store.runInTransaction([this, &mixes] {
        // Another planner's crops are never overwritten unseen.
        if (storedCrops() != m_openedCrops)
            throw Error(cropmixtexts::changedDuringSave(
                mixes.field(QStringLiteral("Description")).asString(), lastStoredText()));
        // The page's rows of the mix may be older than what is stored (the
        // user chose to save over another planner's crops): read them again
        // so that they are the rows replaced.
        m_store.rereadMixes();
        // Reading again replaces the rows, so the mix has to be found and made current once more;
        // it may also have been deleted in the meantime.
        if (!mixes.locate(mixIdName, {m_mixId}))
            throw Error(cropmixtexts::unableToUpdate);
        if (m_cdCropMix.isEmpty()) {
            // The stored crops stay, and no scenario changes.
            mixes.edit();
            mixes.setValue(QStringLiteral("MixOK"), false);
            mixes.setValue(QStringLiteral("Comment"), cropmixtexts::commentNoCrops.text());
            mixes.post();
            return;
        }
        // Rows are read by number, which leaves the current row of the mix table where it is.
        QList<MixCrop> crops;
        const int id = m_cdCropMix.fieldIndex(cropId);
        const int share = m_cdCropMix.fieldIndex(cropPercentage);
        for (int row = 0; row < m_cdCropMix.recordCount(); ++row)
            crops.append({m_cdCropMix.valueAt(row, id), m_cdCropMix.valueAt(row, share)});
        // The returned count, not the number of rows passed in, decides below: with 0 the mix is
        // marked as not defined even if its total was right.
        const int count = m_store.replaceCurrentMixCrops(crops);

        // With a deviation of 7 and two crops written, MixOK becomes false and the comment says
        // that the total is off; with 5 or less it becomes true.
        const bool withinTolerance = m_mixDeviation <= tolerance;
        mixes.edit();
        mixes.setValue(QStringLiteral("MixOK"), withinTolerance && count > 0);
        mixes.setValue(QStringLiteral("Comment"),
                       (count == 0        ? cropmixtexts::commentNoCrops
                        : withinTolerance ? cropmixtexts::commentOk
                                          : cropmixtexts::commentTotalOff)
                           .text());
        mixes.post();
        // Belongs in the same transaction as the crops: lastStoredText takes the time of the last
        // save from the scenarios marked here.
        m_store.markScenariosUsingMix(m_mixId);
    });
}

QString TdgCropMix::totalText() const {
    return formatDisplay(m_cdCropMix.aggregateValue(sumName), totalPattern);
}

// Takes the sum afresh from the table on each call, so it does not matter which signal called it
// or how often. The field pointer is null until buildLayout has created the field.
void TdgCropMix::showTotal() {
    if (m_edTotal)
        m_edTotal->setText(totalText());
}

} // namespace fl
