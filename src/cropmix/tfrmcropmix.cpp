/*
 * Shows the list of crop mixes beside the crops of the current one and opens the editor for them.
 * Each grid shares its data source with a navigator, so both act on the same current row. Crops
 * are not changed on the page itself: actEditMixExecute makes sure there is a named, posted mix,
 * hands its id to a TdgCropMix and has the result saved when the editor reports OK. Editing and
 * deleting both catch exceptions and pass them to the error report, and the whole page is disabled
 * while scenarios are being calculated.
 */
#include "cropmix/tfrmcropmix.h"

#include "core/errorreport.h"
#include "cropmix/cropmixtexts.h"
#include "cropmix/tdgcropmix.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace fl {

namespace {

const QString descriptionName = QStringLiteral("Description");
const QString mixIdName = QStringLiteral("MixID");
const QString mixOkName = QStringLiteral("MixOK");
const QColor maroon(0x80, 0x00, 0x00);

// The default way to show the editor. Cancel, Escape and the close box all give false, so nothing
// is saved.
bool showModally(TdgCropMix& editor) {
    return editor.exec() == QDialog::Accepted;
}

} // namespace

TfrmCropMix::TfrmCropMix(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                         ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_messages(messages)
    , m_errorReport(errorReport)
    , m_store(irrigation, scenarios)
    , m_showEditor(showModally) {
    buildLayout();
    // A run changes nothing here, and nothing here may change its data.
    connect(&m_scenarios, &TdmScenarios::calculatingChanged, this,
            [this](bool calculating) { setEnabled(!calculating); });
}

TfrmCropMix::~TfrmCropMix() = default;

void TfrmCropMix::buildLayout() {
    using Button = DbNavigator::Button;

    // Only the description can be typed here; the other two columns are read-only and get their
    // values when the editor's SaveMix runs.
    GridColumn description{descriptionName, cropmixtexts::descriptionColumn, 300};
    GridColumn defined{mixOkName, cropmixtexts::mixDefinedColumn, 70, true, true};
    GridColumn comment{QStringLiteral("Comment"), cropmixtexts::commentColumn, 130, true, true};
    m_dbgMixList = new DbGrid(this);
    m_dbgMixList->setObjectName(QStringLiteral("dbgMixList"));
    m_dbgMixList->setAccessibleName(cropmixtexts::mixListName);
    m_dbgMixList->setColumns({description, defined, comment});
    m_dbgMixList->setMessages(&m_messages);
    m_dbgMixList->setErrorReport(&m_errorReport);
    m_dbgMixList->setRowColours([this](int row) { return dbgMixListDrawColumnCell(row); });
    // Deleting from the grid and from the navigator both lead to deleteMix, so the store does the
    // work and errors are reported the same way whichever is used.
    m_dbgMixList->setDeleteAction([this] { deleteMix(); });
    m_dbgMixList->setDataSource(&m_irrigation.dsMixes());
    // Wide enough for its three columns beside the row indicator.
    m_dbgMixList->setMinimumWidth(300 + 70 + 130 + m_dbgMixList->verticalHeader()->width() + 4);

    m_dbnMixList = new DbNavigator(this);
    m_dbnMixList->setObjectName(QStringLiteral("dbnMixList"));
    m_dbnMixList->setButtons({Button::First, Button::Prior, Button::Next, Button::Last,
                              Button::Insert, Button::Delete, Button::Edit, Button::Post});
    m_dbnMixList->setMessages(&m_messages);
    m_dbnMixList->setDeleteAction([this] { deleteMix(); });
    m_dbnMixList->setErrorReport(&m_errorReport);
    m_dbnMixList->setDataSource(&m_irrigation.dsMixes());

    m_dbgMixDetails = new DbGrid(this);
    m_dbgMixDetails->setObjectName(QStringLiteral("dbgMixDetails"));
    m_dbgMixDetails->setAccessibleName(cropmixtexts::cropsOfTheMix);
    m_dbgMixDetails->setColumns(
        {GridColumn{QStringLiteral("CropName"), cropmixtexts::cropNameColumn, 170},
         GridColumn{QStringLiteral("CropPercentage"), cropmixtexts::percentageColumn}});
    // Read-only, and its navigator has no insert, delete or edit button: the crops shown here
    // change through the editor.
    m_dbgMixDetails->setReadOnly(true);
    m_dbgMixDetails->setErrorReport(&m_errorReport);
    m_dbgMixDetails->setRowSelect(true);
    m_dbgMixDetails->setDataSource(&m_irrigation.dsMixDetails());

    m_dbnMixDetails = new DbNavigator(this);
    m_dbnMixDetails->setObjectName(QStringLiteral("dbnMixDetails"));
    m_dbnMixDetails->setButtons({Button::First, Button::Prior, Button::Next, Button::Last});
    m_dbnMixDetails->setErrorReport(&m_errorReport);
    m_dbnMixDetails->setDataSource(&m_irrigation.dsMixDetails());

    // The button only triggers this action, so both run the same code; the action's text is also
    // the heading for reported errors.
    m_actEditMix = new QAction(cropmixtexts::editCropMix, this);
    m_actEditMix->setObjectName(QStringLiteral("actEditMix"));
    connect(m_actEditMix, &QAction::triggered, this, &TfrmCropMix::actEditMixExecute);
    m_btnEditMix = new QPushButton(m_actEditMix->text(), this);
    m_btnEditMix->setObjectName(QStringLiteral("btnEditMix"));
    connect(m_btnEditMix, &QPushButton::clicked, m_actEditMix, &QAction::trigger);

    auto* mixBox = new QGroupBox(cropmixtexts::mixList, this);
    auto* mixLayout = new QVBoxLayout(mixBox);
    mixLayout->addWidget(m_dbgMixList, 1);
    mixLayout->addWidget(m_dbnMixList);

    auto* detailBox = new QGroupBox(cropmixtexts::mixList, this);
    auto* detailLayout = new QVBoxLayout(detailBox);
    detailLayout->addWidget(m_dbgMixDetails, 1);
    detailLayout->addWidget(m_dbnMixDetails);

    auto* right = new QVBoxLayout;
    right->addWidget(detailBox, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_btnEditMix);
    right->addLayout(buttonRow);

    auto* page = new QHBoxLayout(this);
    page->addWidget(mixBox, 3);
    page->addLayout(right, 2);
}

// A mix that is not defined is drawn in maroon. A null MixOK reads as false and is coloured too,
// while a table without that field leaves the row in its normal colours.
RowColours TfrmCropMix::dbgMixListDrawColumnCell(int row) const {
    const DataSet& mixes = m_irrigation.tblMixes();
    const int field = mixes.fieldIndex(mixOkName);
    if (field < 0 || mixes.valueAt(row, field).toBool())
        return {};
    return {maroon, QToolTip::palette().color(QPalette::ToolTipBase)};
}

// An empty function brings back the modal default, so m_showEditor can be called without a test.
void TfrmCropMix::setShowEditor(std::function<bool(TdgCropMix&)> showEditor) {
    m_showEditor = showEditor ? std::move(showEditor) : showModally;
}

// The order matters. A refused text in the mix row ends the action before an editor exists. The
// editor copies the current mix's crops when it is constructed, and it needs the mix id before it
// is shown, because its check at OK reads the stored crops by that id.
void TfrmCropMix::actEditMixExecute() {
    try {
        TableView& mixes = m_irrigation.tblMixes();
        // What is being typed into the mix row belongs to it first.
        if (!m_dbgMixList->storePendingEdit())
            return;
        TdgCropMix editor(m_irrigation, m_scenarios, m_messages, this);
        editor.setErrorReport(&m_errorReport);
        // A mix without a description gets a default one, so that the row can be posted and has an
        // id to pass on.
        if (mixes.field(descriptionName).asString().isEmpty()) {
            mixes.edit(); // appends the first mix when there is none
            mixes.setValue(descriptionName, cropmixtexts::newMix.text());
            mixes.post();
        }
        // Also covers a row that already had a description but is still open; the id is read only
        // after this.
        mixes.post();
        editor.setMixID(mixes.field(mixIdName).asInt64());
        // SaveMix runs while the editor still exists, as the edited crops live in its tables.
        if (m_showEditor(editor))
            editor.SaveMix();
    } catch (const std::exception& error) {
        // Qt does not support exceptions leaving a slot, so errors from the editor and from saving
        // end here.
        m_errorReport.report(error, m_actEditMix->text());
    }
    // Repaints both grids after a save, a cancel or an error alike, so that row colours and crops
    // match the tables again.
    m_dbgMixList->viewport()->update();
    m_dbgMixDetails->viewport()->update();
}

// Called by the grid and the navigator in place of a plain row deletion; an error is reported here
// and does not reach them.
void TfrmCropMix::deleteMix() {
    try {
        m_store.deleteCurrentMix();
    } catch (const std::exception& error) {
        m_errorReport.report(error, cropmixtexts::deleteMix);
    }
}

} // namespace fl
