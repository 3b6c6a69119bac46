/*
 * Shows the scenarios as a tree beside the details of the current one and lets the user inherit,
 * edit, rename, delete and calculate them. Tree and detail controls hang on one data source, so
 * both follow the table's current row, and the handlers read that row instead of keeping a
 * selection. An action first returns if a calculation is running, then works inside the error
 * report's guard and stores any pending edit before reading or changing rows. Stored edits and
 * ticks also feed the live recalculation, whose run signals come back as status text and a table
 * refresh.
 */
#include "scenarios/tfrmscenarios.h"

#include "core/errorreport.h"
#include "core/messages.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"
#include "scenarios/delayedrename.h"
#include "scenarios/liveoptionstore.h"
#include "scenarios/scenarionamedelegate.h"
#include "scenarios/scenariotexts.h"
#include "scenarios/tdgscenarioedit.h"
#include "sharedwindows/images.h"
#include "widgets/db/dbcheckbox.h"
#include "widgets/db/dbdatetimetext.h"
#include "widgets/db/dbmemo.h"
#include "widgets/recordtree/dtcommon.h"
#include "widgets/recordtree/recordtreenode.h"
#include "widgets/recordtree/tdtadotree.h"
#include "widgets/recordtree/tdtnodeitem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace fl {

namespace {

// These column names serve both the tree's field binding and the handlers' row access, so the two
// cannot drift apart.
const QString scenarioId = QStringLiteral("ScenarioID");
const QString parentId = QStringLiteral("ParentID");
const QString scenarioName = QStringLiteral("ScenarioName");
const QString hasChildren = QStringLiteral("HasChildren");

// Used for the tree's default node height and for the name delegate; the two must agree, or editor
// and row would differ in height.
constexpr int nodeHeight = 26;

} // namespace

