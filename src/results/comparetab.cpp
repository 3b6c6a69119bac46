/*
 * Compares two scenarios: their inputs in one table, their results in another, and the differences
 * as a chart. Four selectors feed compare(), which fills both tables, and followRows() then draws
 * the chart from the rows of the model. A choice in a selector compares at once, while refresh(),
 * setScenarios() and setChoices() set the selectors and mark the tab stale for compareIfStale().
 * m_chosen keeps the last real choices, so that a selector that has lost its key can be set again,
 * and m_announced keeps comparisonChanged from repeating a pair.
 */
#include "results/comparetab.h"

#include "core/errorreport.h"
#include "data/connection.h"
#include "data/queryview.h"
#include "data/sqltexts.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "results/areadifferencemodel.h"
#include "results/resultschart.h"
#include "results/resultstexts.h"
#include "results/selectorpanel.h"
#include "widgets/db/dblookupcombobox.h"
#include "widgets/table/columnfit.h"
#include "widgets/table/elidedtips.h"
#include "widgets/table/tablecopy.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fl {

namespace {

const QString scenarioIdField = QStringLiteral("ScenarioID");
constexpr int panelWidth = 172;

/// The background that marks an inputs row; none for an unchanged one.
QColor statusColour(ChangeStatus status) {
    switch (status) {
    case ChangeStatus::Added:
        return QColor(0xdf, 0xf2, 0xdc);
    case ChangeStatus::Removed:
        return QColor(0xf8, 0xdc, 0xdc);
    case ChangeStatus::Changed:
        return QColor(0xfd, 0xef, 0xc8);
    case ChangeStatus::Same:
        break;
    }
    return {};
}

// A missing percentage gives an empty cell, not a 0.
QString percentText(const std::optional<int>& percent) {
    return percent ? QString::number(*percent) : QString();
}

// 0 stands for no choice; listed() and compare() both take it as no scenario.
int idOf(const DbLookupComboBox* box) {
    const QVariant key = box->keyValue();
    return key.isNull() ? 0 : key.toInt();
}

} // namespace

// exportAction may be null, and each use of it tests for that. The data sources are ready before
// the body runs, as makePanel() hands them to the selectors.
CompareTab::CompareTab(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                       ErrorReport& errorReport, QAction* exportAction, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_errorReport(errorReport)
    , m_comparison(irrigation.connection())
    , m_exportAction(exportAction)
    , m_dsScenarios(&scenarios.qrySHasResults())
    , m_dsAreaTypes(&irrigation.qryResultAreas())
    , m_dsResultTypes(&irrigation.tblResultTypes()) {
    setObjectName(QStringLiteral("tsCompare"));

    m_inputs = new QTableWidget(0, 7);
    m_inputs->setObjectName(QStringLiteral("tblCompareInputs"));
    m_inputs->setAccessibleName(resultstexts::changesCompared);
    m_inputs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_inputs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_inputs->verticalHeader()->hide();
    m_inputs->horizontalHeader()->setStretchLastSection(true);
    ElidedTips::install(m_inputs, m_inputs->horizontalHeader());
    TableCopy::install(m_inputs);

    m_model = new AreaDifferenceModel(this);
    m_results = new QTableView;
    m_results->setObjectName(QStringLiteral("tblCompareResults"));
    m_results->setAccessibleName(resultstexts::resultsCompared);
    m_results->setModel(m_model);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->verticalHeader()->hide();
    m_results->verticalHeader()->setDefaultSectionSize(m_results->fontMetrics().height() + 6);
    // No sort column at first: the rows in area order, as the command line writes them.
    m_results->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Comes after the sort indicator is set: switching sorting on sorts at once by the column the
    // header shows.
    m_results->setSortingEnabled(true);
    m_results->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    ElidedTips::install(m_results, m_results->horizontalHeader());
    TableCopy::install(m_results);
    fitResultColumns();
    // A click on a header reorders the rows without a compare(), so the chart and the results
    // table have to follow. setRows() resets the model and does not report a layout change, which
    // is why compare() calls followRows() itself.
    connect(m_model, &QAbstractItemModel::layoutChanged, this,
            [this] { m_errorReport.guard(resultstexts::compare, [this] { followRows(); }); });

    m_chart = new TResultsChart;
    m_chart->setObjectName(QStringLiteral("chCompare"));
    m_chart->setAccessibleName(resultstexts::differencesChart);
    m_chart->viewport()->setAccessibleName(resultstexts::differencesChart);
    m_chart->setMessages(&messages);
    m_chart->setErrorReport(&errorReport);
    // Given as a function, so the folder is read from the connection when the chart asks for it,
    // not fixed here.
    m_chart->setPictureFolder([this] { return m_irrigation.connection().databaseFolder(); });
    // Above the plot the legend has the width for the two scenarios' names.
    m_chart->chart()->legend()->setAlignment(Qt::AlignTop);
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("lbCompareNotice"));
    m_notice->setTextFormat(Qt::PlainText); // names a stored column as it is
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setMargin(24);
    // Chart and notice share one place: compare() shows the notice when the chosen result column
    // is not known, clearResults() and followRows() bring the chart back.
    m_chartStack = new QStackedWidget;
    m_chartStack->addWidget(m_chart);
    m_chartStack->addWidget(m_notice);

    // The chart under the table, as wide as the table: beside it, the
    // table's columns left the chart too narrow for its area names.
    auto* results = new QSplitter(Qt::Vertical);
    results->setObjectName(QStringLiteral("splCompareResults"));
    results->addWidget(m_results);
    results->addWidget(m_chartStack);
    results->setChildrenCollapsible(false);
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 1);
    results->setSizes({220, 300});

    auto* left = new QSplitter(Qt::Vertical);
    left->setObjectName(QStringLiteral("splCompare"));
    left->addWidget(m_inputs);
    left->addWidget(results);
    left->setChildrenCollapsible(false);
    // With a stretch of 0 the inputs keep their height when the tab grows, and the results get the
    // rest.
    left->setStretchFactor(0, 0);
    left->setStretchFactor(1, 1);
    left->setSizes({140, 520});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(left, 1);
    layout->addWidget(makePanel());

    // Left to the end because these calls need what was built above: the selectors from
    // makePanel(), and for clearResults() the model, the chart and the stack. Scenario A has a
    // handler of its own, since choosing it may set B as well.
    onChoice(m_cbxA, &CompareTab::firstChosen);
    onChoice(m_cbxB, &CompareTab::choiceMade);
    onChoice(m_cbxAT, &CompareTab::choiceMade);
    onChoice(m_cbxRT, &CompareTab::choiceMade);
    clearResults();
    showInputs({});
}

