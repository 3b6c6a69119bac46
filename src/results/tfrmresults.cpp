/*
 * Builds the results page, with tabs for summary, detail, comparison and map, and runs the queries
 * behind them. A choice of area type or result type first moves the cursor of the lookup data to
 * the chosen row, then the summary or detail query is opened again and the grids follow through
 * their data sources. RefreshResultsPage resets the selectors and rebuilds the page, while a
 * change of tab carries the area type along. Handlers let exceptions pass, because the connections
 * made here call them through the error report's guard.
 */
#include "results/tfrmresults.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/tsession.h"
#include "csv/resultsexport.h"
#include "csv/tpgcsv.h"
#include "data/connection.h"
#include "data/queryview.h"
#include "data/resultcolumns.h"
#include "data/sqltexts.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "results/comparetab.h"
#include "results/detailcolumns.h"
#include "results/resultschart.h"
#include "results/resultstexts.h"
#include "results/scenarioreport.h"
#include "results/scenarioreporttexts.h"
#include "results/selectorpanel.h"
#include "results/tdgreportchoice.h"
#include "results/tdgshowareas.h"
#include "results/tdgshowscenarios.h"
#include "results/tipdelaystyle.h"
#include "results/tresultsmaptab.h"
#include "widgets/cursor/waitcursor.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dblookupcombobox.h"
#include "widgets/db/dbnavigator.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fl {

namespace {

// The same string serves as the selectors' key field, as the field read from the current row and
// as the parameter name of the areas query, so all three depend on this spelling.
const QString areaTypeId = QStringLiteral("AreaTypeID");
const QString scenarioId = QStringLiteral("ScenarioID");
} // namespace