// The order matters: the tool buttons need the actions, the layout needs the tree, and
// bindControls needs every data-bound widget to exist. The signals are connected last, when all
// widgets their handlers touch have been created.
TfrmScenarios::TfrmScenarios(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                             ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_messages(messages)
    , m_errorReport(errorReport)
    , m_lifecycle(irrigation, scenarios) {
    setObjectName(QStringLiteral("frmScenarios"));
    buildActions();
    buildTree();

    auto* buttons = new QHBoxLayout;
    for (QAction* action : {m_actInherit, m_actEdit, m_actDelete, m_actCalc}) {
        auto* button = new QToolButton(this);
        // As the button's default action, the QAction supplies its text, icon and enabled state,
        // so later changes to the action need no code here.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(Images16().size());
        buttons->addWidget(button);
    }
    m_cbLive = new QCheckBox(scenariotexts::recalculateAfterEachChange, this);
    m_cbLive->setObjectName(QStringLiteral("cbLiveRecalc"));
    buttons->addWidget(m_cbLive);
    buttons->addStretch();
    m_lblLiveStatus = new QLabel(this);
    m_lblLiveStatus->setObjectName(QStringLiteral("lblLiveStatus"));
    m_lblLiveStatus->setAccessibleName(scenariotexts::liveStatus);
    m_lblLiveStatus->setWordWrap(true);
    m_lblLiveStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a live run starts; liveRunFinished then decides from the text whether it stays
    // visible.
    m_lblLiveStatus->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addWidget(buildDetails(), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_lblLiveStatus);
    layout->addLayout(body, 1);

    bindControls();

    connect(&m_scenarios, &TdmScenarios::calculatingChanged, this,
            [this](bool running) { calculationChanged(running); });
    LiveRecalculation& live = m_scenarios.live();
    connect(m_cbLive, &QCheckBox::toggled, this, [this](bool on) { liveOptionToggled(on); });
    connect(&live, &LiveRecalculation::runStarted, this, [this] {
        m_lblLiveStatus->setText(scenariotexts::liveRecalculating);
        m_lblLiveStatus->show();
    });
    connect(&live, &LiveRecalculation::runFinished, this,
            [this](const LiveRunOutcome& outcome) { liveRunFinished(outcome); });
    // After the box's own handler, which put the tick into the row.
    connect(m_calcResults, &QCheckBox::clicked, this, [this] { calcResultsTicked(); });
    // A group box gets no signal of its own when one of its children loses the focus, so the page
    // watches the focus of the whole application and filters in focusChanged.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

TfrmScenarios::~TfrmScenarios() {
    // Child widgets are destroyed in the QWidget destructor, after this class's members are gone,
    // and that can still move the focus. Without this early disconnect focusChanged could then run
    // on a half-destroyed page; QObject itself would drop the connection too late.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- building

void TfrmScenarios::buildActions() {
    // Builds one action owned by the page and connects it to a member function, dropping the
    // checked flag that triggered passes.
    auto make = [this](const QString& name, const QString& text, ImageIndex image,
                       void (TfrmScenarios::*handler)()) {
        auto* action = new QAction(Images16().icon(image), text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        addAction(action);
        return action;
    };
    m_actInherit = make(QStringLiteral("actInheritScenario"), scenariotexts::inheritScenario,
                        ImageIndex::InheritScenario, &TfrmScenarios::actInheritScenarioExecute);
    m_actEdit = make(QStringLiteral("actEditScenario"), scenariotexts::editScenario,
                     ImageIndex::EditScenario, &TfrmScenarios::actEditScenarioExecute);
    m_actDelete = make(QStringLiteral("actDeleteScenario"), scenariotexts::deleteScenario,
                       ImageIndex::DeleteScenario, &TfrmScenarios::actDeleteScenarioExecute);
    m_actCalc = make(QStringLiteral("actCalcSenarios"), scenariotexts::calculateScenarios,
                     ImageIndex::CalculateScenarios, &TfrmScenarios::actCalcSenariosExecute);
}

void TfrmScenarios::buildTree() {
    m_tree = new TDTADOTree(m_messages, this);
    m_tree->setObjectName(QStringLiteral("tvScenarios"));
    m_tree->setAccessibleName(scenariotexts::scenarios);
    TDTDBTreeFields& fields = m_tree->DBTreeFields();
    fields.setKeyFieldName(scenarioId);
    fields.setParentFieldName(parentId);
    fields.setListFieldName(scenarioName);
    fields.setHasChildrenFieldName(hasChildren);
    // Rows whose ParentID is 0 form the top level. The value is text, like the keys that
    // renameNode compares.
    fields.setParentOfRootValue(QStringLiteral("0"));
    m_tree->setUseFilter(true);
    m_tree->setErrorReport(&m_errorReport);

    // One scenario picture for every node, another for the selected one.
    const ImageList& images = Images16();
    // The position in this list is the index used below: 0 is the ScenarioLeaf picture, 1 the
    // ScenarioWithChildren picture.
    m_tree->setImages(
        {images.icon(ImageIndex::ScenarioLeaf), images.icon(ImageIndex::ScenarioWithChildren)});
    TDTDBTreeImages& nodeImages = m_tree->DBTreeImages();
    // Both unselected states get picture 0 and both selected states picture 1. The picture
    // therefore tells whether a node is selected, not whether it has children.
    nodeImages.setHasChildrenImageIndex(0);
    nodeImages.setNoChildrenImageIndex(0);
    nodeImages.setHasChildrenSelectedIndex(1);
    nodeImages.setNoChildrenSelectedIndex(1);
    m_tree->setIconSize(images.size());

    // Branch lines between the nodes and at the root: the classic style draws
    // them (the desktop's own style may draw expand buttons only).
    if (QStyle* lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so the style is given to the tree, which deletes it
        // along with itself. If the factory knows no such style, the tree keeps the one it has.
        lines->setParent(m_tree);
        m_tree->setStyle(lines);
    }
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    m_tree->setExpandsOnDoubleClick(true);
    m_tree->setAutoExpand(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setDefaultNodeHeight(nodeHeight);
    // Renaming starts after a pause on a click on the selected node's text
    // (DelayedRename), or with the edit key; never at once.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_rename = new DelayedRename(*m_tree);
    m_tree->setOnNewText([this](TDTDBTreeView& tree, RecordTreeNode* node, int,
                                const QString& text) { renameNode(tree, node, text); });
}

QWidget* TfrmScenarios::buildDetails() {
    m_details = new QGroupBox(scenariotexts::scenarioDetails, this);
    m_details->setObjectName(QStringLiteral("GroupBox3"));
    m_description = new DbMemo(m_details);
    m_description->setObjectName(QStringLiteral("dbmDescription"));
    m_lastChanged = new DbDateTimeText(m_details);
    m_lastChanged->setObjectName(QStringLiteral("dbeLastChanged"));
    m_lastCalculated = new DbDateTimeText(m_details);
    m_lastCalculated->setObjectName(QStringLiteral("dbeLastCalculated"));
    // The two check boxes carry no text of their own; their captions are labels in the first grid
    // column, in line with the other rows.
    m_calcResults = new DbCheckBox({}, m_details);
    m_calcResults->setObjectName(QStringLiteral("dbcbCalcResults"));
    m_showResults = new DbCheckBox({}, m_details);
    m_showResults->setObjectName(QStringLiteral("dbcbShowResults"));
    m_description->setErrorReport(&m_errorReport);
    m_lastChanged->setErrorReport(&m_errorReport);
    m_lastCalculated->setErrorReport(&m_errorReport);
    m_calcResults->setErrorReport(&m_errorReport);
    m_showResults->setErrorReport(&m_errorReport);

    auto* grid = new QGridLayout(m_details);
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, m_details);
        // The buddy link lets a shortcut letter in the caption move the focus to the field beside
        // it.
        caption->setBuddy(buddy);
        return caption;
    };
    grid->addWidget(label(scenariotexts::descriptionLabel, m_description), 0, 0,
                    Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_description, 0, 1);
    grid->addWidget(label(scenariotexts::lastChangedLabel, m_lastChanged), 1, 0);
    grid->addWidget(m_lastChanged, 1, 1);
    grid->addWidget(label(scenariotexts::lastCalculatedLabel, m_lastCalculated), 2, 0);
    grid->addWidget(m_lastCalculated, 2, 1);
    grid->addWidget(label(scenariotexts::includeInCalculations, m_calcResults), 3, 0);
    grid->addWidget(m_calcResults, 3, 1);
    grid->addWidget(label(scenariotexts::showResults, m_showResults), 4, 0);
    grid->addWidget(m_showResults, 4, 1);
    // The description row takes all spare height and the field column all spare width.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return m_details;
}

void TfrmScenarios::bindControls() {
    DataSource* source = &m_irrigation.dsScenarios();
    m_description->setDataSource(source);
    m_description->setFieldName(QStringLiteral("Description"));
    m_lastChanged->setDataSource(source);
    m_lastChanged->setFieldName(QStringLiteral("LastChanged"));
    m_lastCalculated->setDataSource(source);
    m_lastCalculated->setFieldName(QStringLiteral("LastCalculated"));
    m_calcResults->setDataSource(source);
    m_calcResults->setFieldName(QStringLiteral("CalcResults"));
    m_showResults->setDataSource(source);
    m_showResults->setFieldName(QStringLiteral("ShowResults"));

    // The in-place editor stops at the length the name column takes.
    int nameLength = 0;
    if (const DataSet& table = m_irrigation.tblScenarios(); table.isActive())
        if (const int field = table.fieldIndex(scenarioName); field >= 0)
            nameLength = table.fieldDef(field).size;
    QAbstractItemDelegate* old = m_tree->itemDelegate();
    // The new delegate is installed before the old one is released, so the tree never points to a
    // deleted one. A view does not own its delegate, hence the check that the old one is the
    // tree's child before it is deleted.
    m_tree->setItemDelegate(new ScenarioNameDelegate(nodeHeight, nameLength, m_tree));
    if (old && old->parent() == m_tree)
        old->deleteLater();

    // Attached last, when fields, images and delegate are set, so the tree is fully configured by
    // the time it gets its rows.
    m_errorReport.guard(scenariotexts::pageContext,
                        [this] { m_tree->SetDataSource(&m_irrigation.dsScenarios()); });
}

// ---------------------------------------------------------------- helpers

bool TfrmScenarios::calculating() const {
    return m_scenarios.isCalculating();
}

// Brings everything typed on the page into the stored row: first an open name editor, then a row
// still in edit state, such as a changed description. With neither it does nothing. Posting can
// fail, so the callers here run it inside the error report's guard.
void TfrmScenarios::storePendingEdit() {
    // A name still in the tree's in-place editor is stored first.
    if (QWidget* editor = m_tree->indexWidget(m_tree->currentIndex())) {
        QAbstractItemDelegate* delegate = m_tree->itemDelegate();
        // Commit must come before close: closing the editor without a commit would discard the
        // typed name.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    TableView& table = m_irrigation.tblScenarios();
    if (table.isActive() && table.isEditing())
        table.post();
}

// Common start of editing and deleting. Pending input is stored first, so the caller reads the row
// as stored. With an empty table the user is told so and the result is null, on which the caller
// must stop.
TableView* TfrmScenarios::currentScenario() {
    storePendingEdit();
    TableView& table = m_irrigation.tblScenarios();
    if (table.isEmpty()) {
        m_messages.information(scenariotexts::noScenario);
        return nullptr;
    }
    return &table;
}

// A scenario is locked if others inherit from it or if it is a base scenario. Editing and deleting
// test the same two conditions on the row they hold, so a change to the rule must be made in all
// three places. A current row is expected.
bool TfrmScenarios::IsScenarioLocked() const {
    TableView& table = m_irrigation.tblScenarios();
    return table.field(hasChildren).asBoolean() ||
           ScenarioLifecycle::isBaseParent(table.value(parentId));
}

void TfrmScenarios::UpdateHasChildren(int parentKey) {
    m_lifecycle.UpdateHasChildren(parentKey);
}

// ---------------------------------------------------------------- the actions

void TfrmScenarios::actInheritScenarioExecute() {
    if (calculating())
        return;
    m_errorReport.guard(m_actInherit->text(), [this] {
        storePendingEdit();
        TableView& table = m_irrigation.tblScenarios();
        // An empty table has no scenario to inherit from, so the question offers to create the
        // base scenario instead. Otherwise it names the current row, which is why pending edits
        // are stored first: a name just typed then appears in it.
        const QString question =
            table.isEmpty() ? QString(scenariotexts::createBase)
                            : scenariotexts::inheritFrom(table.field(scenarioName).asString());
        if (!m_messages.confirmYesNo(question))
            return;
        m_lifecycle.Inherit();
    });
}

// Opens the editor for the current scenario even if it is locked, but then read-only and after a
// message giving the reason. A base scenario that also has children gets the base message, since
// that test comes first.
void TfrmScenarios::actEditScenarioExecute() {
    if (calculating())
        return;
    m_errorReport.guard(m_actEdit->text(), [this] {
        TableView* current = currentScenario();
        if (!current)
            return;
        TableView& table = *current;
        const QVariant parent = table.value(parentId);
        const bool editable =
            !table.field(hasChildren).asBoolean() && !ScenarioLifecycle::isBaseParent(parent);
        TdgScenarioEdit dialog(m_irrigation, m_messages, window());
        dialog.setErrorReport(&m_errorReport);
        if (!editable)
            InformationBox(m_messages, ScenarioLifecycle::isBaseParent(parent)
                                           ? scenariotexts::baseCannotEdit.text()
                                           : scenariotexts::inheritedCannotEdit.text());
        dialog.setScenarioID(table.value(scenarioId).toInt());
        dialog.setScenarioName(table.field(scenarioName).asString());
        dialog.setEditable(editable);
        if (m_editorRunner)
            m_editorRunner(dialog);
        // With a runner set, exec is not called: the runner has already worked the dialog, and its
        // result code decides. Without one, the dialog runs modally here.
        const bool ok = m_editorRunner ? dialog.result() == QDialog::Accepted
                                       : dialog.exec() == QDialog::Accepted;
        if (ok && editable) {
            // Waiting first keeps a live run from calculating while the lists are being replaced.
            // If SaveChanges throws, changeStored is skipped and no recalculation is requested for
            // changes that were rolled back.
            m_scenarios.live().waitUntilIdle();
            dialog.SaveChanges();
            m_scenarios.live().changeStored();
        }
    });
}

// An empty function brings back the modal exec.
void TfrmScenarios::setEditorRunner(std::function<void(TdgScenarioEdit&)> runner) {
    m_editorRunner = std::move(runner);
}

void TfrmScenarios::actDeleteScenarioExecute() {
    if (calculating())
        return;
    m_errorReport.guard(m_actDelete->text(), [this] {
        TableView* current = currentScenario();
        if (!current)
            return;
        TableView& table = *current;
        const QVariant parent = table.value(parentId);
        // Unlike editing, which falls back to a read-only view, a locked scenario ends here: the
        // user gets the reason and no question.
        if (table.field(hasChildren).asBoolean() || ScenarioLifecycle::isBaseParent(parent)) {
            InformationBox(m_messages, ScenarioLifecycle::isBaseParent(parent)
                                           ? scenariotexts::baseCannotDelete.text()
                                           : scenariotexts::inheritedCannotDelete.text());
            return;
        }
        if (!m_messages.confirmYesNo(
                scenariotexts::deleteScenarioQuestion(table.field(scenarioName).asString())))
            return;
        m_lifecycle.Delete();
    });
}

void TfrmScenarios::actCalcSenariosExecute() {
    if (calculating())
        return;
    m_errorReport.guard(m_actCalc->text(), [this] {
        // A typed description joins neither the run's transaction nor its
        // rollback: it is stored first.
        storePendingEdit();
        // Lets a live run finish before the full calculation starts, so the two do not overlap.
        m_scenarios.live().waitUntilIdle();
        m_scenarios.CalculateScenarios();
    });
}

// Called when the focus leaves the details. Disabling the details for a run can itself move the
// focus out of them; the check then keeps a row from being posted in mid-run.
void TfrmScenarios::GroupBox3Exit() {
    if (calculating())
        return;
    m_errorReport.guard(scenariotexts::pageContext, [this] { storePendingEdit(); });
}

// ---------------------------------------------------------------- reactions

void TfrmScenarios::renameNode(TDTDBTreeView&, RecordTreeNode* node, const QString& text) {
    if (calculating() || !node || !node->data())
        return;
    TableView& table = m_irrigation.tblScenarios();
    m_errorReport.guard(scenariotexts::pageContext, [&] {
        if (!table.isActive())
            return;
        // The text names the edited node's row: make sure that row is current.
        if (table.value(scenarioId).toString() != node->data()->key &&
            !table.locate(scenarioId, {node->data()->key}))
            return;
        table.edit();
        table.setValue(scenarioName, text);
        try {
            table.post();
        } catch (...) {
            // A refused name must not leave the row in edit state, or the next storePendingEdit
            // would try to post it again. The error is thrown on so that the guard sees it.
            table.cancel();
            throw;
        }
    });
}

// Locks tree and details for the length of a run. At its end they are enabled before the table is
// read again, so a failing refresh cannot leave the page disabled.
void TfrmScenarios::calculationChanged(bool running) {
    m_tree->setEnabled(!running);
    m_details->setEnabled(!running);
    if (running)
        return;
    // The run wrote IsCalculated and LastCalculated through its own query.
    m_errorReport.guard(scenariotexts::pageContext, [this] {
        TableView& table = m_irrigation.tblScenarios();
        // A run that lost the connection reports that itself, once.
        if (!table.isActive() || m_irrigation.connection().isLost())
            return;
        // Stays on the current scenario; the tree keeps what it has opened.
        table.refresh();
    });
}

void TfrmScenarios::setUserOptions(const QString& file, const QString& user) {
    // Changing the box below calls liveOptionToggled, which writes nothing while the file name is
    // empty.
    m_optionsFile.clear(); // the stored state is not written back while it is read
    m_cbLive->setChecked(LiveOptionStore(file, user).load());
    // Needed although the toggle handler does the same: toggled is emitted on a change only. If
    // the box is off and the stored option is off too, no signal comes, and this line alone sets
    // the live state.
    m_scenarios.live().setEnabled(m_cbLive->isChecked());
    m_optionsFile = file;
    m_optionsUser = user;
}

void TfrmScenarios::liveOptionToggled(bool on) {
    m_scenarios.live().setEnabled(on);
    if (!on)
        m_lblLiveStatus->hide();
    // No options file is set before setUserOptions has run, or while it is loading; the switch
    // then takes effect without being stored.
    if (m_optionsFile.isEmpty())
        return;
    m_errorReport.guard(scenariotexts::pageContext,
                        [&] { LiveOptionStore(m_optionsFile, m_optionsUser).store(on); });
}

// clicked reports the user's own ticks, not changes made by setChecked, so merely moving to
// another scenario starts no run. With live recalculation off, the tick stays a pending edit until
// the focus leaves the details or an action stores it.
void TfrmScenarios::calcResultsTicked() {
    LiveRecalculation& live = m_scenarios.live();
    if (!live.isEnabled() || calculating())
        return;
    m_errorReport.guard(scenariotexts::pageContext, [&] {
        // Order matters: wait for the running calculation, store the tick, then announce it, so
        // that the next run reads the new value.
        live.waitUntilIdle();
        storePendingEdit();
        live.changeStored();
    });
}

void TfrmScenarios::liveRunFinished(const LiveRunOutcome& outcome) {
    using State = LiveRunOutcome::State;
    switch (outcome.state) {
    case State::Calculated:
        m_lblLiveStatus->setText(scenariotexts::liveRecalculated(
            outcome.scenarios, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
        break;
    case State::NothingToDo:
        // The empty text makes the label disappear below, which also removes the "recalculating"
        // message set at the start of the run.
        m_lblLiveStatus->clear();
        break;
    case State::LockBusy:
    case State::Failed:
        m_lblLiveStatus->setText(scenariotexts::liveNotRecalculated(outcome.error));
        break;
    }
    m_lblLiveStatus->setVisible(!m_lblLiveStatus->text().isEmpty());
    if (outcome.state != State::Calculated)
        return;
    // The run wrote IsCalculated and LastCalculated on its own connection.
    m_errorReport.guard(scenariotexts::pageContext, [this] {
        TableView& table = m_irrigation.tblScenarios();
        // The page stays usable during a live run, so the user may be typing when it ends; a
        // refresh is skipped then so as not to disturb the edit. The new times appear with a later
        // refresh.
        if (!table.isActive() || table.isEditing() || m_irrigation.connection().isLost())
            return;
        table.refresh();
    });
}

// Acts when the focus leaves the details as a whole. From the description to a check box in the
// same group nothing happens; from the description to the tree the row is stored. A null new
// widget, as when the application loses the focus, counts as leaving.
void TfrmScenarios::focusChanged(QWidget* old, QWidget* now) {
    if (old && m_details->isAncestorOf(old) && !(now && m_details->isAncestorOf(now)))
        GroupBox3Exit();
}

} // namespace fl