CompareTab::~CompareTab() = default;

// Creates the four selectors and keeps them in members. Both scenario boxes draw on one data
// source, so they offer the same list.
QWidget* CompareTab::makePanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(panelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(4);
    m_cbxA = makeSelector(QStringLiteral("cbxCompareA"), m_dsScenarios,
                          QStringLiteral("ScenarioName"), scenarioIdField, panel);
    m_cbxA->setAccessibleName(resultstexts::scenarioA);
    m_cbxB = makeSelector(QStringLiteral("cbxCompareB"), m_dsScenarios,
                          QStringLiteral("ScenarioName"), scenarioIdField, panel);
    m_cbxB->setAccessibleName(resultstexts::scenarioB);
    m_cbxAT = makeSelector(QStringLiteral("cbxCompareAT"), m_dsAreaTypes,
                           QStringLiteral("AreaType"), QStringLiteral("AreaTypeID"), panel);
    m_cbxAT->setAccessibleName(resultstexts::areaType);
    m_cbxRT = makeSelector(QStringLiteral("cbxCompareRT"), m_dsResultTypes,
                           QStringLiteral("ResultType"), QStringLiteral("FieldName"), panel);
    m_cbxRT->setAccessibleName(resultstexts::resultType);
    for (auto* box : {m_cbxA, m_cbxB, m_cbxAT, m_cbxRT})
        box->setErrorReport(&m_errorReport);
    layout->addWidget(buddyLabel(resultstexts::scenarioALabel, m_cbxA, panel));
    layout->addWidget(m_cbxA);
    layout->addSpacing(6);
    layout->addWidget(buddyLabel(resultstexts::scenarioBLabel, m_cbxB, panel));
    layout->addWidget(m_cbxB);
    layout->addSpacing(6);
    layout->addWidget(buddyLabel(resultstexts::areaTypeLabel, m_cbxAT, panel));
    layout->addWidget(m_cbxAT);
    layout->addSpacing(6);
    layout->addWidget(buddyLabel(resultstexts::resultTypeLabel, m_cbxRT, panel));
    layout->addWidget(m_cbxRT);
    layout->addSpacing(12);
    if (m_exportAction)
        layout->addWidget(actionButton(m_exportAction, panel));
    auto* hint = new QLabel(resultstexts::compareHint, panel);
    hint->setWordWrap(true);
    hint->setEnabled(false);
    layout->addSpacing(12);
    layout->addWidget(hint);
    layout->addStretch(1);
    return panel;
}