// The page keeps references to the two data modules, the messages and the error report, and its
// data sources point at the modules' queries, so all of these must outlive it.
TfrmResults::TfrmResults(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                         ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_messages(messages)
    , m_errorReport(errorReport)
    , m_dsResultAreas(&irrigation.qryResultAreas())
    , m_dsResultTypes(&irrigation.tblResultTypes())
    , m_dsHasResults(&scenarios.qrySHasResults())
    , m_dsXtab(&scenarios.xtabResults())
    , m_dsDetail(&scenarios.qryResultsDetail_S_AT())
    , m_pgCSV(new TPgCSV(this)) {
    setObjectName(QStringLiteral("frmResults"));
    m_pgCSV->setObjectName(QStringLiteral("PgCSV"));
    setResultsExportSettings(*m_pgCSV);

    // The actions have to exist before the tabs are made, since the tab builders put them on
    // buttons and the compare tab takes its export action in the constructor.
    m_actSelectAreas = new QAction(resultstexts::selectAreas, this);
    m_actSelectAreas->setObjectName(QStringLiteral("actSelectAreas"));
    m_actSelectScenarios = new QAction(resultstexts::selectScenarios, this);
    m_actSelectScenarios->setObjectName(QStringLiteral("actSelectScenarios"));
    m_actExportSummary = new QAction(resultstexts::exportToCsv, this);
    m_actExportSummary->setObjectName(QStringLiteral("actExportSummary"));
    m_actExportDetail = new QAction(resultstexts::exportToCsv, this);
    m_actExportDetail->setObjectName(QStringLiteral("actExportDetail"));
    m_actExportCompare = new QAction(resultstexts::exportToCsv, this);
    m_actExportCompare->setObjectName(QStringLiteral("actExportCompare"));
    m_actSaveReport = new QAction(scenarioreporttexts::saveReport, this);
    m_actSaveReport->setObjectName(QStringLiteral("actSaveReport"));

    m_pcResults = new QTabWidget(this);
    m_pcResults->setObjectName(QStringLiteral("pcResults"));
    m_pcResults->setAccessibleName(resultstexts::results);
    // pcResultsPageChanging compares the tab index with SummaryPage, DetailPage and ComparePage,
    // so the order of these addTab calls must match those constants. The map page is recognised by
    // its widget instead.
    m_pcResults->addTab(makeSummaryTab(), resultstexts::summaryResults);
    m_pcResults->addTab(makeDetailTab(), resultstexts::detailedResults);
    m_compare = new CompareTab(irrigation, scenarios, messages, errorReport, m_actExportCompare);
    m_pcResults->addTab(m_compare, resultstexts::compare);
    m_resultsMap = new TResultsMapTab(irrigation, scenarios, m_dsResultAreas, m_dsResultTypes,
                                      m_dsHasResults, messages, errorReport);
    m_pcResults->addTab(m_resultsMap, resultstexts::resultsMap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pcResults);

    connect(m_actSelectAreas, &QAction::triggered, this, [this] {
        m_errorReport.guard(resultstexts::selectAreas, [this] { actSelectAreasExecute(); });
    });
    connect(m_actSelectScenarios, &QAction::triggered, this, [this] {
        m_errorReport.guard(resultstexts::selectScenarios, [this] { actSelectScenariosExecute(); });
    });
    connect(m_actSaveReport, &QAction::triggered, this, [this] {
        m_errorReport.guard(scenarioreporttexts::saveReport, [this] { actSaveReportExecute(); });
    });
    connect(m_actExportSummary, &QAction::triggered, this, [this] {
        m_errorReport.guard(resultstexts::exportToCsv,
                            [this] { ExportToCsv(m_scenarios.xtabResults()); });
    });
    connect(m_actExportDetail, &QAction::triggered, this, [this] {
        m_errorReport.guard(resultstexts::exportToCsv,
                            [this] { ExportToCsv(m_scenarios.qryResultsDetail_S_AT()); });
    });
    connect(m_actExportCompare, &QAction::triggered, this, [this] {
        m_errorReport.guard(resultstexts::exportToCsv,
                            [this] { ExportToCsv(m_compare->resultsTable()); });
    });
    // The results map's difference is the one the Compare tab shows.
    connect(m_compare, &CompareTab::comparisonChanged, m_resultsMap,
            &TResultsMapTab::showDifference);
    // Connected after the tabs are in place: adding the first tab to an empty QTabWidget already
    // emits currentChanged, and the handler uses selectors from more than one tab.
    connect(m_pcResults, &QTabWidget::currentChanged, this, [this](int page) {
        m_errorReport.guard(resultstexts::results, [this, page] { pcResultsPageChanging(page); });
    });
    onSelectorChoice(m_cbxAT, &TfrmResults::GetResults);
    onSelectorChoice(m_cbxRT, &TfrmResults::GetResults);
    onSelectorChoice(m_cbxATDetail, &TfrmResults::GetDetailResults);
    onSelectorChoice(m_cbxS, &TfrmResults::GetDetailResults);

    FormCreate();
}

TfrmResults::~TfrmResults() = default;

// Lays out the chart above the grid, with the selectors and buttons in a panel at the right. The
// chart and its notice share a stack, so GetResults can swap one for the other in the same place.
QWidget* TfrmResults::makeSummaryTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsSummary"));

    m_ch = new TResultsChart;
    m_ch->setObjectName(QStringLiteral("ch"));
    m_ch->setAccessibleName(resultstexts::summaryChart);
    m_ch->setMessages(&m_messages);
    m_ch->setErrorReport(&m_errorReport);
    // Passed as a function, not a value, because m_exportFolder is filled by RefreshResultsPage,
    // after the chart has been built.
    m_ch->setPictureFolder([this] { return m_exportFolder; });
    m_ch->setAccessibleName(resultstexts::summaryResultsChart);
    m_ch->viewport()->setAccessibleName(resultstexts::summaryResultsChart);
    m_chartNotice = new QLabel;
    m_chartNotice->setObjectName(QStringLiteral("lbChartNotice"));
    m_chartNotice->setTextFormat(Qt::PlainText); // names a stored column as it is
    m_chartNotice->setAlignment(Qt::AlignCenter);
    m_chartNotice->setWordWrap(true);
    m_chartNotice->setMargin(24);
    m_chartStack = new QStackedWidget;
    m_chartStack->addWidget(m_ch);
    m_chartStack->addWidget(m_chartNotice);

    m_dbgResults = new DbGrid;
    m_dbgResults->setObjectName(QStringLiteral("dbgResults"));
    m_dbgResults->setAccessibleName(resultstexts::summaryResults);
    m_dbgResults->setReadOnly(true);
    m_dbgResults->setAllowInsert(false);
    m_dbgResults->setAllowDelete(false);
    m_dbgResults->setRowSelect(true);
    m_dbgResults->setMultiSelect(true); // rows to copy
    m_dbgResults->setAccessibleName(resultstexts::summaryResultsTable);
    m_dbgResults->setErrorReport(&m_errorReport);
    m_dbgResults->setDataSource(&m_dsXtab);

    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->addWidget(m_chartStack);
    m_splitter->addWidget(m_dbgResults);
    // Extra height from a larger window goes to the chart, while the grid keeps its own. The user
    // can still drag the divider, but not until either part vanishes.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({600, summaryGridHeight});

    auto* panel = makePanel(tab);
    // The cast relies on makePanel giving its panel a QVBoxLayout; another layout type there would
    // break both tab builders.
    auto* panelLayout = static_cast<QVBoxLayout*>(panel->layout());
    // This selector and cbxATDetail read the same data source, yet each holds its own key value,
    // which is why the two are set separately wherever they have to agree.
    m_cbxAT = makeSelector(QStringLiteral("cbxAT"), m_dsResultAreas, QStringLiteral("AreaType"),
                           areaTypeId, panel);
    // The key is the name of a result column, not a number; GetResults looks it up before it goes
    // into a statement.
    m_cbxRT = makeSelector(QStringLiteral("cbxRT"), m_dsResultTypes, QStringLiteral("ResultType"),
                           QStringLiteral("FieldName"), panel);
    m_cbxAT->setErrorReport(&m_errorReport);
    m_cbxRT->setErrorReport(&m_errorReport);
    panelLayout->addWidget(buddyLabel(resultstexts::areaTypeLabel, m_cbxAT, panel));
    panelLayout->addWidget(m_cbxAT);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(buddyLabel(resultstexts::resultTypeLabel, m_cbxRT, panel));
    panelLayout->addWidget(m_cbxRT);
    m_cbxAT->setAccessibleName(resultstexts::areaType);
    m_cbxRT->setAccessibleName(resultstexts::resultType);
    panelLayout->addSpacing(12);
    panelLayout->addWidget(actionButton(m_actSelectAreas, panel));
    panelLayout->addWidget(actionButton(m_actSelectScenarios, panel));
    panelLayout->addSpacing(12);
    panelLayout->addWidget(actionButton(m_actExportSummary, panel));
    panelLayout->addWidget(actionButton(m_actSaveReport, panel));
    panelLayout->addStretch(1);

    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(panel);
    return tab;
}

// Lays out the detail grid with a navigator below it and the selectors at the right. Grid and
// navigator share m_dsDetail, so the navigator's buttons move the row the grid shows as current.
QWidget* TfrmResults::makeDetailTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsDetail"));

    m_dbGrid3 = new DbGrid;
    m_dbGrid3->setObjectName(QStringLiteral("DBGrid3"));
    m_dbGrid3->setAccessibleName(resultstexts::detailedResults);
    m_dbGrid3->setColumns(detailColumns());
    m_dbGrid3->setReadOnly(true);
    m_dbGrid3->setAllowInsert(false);
    m_dbGrid3->setAllowDelete(false);
    m_dbGrid3->setRowIndicator(true);
    m_dbGrid3->setMultiSelect(true); // a block of cells to copy
    m_dbGrid3->setAccessibleName(resultstexts::detailedResultsTable);
    m_dbGrid3->setErrorReport(&m_errorReport);
    m_dbGrid3->setDataSource(&m_dsDetail);

    m_dbnDetail = new DbNavigator;
    m_dbnDetail->setObjectName(QStringLiteral("dbnDetail"));
    m_dbnDetail->setAccessibleName(resultstexts::detailedResultsNavigator);
    // Only the four moves are offered, which suits a grid that takes no edits, inserts or deletes.
    m_dbnDetail->setButtons({DbNavigator::Button::First, DbNavigator::Button::Prior,
                             DbNavigator::Button::Next, DbNavigator::Button::Last});
    m_dbnDetail->setFlat(true);
    m_dbnDetail->setErrorReport(&m_errorReport);
    m_dbnDetail->setDataSource(&m_dsDetail);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(m_dbGrid3, 1);
    auto* navigatorRow = new QHBoxLayout;
    navigatorRow->addWidget(m_dbnDetail);
    navigatorRow->addStretch(1);
    left->addLayout(navigatorRow);

    auto* panel = makePanel(tab);
    auto* panelLayout = static_cast<QVBoxLayout*>(panel->layout());
    m_cbxATDetail = makeSelector(QStringLiteral("cbxATDetail"), m_dsResultAreas,
                                 QStringLiteral("AreaType"), areaTypeId, panel);
    // The list is qrySHasResults, the same query the scenario selection dialog edits, so only its
    // rows can be chosen for the detail view.
    m_cbxS = makeSelector(QStringLiteral("cbxS"), m_dsHasResults, QStringLiteral("ScenarioName"),
                          scenarioId, panel);
    m_cbxATDetail->setErrorReport(&m_errorReport);
    m_cbxS->setErrorReport(&m_errorReport);
    panelLayout->addWidget(buddyLabel(resultstexts::areaTypeLabel, m_cbxATDetail, panel));
    panelLayout->addWidget(m_cbxATDetail);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(buddyLabel(resultstexts::scenarioLabel, m_cbxS, panel));
    panelLayout->addWidget(m_cbxS);
    m_cbxATDetail->setAccessibleName(resultstexts::areaType);
    m_cbxS->setAccessibleName(resultstexts::scenario);
    panelLayout->addSpacing(12);
    panelLayout->addWidget(actionButton(m_actExportDetail, panel));
    panelLayout->addStretch(1);

    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(panel);
    return tab;
}