// The handler runs inside guard(), because compare() passes on whatever its reads throw.
void CompareTab::onChoice(DbLookupComboBox* box, void (CompareTab::*handler)()) {
    // Either way of choosing is one rebuild.
    onEachChoice(box, this, [this, handler] {
        m_errorReport.guard(resultstexts::compare, [this, handler] { (this->*handler)(); });
    });
}

// Whether a scenario is among the rows the two scenario boxes draw on, found by walking through
// them. 0, the value for no choice, is turned down before the walk.
bool CompareTab::listed(int scenario) const {
    const QueryView& current = m_scenarios.qrySHasResults();
    if (!current.isActive() || scenario == 0)
        return false;
    const int field = current.fieldIndex(scenarioIdField);
    for (int row = 0; row < current.recordCount(); ++row)
        if (current.valueAt(row, field).toInt() == scenario)
            return true;
    return false;
}

// Choosing A proposes its parent as B if the parent is listed; otherwise B stays as it is. B is
// set before choiceMade(), so that the new pair is announced and compared once, with both sides in
// place.
void CompareTab::firstChosen() {
    const int parent = m_comparison.parentOf(idOf(m_cbxA));
    if (listed(parent))
        m_cbxB->setKeyValue(parent);
    choiceMade();
}

// Null keys are passed over, so a selector that has lost its key keeps its last real choice here.
// m_chosen is indexed by the order of the boxes, which must be the same in restoreChoices().
void CompareTab::remember() {
    const DbLookupComboBox* boxes[] = {m_cbxA, m_cbxB, m_cbxAT, m_cbxRT};
    for (int i = 0; i < 4; ++i)
        if (!boxes[i]->keyValue().isNull())
            m_chosen[i] = boxes[i]->keyValue();
}

// The pair is announced before the comparison, so listeners learn of it even when compare()
// throws.
void CompareTab::choiceMade() {
    remember();
    announcePair();
    compare();
}

void CompareTab::announcePair() {
    const QPair<int, int> pair{scenarioId(), baseScenarioId()};
    if (pair != m_announced) {
        // Stored before the signal goes out: a slot that answers with setScenarios() for the same
        // pair does not set off another signal. A change of area type or result type alone leaves
        // the pair as it was and announces nothing.
        m_announced = pair;
        emit comparisonChanged(pair.first, pair.second);
    }
}

// Touches only selectors without a key. The result says that a choice was put back, not that the
// box accepted it.
bool CompareTab::restoreChoices() {
    DbLookupComboBox* boxes[] = {m_cbxA, m_cbxB, m_cbxAT, m_cbxRT};
    bool restored = false;
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->keyValue().isNull() && !m_chosen[i].isNull()) {
            boxes[i]->setKeyValue(m_chosen[i]); // none when no longer listed
            restored = true;
        }
    return restored;
}

// Fills only selectors that are empty, first with the remembered choice, then with a default. A
// comes before B, because B's default is the parent of A.
void CompareTab::refresh() {
    restoreChoices();
    const QueryView& current = m_scenarios.qrySHasResults();
    const int count = current.isActive() ? current.recordCount() : 0;
    const int field = current.fieldIndex(scenarioIdField);
    if (m_cbxA->keyValue().isNull() && count > 0) {
        // Starts from the first row but prefers the first scenario whose parent is listed too.
        // With 1 and 2 listed and only 2 having a listed parent, namely 1, A becomes 2 and B
        // becomes 1.
        int chosen = current.valueAt(0, field).toInt();
        for (int row = 0; row < count; ++row) {
            const int id = current.valueAt(row, field).toInt();
            if (listed(m_comparison.parentOf(id))) {
                chosen = id;
                break;
            }
        }
        m_cbxA->setKeyValue(chosen);
    }
    if (m_cbxB->keyValue().isNull() && count > 0) {
        const int parent = m_comparison.parentOf(idOf(m_cbxA));
        // Without a listed parent B takes the first scenario, which may be A itself.
        m_cbxB->setKeyValue(listed(parent) ? parent : current.valueAt(0, field).toInt());
    }
    if (m_cbxAT->keyValue().isNull())
        m_cbxAT->setKeyValue(m_irrigation.qryResultAreas().value(QStringLiteral("AreaTypeID")));
    if (m_cbxRT->keyValue().isNull())
        m_cbxRT->setKeyValue(m_irrigation.tblResultTypes().value(QStringLiteral("FieldName")));
    // Set even when no selector has changed, since the data behind them may have.
    m_stale = true;
    remember();
    announcePair();
}