// The panel has a fixed width, so the chart or grid beside it takes up any change of the page's
// width. The caller adds the panel to its own layout.
QWidget* TfrmResults::makePanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(4);
    return panel;
}

// Sets the selectors from the current rows of the lookup data, with both area type selectors on
// the same value. The scenario selector is left alone here; RefreshResultsPage sets it.
void TfrmResults::FormCreate() {
    m_pcResults->setCurrentIndex(SummaryPage);
    const QVariant areaType = m_irrigation.qryResultAreas().value(areaTypeId);
    m_cbxAT->setKeyValue(areaType);
    m_cbxATDetail->setKeyValue(areaType);
    m_cbxRT->setKeyValue(m_irrigation.tblResultTypes().value(QStringLiteral("FieldName")));
}

// The cursor is moved before the handler runs, and one guard covers both steps, so a failed move
// also skips the rebuild. The scenario selector matches neither case and goes straight to its
// handler. The box must already exist, hence the calls after the tabs are made.
void TfrmResults::onSelectorChoice(DbLookupComboBox* box, void (TfrmResults::*handler)()) {
    // Either way of choosing is one rebuild.
    onEachChoice(box, this, [this, box, handler] {
        m_errorReport.guard(resultstexts::results, [this, box, handler] {
            if (box == m_cbxAT || box == m_cbxATDetail)
                followAreaType(box);
            else if (box == m_cbxRT)
                followResultType();
            (this->*handler)();
        });
    });
}

// Puts the area type query on the chosen row. RefreshResultsPage takes the area type from that
// row, so without this step a refresh would go back to an earlier choice. With no choice or a
// closed query the cursor stays where it is.
void TfrmResults::followAreaType(DbLookupComboBox* box) {
    QueryView& areas = m_irrigation.qryResultAreas();
    const QVariant chosen = box->keyValue();
    if (!chosen.isNull() && areas.isActive())
        areas.locate(areaTypeId, {chosen});
}

// Moves by position, not by key, which holds only while the selector lists the table's records one
// for one in the same order. An index of -1 means no choice, and index 3 needs at least 4 records.
void TfrmResults::followResultType() {
    TableView& types = m_irrigation.tblResultTypes();
    const int row = m_cbxRT->currentIndex();
    if (row >= 0 && types.isActive() && row < types.recordCount())
        types.moveTo(row);
}

QString TfrmResults::exportFolderOfConnection() const {
    return m_irrigation.connection().databaseFolder();
}

// Brings the whole page up to date under one guard. If a step throws, the later ones are skipped,
// so a failed summary also leaves the detail and comparison as they were.
void TfrmResults::RefreshResultsPage() {
    m_errorReport.guard(resultstexts::results, [this] {
        m_exportFolder = exportFolderOfConnection();
        TipDelayStyle::apply(tipDelayMs);

        // The selectors are set before any query is opened, because GetResults and
        // GetDetailResults take their parameters from the selectors' key values.
        const QVariant areaType = m_irrigation.qryResultAreas().value(areaTypeId);
        m_cbxAT->setKeyValue(areaType);
        m_cbxATDetail->setKeyValue(areaType);
        m_cbxRT->setKeyValue(m_irrigation.tblResultTypes().value(QStringLiteral("FieldName")));
        resetScenarioSelector();
        m_resultsMap->resetChoices();

        GetResults();
        GetDetailResults();
        m_compare->refresh();
        // Comparing and drawing the map are done here only for the tab in front. For the others
        // pcResultsPageChanging does it when the tab is opened.
        if (m_pcResults->currentIndex() == ComparePage)
            m_compare->compareIfStale();
        if (m_pcResults->currentWidget() == m_resultsMap)
            m_resultsMap->drawMap();
    });
}