// A scenario that is not listed is ignored, and its selector keeps the choice it has.
void CompareTab::setScenarios(int scenarioA, int scenarioB) {
    if (listed(scenarioA))
        m_cbxA->setKeyValue(scenarioA);
    if (listed(scenarioB))
        m_cbxB->setKeyValue(scenarioB);
    // Tested before announcePair(), which stores the new pair: after it the two would be equal and
    // the tab would never become stale here.
    if (QPair<int, int>{scenarioId(), baseScenarioId()} != m_announced)
        m_stale = true;
    remember();
    announcePair();
}

void CompareTab::setChoices(const QVariant& areaTypeId, const QVariant& resultColumn) {
    const QVariant areaType = m_cbxAT->keyValue();
    const QVariant column = m_cbxRT->keyValue();
    // The box itself tells whether a key is listed: the key is set, and if it then reads back as
    // null the former one is put back. A null argument leaves the selector alone.
    if (!areaTypeId.isNull() && areaTypeId != areaType) {
        m_cbxAT->setKeyValue(areaTypeId);
        if (m_cbxAT->keyValue().isNull())
            m_cbxAT->setKeyValue(areaType); // not listed: keep the choice
    }
    if (!resultColumn.isNull() && resultColumn != column) {
        m_cbxRT->setKeyValue(resultColumn);
        if (m_cbxRT->keyValue().isNull())
            m_cbxRT->setKeyValue(column);
    }
    // Held against the keys found on entry, so a choice that was tried and taken back does not
    // make the tab stale.
    if (m_cbxAT->keyValue() != areaType || m_cbxRT->keyValue() != column)
        m_stale = true;
    remember();
}

// Selectors that have lost their key are set again first. If there was one, the comparison is made
// anew even though nothing had marked it stale.
void CompareTab::compareIfStale() {
    if (restoreChoices()) {
        m_stale = true;
        announcePair();
    }
    if (m_stale)
        compare();
}

int CompareTab::scenarioId() const {
    return idOf(m_cbxA);
}

int CompareTab::baseScenarioId() const {
    return idOf(m_cbxB);
}

int CompareTab::areaTypeId() const {
    return m_cbxAT->keyValue().toInt();
}

QString CompareTab::resultColumn() const {
    return m_cbxRT->keyValue().toString();
}

const QList<AreaDifference>& CompareTab::differences() const {
    return m_model->rows();
}

QString CompareTab::noticeText() const {
    return resultstexts::noComparison(m_unknownColumn,
                                      sql::resultColumns().join(QStringLiteral(", ")));
}

// Filled on demand from the model's rows, in the order shown. Whatever changes the rows sets
// m_tableStale, so repeated calls in between do not fill it again. The reference is to a member
// that a later call may refill.
MemTable& CompareTab::resultsTable() {
    if (m_tableStale) {
        ScenarioComparison::fillResultsTable(m_table, m_model->rows());
        m_tableStale = false;
    }
    return m_table;
}

// Leaves the inputs table alone: compare() may have filled it already, and the inputs hold even
// when the result column is unknown or its reading fails.
void CompareTab::clearResults() {
    m_model->setRows({}, {}, {});
    m_tableStale = true;
    m_chart->clearBars();
    m_chart->setTitle({});
    m_chartStack->setCurrentWidget(m_chart);
    if (m_exportAction)
        m_exportAction->setEnabled(false);
}

void CompareTab::compare() {
    // Cleared before the work, so that a comparison that throws is not tried again by every
    // compareIfStale(); the next choice or refresh() brings a new attempt.
    m_stale = false;
    const int a = scenarioId();
    const int b = baseScenarioId();
    // With one side missing both tables are emptied. compared() is sent here as well, as on every
    // way out of this method except by an exception.
    if (a == 0 || b == 0) {
        showInputs({});
        clearResults();
        emit compared();
        return;
    }
    try {
        showInputs(m_comparison.inputs(a, b));
        const QString fieldName = m_cbxRT->keyValue().toString();
        // The key of the selector is not used in the statement itself: what goes to results() is
        // the name returned here, and an empty one ends the comparison with a notice.
        const QString column = sql::resultColumnNamed(fieldName);
        if (column.isEmpty()) {
            // Nothing that is not a value column goes into a statement.
            clearResults();
            // Must be set before noticeText(), which puts it into the sentence.
            m_unknownColumn = fieldName;
            m_notice->setText(noticeText());
            m_chartStack->setCurrentWidget(m_notice);
            emit compared();
            return;
        }
        const QList<AreaDifference> rows = m_comparison.results(a, b, column, areaTypeId());
        // The model keeps the sort order in force, so followRows() reads the rows in the order
        // shown and has to come after this.
        m_model->setRows(rows, m_cbxA->currentText(), m_cbxB->currentText());
        fitResultColumns();
        followRows();
    } catch (...) {
        // A view whose statement failed shows nothing.
        clearResults();
        // Passed on after the results are emptied and the export action is disabled, so that
        // neither an old chart nor an export of old rows stays on offer.
        throw;
    }
    if (m_exportAction)
        m_exportAction->setEnabled(true);
    emit compared();
}