// Picks the first listed scenario by reading row 0 directly, whatever row is current. If the query
// is closed or empty, the selection is cleared.
void TfrmResults::resetScenarioSelector() {
    const QueryView& current = m_scenarios.qrySHasResults();
    if (current.isActive() && current.recordCount() > 0)
        m_cbxS->setKeyValue(current.valueAt(0, current.fieldIndex(scenarioId)));
    else
        m_cbxS->setCurrentIndex(-1);
}

// Names the column that was refused and lists the valid ones, so m_unknownColumn has to be set
// before this is called.
QString TfrmResults::chartNoticeText() const {
    return resultstexts::noChart(m_unknownColumn, sql::resultColumns().join(QStringLiteral(", ")));
}

// Rebuilds the summary for the chosen result type and area type. The field name must match a known
// result column: if it does, the query is opened and the chart is passed along with it; if not, a
// notice replaces the chart. A null area type key becomes 0 through toInt.
void TfrmResults::GetResults() {
    const int areaType = m_cbxAT->keyValue().toInt();
    const QString fieldName = m_cbxRT->keyValue().toString();
    const QString resultColumn = sql::resultColumnNamed(fieldName);
    m_ch->setTitle(m_cbxRT->currentText());
    if (resultColumn.isEmpty()) {
        // Nothing that is not a value column goes into the statement's text.
        m_unknownColumn = fieldName;
        // The view is closed and both grid and chart are emptied, so no figures of the previous
        // result type stay beside the notice.
        m_scenarios.xtabResults().close();
        m_dbgResults->setColumns({});
        m_ch->clearBars();
        m_chartNotice->setText(chartNoticeText());
        m_chartStack->setCurrentWidget(m_chartNotice);
        m_actExportSummary->setEnabled(false); // nothing to export
        return;
    }
    m_chartStack->setCurrentWidget(m_ch);
    // The chart and grid are emptied before the exception goes on to the caller's guard, so the
    // user doesn't see old figures under the new title.
    try {
        m_scenarios.OpenSummaryResults(resultColumn, areaType, m_ch);
    } catch (...) {
        // A view whose statement failed shows nothing.
        m_ch->clearBars();
        m_dbgResults->setColumns({});
        // Export stays possible only if the view is open in spite of the failure.
        m_actExportSummary->setEnabled(m_scenarios.xtabResults().isActive());
        throw;
    }
    m_actExportSummary->setEnabled(true);
    // Comes after the query is opened, because the columns are built from the fields of the opened
    // view.
    setSummaryColumns();
}

// Makes one grid column for each field of the summary view. The first is 200 wide and has no
// number pattern; the rest are 100 wide and show one decimal. A view with 4 fields thus gives
// widths of 200, 100, 100 and 100. A closed view, or one without fields, leaves the grid's columns
// unchanged.
void TfrmResults::setSummaryColumns() {
    const QueryView& xtab = m_scenarios.xtabResults();
    if (!xtab.isActive() || xtab.fieldCount() == 0)
        return;
    QList<GridColumn> columns{resultsColumn(xtab.fieldDef(0).name, {}, 200)};
    for (int c = 1; c < xtab.fieldCount(); ++c)
        columns.append(resultsColumn(xtab.fieldDef(c).name, {}, 100, oneDecimalPattern));
    m_dbgResults->setColumns(columns);
}

// Both arguments are plain integers, the scenario first and the area type second, so swapping them
// would compile without complaint. A null key is passed as 0.
void TfrmResults::GetDetailResults() {
    const int areaType = m_cbxATDetail->keyValue().toInt();
    const int scenario = m_cbxS->keyValue().toInt();
    m_scenarios.OpenDetailResults(scenario, areaType);
}

// Runs on currentChanged, so the new page is already in front when this brings it up to date.
void TfrmResults::pcResultsPageChanging(int newPage) {
    // Reads the page being left and records the new one in a single step; the signal itself
    // carries only the new index.
    const int left = std::exchange(m_lastPage, newPage);
    if (newPage == ComparePage) {
        // The comparison starts from the area type of the page the user came from. With 5 chosen
        // on the summary and 3 on the detail page, coming from the detail page passes 3, and
        // coming from any other passes 5.
        const QVariant areaType =
            left == DetailPage ? m_cbxATDetail->keyValue() : m_cbxAT->keyValue();
        m_compare->setChoices(areaType, m_cbxRT->keyValue());
        m_compare->compareIfStale();
    } else if (newPage == SummaryPage) {
        if (!m_cbxATDetail->keyValue().isNull()) {
            m_cbxAT->setKeyValue(m_cbxATDetail->keyValue());
            GetResults();
        }
    } else if (newPage == DetailPage) {
        if (!m_cbxAT->keyValue().isNull()) {
            m_cbxATDetail->setKeyValue(m_cbxAT->keyValue());
            GetDetailResults();
        }
    } else if (m_pcResults->widget(newPage) == m_resultsMap) {
        m_resultsMap->drawMap();
    }
}