void CompareTab::followRows() {
    const QList<AreaDifference>& rows = m_model->rows();
    m_tableStale = true; // filled when it is asked for

    // The differences as one series, in the table's order; areas without a
    // difference have no bar, and bars of one name add up, as in the summary.
    ChartBars bars;
    bars.series = {resultstexts::differenceSeries(m_cbxA->currentText(), m_cbxB->currentText())};
    bars.values.resize(1);
    // The place of each area name among the categories. Rows North 2, South without a difference
    // and North 3 give the one category North with a bar of 5.
    QHash<QString, int> category;
    for (const AreaDifference& row : rows) {
        if (!row.difference)
            continue;
        const auto found = category.constFind(row.areaName);
        if (found != category.constEnd()) {
            bars.values[0][size_t(*found)] += *row.difference;
            continue;
        }
        // Entered before the append, while the size of the list is still the index of the new
        // category.
        category.insert(row.areaName, int(bars.categories.size()));
        bars.categories.append(row.areaName);
        bars.values[0].push_back(*row.difference);
    }
    // Takes away the notice an earlier comparison may have left.
    m_chartStack->setCurrentWidget(m_chart);
    m_chart->setTitle(resultstexts::differenceTitle(m_cbxRT->currentText()));
    if (bars.categories.isEmpty())
        m_chart->clearBars();
    else
        m_chart->setBars(std::move(bars));
}

void CompareTab::fitResultColumns() {
    // Measuring every cell of a big basin at each build costs more than the
    // reads: ColumnFit measures the first rows.
    ColumnFit::fit(*m_results, {160, 96, 96, 96, 96});
}

void CompareTab::showInputs(const QList<InputDifference>& inputs) {
    const QString a = m_cbxA->currentText();
    const QString b = m_cbxB->currentText();
    // One title for each column, in the order of texts below; columns 4 and 5 carry the scenario
    // names, or short general names while nothing is chosen.
    const QStringList titles = {
        resultstexts::change,
        resultstexts::region,
        resultstexts::enterpriseOrOldMethod,
        resultstexts::mixOrNewMethod,
        resultstexts::percentColumn(a.isEmpty() ? resultstexts::a.text() : a),
        resultstexts::percentColumn(b.isEmpty() ? resultstexts::b.text() : b),
        resultstexts::status};
    // Only the titles of columns 4 and 5 depend on the choice, so the header is set again only
    // when one of them differs. The first test catches the first call, when the table has no
    // header items yet.
    if (!m_inputs->horizontalHeaderItem(4) ||
        m_inputs->horizontalHeaderItem(4)->text() != titles[4] ||
        m_inputs->horizontalHeaderItem(5)->text() != titles[5])
        m_inputs->setHorizontalHeaderLabels(titles);
    // Holds back repainting while the rows are replaced; it has to be switched on again at the
    // end.
    m_inputs->setUpdatesEnabled(false);
    m_inputs->clearContents();
    m_inputs->setRowCount(int(inputs.size()));
    for (int r = 0; r < inputs.size(); ++r) {
        const InputDifference& d = inputs[r];
        const QStringList texts = {d.kindText(),
                                   d.region,
                                   d.replaced,
                                   d.replacement,
                                   percentText(d.percent),
                                   percentText(d.basePercent),
                                   d.statusText()};
        const QColor colour = statusColour(d.status);
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == 4 || c == 5) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The number itself goes along for copying. A missing percentage gets no such data
                // and its cell stays empty.
                if (const std::optional<int> percent = c == 4 ? d.percent : d.basePercent)
                    item->setData(TableCopy::valueRole, *percent);
            }
            // An invalid colour means an unchanged row, which keeps the table's own background.
            if (colour.isValid())
                item->setBackground(colour);
            // The table takes ownership of the item; clearContents() above deletes those of the
            // last comparison.
            m_inputs->setItem(r, c, item);
        }
    }
    // Six widths for seven columns: the last one stretches over what is left, as set in the
    // constructor.
    ColumnFit::fit(*m_inputs, {70, 140, 200, 200, 130, 130});
    m_inputs->setUpdatesEnabled(true);
}

} // namespace fl