// The areas query is closed, given the summary's area type and opened again, so the dialog lists
// the areas of that type. The summary is rebuilt however the dialog was closed, since the ticks
// are stored in each case.
void TfrmResults::actSelectAreasExecute() {
    TdgShowAreas dialog(m_scenarios, &m_errorReport, this);
    QueryView& areas = m_scenarios.qryAreas_T();
    areas.close();
    areas.setParameter(areaTypeId, m_cbxAT->keyValue().toInt());
    areas.open();
    dialog.exec();
    GetResults();
}

// The inner block destroys the dialog, and with it the grid over qrySHasResults, before the other
// views are read again. The query is reopened first, so that the list is current when the dialog
// appears.
void TfrmResults::actSelectScenariosExecute() {
    {
        TdgShowScenarios dialog(m_scenarios, &m_errorReport, this);
        QueryView& current = m_scenarios.qrySHasResults();
        current.close();
        current.open();
        dialog.exec();
    }
    rereadScenarioViews();
    GetResults();
}

// A closed scenario table is left closed, not opened as a side effect.
void TfrmResults::rereadScenarioViews() {
    // The scenario page shows the show flag from its own table.
    if (m_irrigation.tblScenarios().isActive())
        m_irrigation.tblScenarios().refresh();
}

// Asks first for the report's contents and then for the file; cancelling either one ends the
// action before anything is written.
void TfrmResults::actSaveReportExecute() {
    Connection& connection = m_irrigation.connection();
    TdgReportChoice choice(ScenarioReportFacts(connection).scenarios(), this);
    if (choice.exec() != QDialog::Accepted)
        return;

    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QString(scenarioreporttexts::saveReport.text()).remove(QChar(0x2026));
    request.filter = scenarioreporttexts::pdfFilter;
    request.defaultSuffix = QStringLiteral("pdf");
    // m_exportFolder is empty until RefreshResultsPage has run, so the connection's folder stands
    // in for it.
    request.initialFolder = m_exportFolder.isEmpty() ? exportFolderOfConnection() : m_exportFolder;
    request.confirmOverwrite = true;
    const QString file = m_messages.chooseFile(request);
    if (file.isEmpty())
        return;

    ScenarioReport report(m_irrigation, m_scenarios, m_messages, m_errorReport);
    report.setMapFolder(m_resultsMap->mapFolder());
    report.setSource({ScenarioReport::basinOf(connection), Session.User.Username});
    // The result type and area type come from the summary tab's selectors, whichever tab is in
    // front.
    const ScenarioReportChoice what{choice.title(), choice.chosenScenarios(),
                                    m_cbxRT->keyValue().toString(), m_cbxAT->keyValue().toInt()};
    // Declared outside the block because the notice needs it. The block ends the progress display
    // and then the wait cursor before the message appears, and also when writing throws, in which
    // case no notice is shown.
    int pages = 0;
    {
        const WaitCursor wait;
        const std::unique_ptr<Progress> progress = m_scenarios.progressFactory().createProgress();
        pages = report.write(what, file, progress.get());
        progress->setAllowClose(true);
    }
    m_messages.notice(scenarioreporttexts::reportWritten(file, pages));
}

// Serves the three export actions, which differ only in the data set they pass. Nothing is written
// if no file is chosen.
void TfrmResults::ExportToCsv(DataSet& dataSet) {
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = resultstexts::exportToCsv;
    request.filter = resultstexts::csvFilter;
    request.defaultSuffix = QStringLiteral("csv");
    request.initialFolder = m_exportFolder;
    request.fileName.clear();
    request.confirmOverwrite = true;
    const QString file = m_messages.chooseFile(request);
    if (file.isEmpty())
        return;

    WaitCursor wait;
    writeResultsCsv(*m_pgCSV, dataSet, file);
    // The normal cursor is brought back by hand here, since the notice appears while the object is
    // still in scope.
    wait.restore();
    m_messages.notice(resultstexts::dataExportedTo(file));
}

} // namespace fl
