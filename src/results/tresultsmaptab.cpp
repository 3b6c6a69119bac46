/*
 * Colours the shapes of a map layer by one result value per area and explains the result in a
 * legend, tips and a text list. A choice in a selector runs guardedDraw, then drawMap, which turns
 * the selectors into scenario numbers, a column and a title; drawScenario takes these as arguments
 * instead. Both call loadLayers before fillMap, because fillMap takes the record labels from the
 * area layer. fillMap leaves m_recordNames, m_join and m_recordValues behind, indexed by record
 * number, and the tips and the unmatched list read them later. The visible extent is worked out
 * again after each draw, resize or zoom.
 */
#include "results/tresultsmaptab.h"

#include "core/errorreport.h"
#include "data/connection.h"
#include "data/datasource.h"
#include "data/queryview.h"
#include "data/sqltexts.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/scenariocomparison.h"
#include "engine/tdmscenarios.h"
#include "maps/reader/labellist.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/view/axisscale.h"
#include "maps/view/mapaspect.h"
#include "maps/view/mapwidget.h"
#include "results/resultstexts.h"
#include "results/selectorpanel.h"
#include "sharedwindows/picturesaver.h"
#include "widgets/cursor/waitcursor.h"
#include "widgets/db/dblookupcombobox.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace fl {

namespace {

// Serves as the start extent, as the home extent a zoom is compared with, and as the extent
// keepAspect widens from while the user has not zoomed in.
const MapExtent fullExtent{{15.5, 31}, {-33, -21}};
constexpr int panelWidth = 172;

} // namespace

TResultsMapTab::TResultsMapTab(TdmIrrigation& irrigation, TdmScenarios& scenarios,
                               DataSource& areaTypes, DataSource& resultTypes,
                               DataSource& scenariosWithResults, Messages& messages,
                               ErrorReport& errorReport, QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_errorReport(errorReport)
    , m_areas(new MapLayer(this))
    , m_outlines(new MapLayer(this))
    , m_cbxShow(new QComboBox)
    , m_cbxAT(nullptr)
    , m_cbxRT(nullptr)
    , m_cbxS(nullptr)
    , m_cbxClasses(new QComboBox)
    , m_chartHost(new QWidget)
    , m_map(new MapWidget(m_chartHost))
    , m_status(new QLabel)
    , m_unmatched(new QPlainTextEdit) {
    setObjectName(QStringLiteral("tsResultsMap"));

    m_map->setObjectName(QStringLiteral("chResultsMap"));
    m_map->setAccessibleName(resultstexts::resultsMap);
    LayerStyle areas;
    areas.filled = true;
    areas.outlineColor = QColor(96, 96, 96);
    areas.outlineWidth = 1;
    m_areaIndex = m_map->addLayer(m_areas, areas);
    // The countries in dark grey: the colours on the map are the data's.
    LayerStyle outlines;
    outlines.outlineColor = QColor(64, 64, 64);
    outlines.outlineWidth = 1.5;
    m_outlineIndex = m_map->addLayer(m_outlines, outlines);
    m_map->setTipLayer(m_areaIndex);
    m_map->setTipDelay(100);
    // The widget hands over a shape index, while names and values are kept by record, and several
    // shapes can share a record; hence the step through the shape's record. An index past the
    // layer's end gives an empty tip.
    m_map->setTipText([this](qsizetype shape) {
        return shape < m_areas->count() ? tipOfRecord(m_areas->shape(shape).record) : QString();
    });
    m_map->setExtent(fullExtent);
    m_map->setHomeExtent(fullExtent);
    m_map->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pictures = new PictureSaver(PictureSaver::Subject::Map, m_map,
                                  [this](QPainter& painter) { m_map->paintChart(painter); });
    m_pictures->setMessages(&messages);
    m_pictures->setErrorReport(&errorReport);
    // The title is fetched when it is asked for, so a saved picture gets the title of the map last
    // drawn.
    m_pictures->setTitleOf([this] { return m_map->legend().title; });
    m_pictures->setInitialFolderOf([this] { return m_irrigation.connection().databaseFolder(); });
    connect(m_map, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        m_pictures->addToMenu(menu);
        menu.exec(m_map->mapToGlobal(at));
    });
    connect(m_map, &MapWidget::zoomed, this, [this] {
        // Set before keepAspect, which reads it. A zoom that ends exactly on the home extent
        // clears the flag, and the view is then fitted from the whole basin again; any other
        // extent is kept as the starting point.
        m_zoomedIn = m_map->extent() != m_map->homeExtent();
        keepAspect();
    });
    connect(m_map, &MapWidget::mouseMoved, this, [this](const QPoint&, const QPointF& at) {
        const std::optional<qsizetype> shape = m_map->shapeAt(m_areaIndex, at);
        m_status->setText(shape ? tipOfRecord(m_areas->shape(*shape).record) : QString());
    });

    m_chartHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The map is a child of this host without a layout, so nothing resizes it by itself;
    // eventFilter catches the host's resize and layoutChart fits the map to it.
    m_chartHost->installEventFilter(this);
    m_status->setObjectName(QStringLiteral("lbMapStatus"));
    m_status->setTextFormat(Qt::PlainText); // an area's values as stored
    m_unmatched->setObjectName(QStringLiteral("lbUnmatched"));
    m_unmatched->setAccessibleName(resultstexts::unmatchedList);
    m_unmatched->setReadOnly(true);
    // Room for four lines of text plus 12 pixels, so a long list scrolls instead of taking height
    // from the map: a line spacing of 16 gives 76 pixels.
    m_unmatched->setFixedHeight(m_unmatched->fontMetrics().lineSpacing() * 4 + 12);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(m_chartHost, 1);
    left->addWidget(m_status);
    left->addWidget(m_unmatched);

    auto* panel = new QWidget(this);
    panel->setFixedWidth(panelWidth);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 4, 4, 4);
    panelLayout->setSpacing(4);
    m_cbxShow->setObjectName(QStringLiteral("cbxShow"));
    // The order of the entries must match the values of Mode, since mode() and setMode() convert
    // between index and enum: 0 is Scenario, 1 is Difference.
    m_cbxShow->addItems({resultstexts::showScenario.text(), resultstexts::showDifference.text()});
    // The difference is offered once the two compared scenarios are known.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_cbxShow->model()))
        model->item(int(Mode::Difference))->setEnabled(false);
    m_cbxAT = makeSelector(QStringLiteral("cbxMapAT"), areaTypes, QStringLiteral("AreaType"),
                           QStringLiteral("AreaTypeID"), panel);
    m_cbxRT = makeSelector(QStringLiteral("cbxMapRT"), resultTypes, QStringLiteral("ResultType"),
                           QStringLiteral("FieldName"), panel);
    m_cbxS = makeSelector(QStringLiteral("cbxMapS"), scenariosWithResults,
                          QStringLiteral("ScenarioName"), QStringLiteral("ScenarioID"), panel);
    m_cbxS->setErrorReport(&errorReport);
    m_cbxClasses->setObjectName(QStringLiteral("cbxClasses"));
    // The order matters here too: classMethod and setClassMethod take index 1 for equal intervals,
    // and classMethod reads every other index as quantiles.
    m_cbxClasses->addItems({resultstexts::quantiles.text(), resultstexts::equalIntervals.text()});
    for (auto [text, box] : {std::pair<ModuleText, QComboBox*>{resultstexts::showLabel, m_cbxShow},
                             {resultstexts::areaTypeLabel, m_cbxAT},
                             {resultstexts::resultTypeLabel, m_cbxRT},
                             {resultstexts::scenarioLabel, m_cbxS},
                             {resultstexts::classesLabel, m_cbxClasses}}) {
        panelLayout->addWidget(buddyLabel(text, box, panel));
        panelLayout->addWidget(box);
        panelLayout->addSpacing(6);
        // Sizing by a minimum of 8 characters keeps a long area or scenario name from asking for
        // more width than the fixed panel has.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        // QComboBox emits activated for a user's choice only. Choices set in code, as by setMode
        // or setClassMethod, therefore draw nothing until someone calls a draw.
        connect(box, &QComboBox::activated, this, [this] { guardedDraw(); });
    }
    panelLayout->addSpacing(6);
    auto* save = new QToolButton(panel);
    save->setDefaultAction(m_pictures->actSavePicture());
    save->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    save->setMinimumHeight(26);
    panelLayout->addWidget(save);
    panelLayout->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(panel);
}

TResultsMapTab::~TResultsMapTab() = default;

// Forgetting what is loaded makes the next loadLayers read both files again. Nothing is read or
// redrawn here, so the old shapes stay on the map until then.
void TResultsMapTab::setMapFolder(const QString& folder) {
    m_files = MapFiles(folder);
    m_loadedFile.clear();
    m_outlinesLoaded = false;
}

TResultsMapTab::Mode TResultsMapTab::mode() const {
    return m_cbxShow->currentIndex() == int(Mode::Difference) ? Mode::Difference : Mode::Scenario;
}

void TResultsMapTab::setMode(Mode mode) {
    m_cbxShow->setCurrentIndex(int(mode));
}

ChoroplethScale::Method TResultsMapTab::classMethod() const {
    return m_cbxClasses->currentIndex() == 1 ? ChoroplethScale::Method::EqualIntervals
                                             : ChoroplethScale::Method::Quantiles;
}

void TResultsMapTab::setClassMethod(ChoroplethScale::Method method) {
    m_cbxClasses->setCurrentIndex(method == ChoroplethScale::Method::EqualIntervals ? 1 : 0);
}

// A scenario number above 0 counts as named, and both are needed for the entry to be enabled.
// Disabling it does not change the choice: after showDifference(3, 0) a tab already in difference
// mode stays there, and its next draw says in the title that there are no compared scenarios. A
// hidden tab only stores the numbers for a later drawMap.
void TResultsMapTab::showDifference(int scenarioA, int scenarioB) {
    m_scenarioA = scenarioA;
    m_scenarioB = scenarioB;
    if (auto* model = qobject_cast<QStandardItemModel*>(m_cbxShow->model()))
        model->item(int(Mode::Difference))->setEnabled(scenarioA > 0 && scenarioB > 0);
    if (mode() == Mode::Difference && isVisible())
        guardedDraw();
}

// Sets the selectors without drawing. The scenario comes from row 0 of the list, not from its
// current row; a closed or empty list clears the selector, so no earlier scenario stays chosen.
void TResultsMapTab::resetChoices() {
    m_cbxAT->setKeyValue(m_irrigation.qryResultAreas().value(QStringLiteral("AreaTypeID")));
    m_cbxRT->setKeyValue(m_irrigation.tblResultTypes().value(QStringLiteral("FieldName")));
    const QueryView& current = m_scenarios.qrySHasResults();
    if (current.isActive() && current.recordCount() > 0)
        m_cbxS->setKeyValue(current.valueAt(0, current.fieldIndex(QStringLiteral("ScenarioID"))));
    else
        m_cbxS->setCurrentIndex(-1);
}

// For calls that come from signals: an exception must not escape into Qt's event loop, so the
// error report takes it. drawMap called directly throws to its caller.
void TResultsMapTab::guardedDraw() {
    m_errorReport.guard(resultstexts::resultsMap, [this] { drawMap(); });
}

QStringList TResultsMapTab::recordLabels() const {
    // One label per record: the rings of a record share it.
    QStringList labels;
    for (const MapShape& shape : m_areas->shapes()) {
        // Fills up with empty labels so that the index stays the record number even where a record
        // has no shape. Shapes of records 0 and 2 labelled A and C give the list A, empty, C.
        while (labels.size() <= shape.record)
            labels.append(QString());
        labels[shape.record] = shape.label;
    }
    return labels;
}

// Brings both layers in line with the folder and area type, reading only what is not loaded yet.
// The list of missing files starts afresh on each call, as unmatchedText and drawScenario report
// the latest state.
void TResultsMapTab::loadLayers(int areaType) {
    m_missingFiles.clear();
    const QString outline = m_files.FindMapFile(MapFiles::outlineFile());
    const QString area = m_files.FindMapFile(MapFiles::areaFile(areaType));
    if (outline.isEmpty())
        m_missingFiles.append(MapFiles::outlineFile());
    if (area.isEmpty())
        m_missingFiles.append(MapFiles::areaFile(areaType));
    if (!outline.isEmpty() && !m_outlinesLoaded) {
        // Read into a local layer and swapped in only on success: if reading throws, the old
        // shapes stay and the flag still asks for a load. The area file below is handled the same
        // way.
        MapLayer loaded;
        LoadShapeFile(loaded, outline, nullptr, {}, {}, nullptr);
        m_outlines->swapShapes(loaded);
        m_outlinesLoaded = true;
    }
    if (area.isEmpty()) {
        // Without a file the areas of the previous type must not stay on the map. Clearing
        // m_loadedFile as well makes a return to that type read its file again.
        MapLayer none;
        m_areas->swapShapes(none);
        m_loadedFile.clear();
        return;
    }
    // The same file keeps its shapes and the user's zoom, so changing only the scenario, result or
    // classes does not move the view.
    if (area == m_loadedFile)
        return;
    // Labels read by row, without moving the map table's current row (the
    // map page reads the same table).
    const DataSet& table =
        MapFiles::isZoneType(areaType) ? m_irrigation.tblMapIZones() : m_irrigation.tblMapAEZones();
    QStringList labels;
    // A closed table leaves the labels empty, and a null pointer then goes to the loader in place
    // of a list.
    if (table.isActive()) {
        const int column = table.fieldIndex(MapFiles::labelColumn(areaType));
        for (int row = 0; row < table.recordCount(); ++row)
            labels.append(table.valueAt(row, column).toString());
    }
    LabelList rows(labels);
    MapLayer loaded;
    LoadShapeFile(loaded, area, labels.isEmpty() ? nullptr : &rows, MapFiles::labelColumn(areaType),
                  {}, nullptr);
    m_areas->swapShapes(loaded);
    m_loadedFile = area;
    // A newly read area file starts from the whole basin; the extent itself changes when fillMap
    // reaches layoutChart.
    m_zoomedIn = false;
}

// The list holds only scenarios with current results, so a compared scenario may be absent from
// it; its number then stands in for the name.
QString TResultsMapTab::scenarioName(int scenario) const {
    const QueryView& list = m_scenarios.qrySHasResults();
    if (list.isActive()) {
        const int id = list.fieldIndex(QStringLiteral("ScenarioID"));
        const int name = list.fieldIndex(QStringLiteral("ScenarioName"));
        for (int row = 0; row < list.recordCount(); ++row)
            if (list.valueAt(row, id).toInt() == scenario)
                return list.valueAt(row, name).toString();
    }
    return resultstexts::scenarioNumber(scenario);
}

void TResultsMapTab::drawMap() {
    const WaitCursor wait;
    const int areaType = m_cbxAT->keyValue().toInt();
    loadLayers(areaType);

    const QString column = sql::resultColumnNamed(m_cbxRT->keyValue().toString());
    const bool difference = mode() == Mode::Difference;
    // Outside difference mode both numbers are the same scenario, and fillMap then shows the value
    // instead of the difference.
    const int a = difference ? m_scenarioA : m_cbxS->keyValue().toInt();
    const int b = difference ? m_scenarioB : a;
    QString title = m_cbxRT->currentText();
    // The second title line gives the first reason that applies: no value column, then the
    // scenario names, then the lack of a scenario. fillMap runs in every case, so the legend title
    // and the lists below stay in step with the choices.
    if (column.isEmpty())
        title += QLatin1Char('\n') + resultstexts::noStoredValue.text();
    else if (a > 0 && b > 0)
        title +=
            QLatin1Char('\n') +
            (difference ? resultstexts::lessOf(scenarioName(a), scenarioName(b)) : scenarioName(a));
    else
        title += QLatin1Char('\n') + (difference ? resultstexts::noComparedScenarios.text()
                                                 : resultstexts::noScenarioWithResults.text());
    fillMap(areaType, column, a, b, difference, title);
}

// Uses one scenario for both sides and leaves the selectors alone, though the class method still
// comes from the classes selector through fillMap. A missing file does not stop the drawing; the
// return value reports it afterwards, whether it is the area file or the outline file.
bool TResultsMapTab::drawScenario(int scenarioId, const QString& scenarioTitle, int areaTypeId,
                                  const QString& resultColumn, const QString& resultTitle) {
    loadLayers(areaTypeId);
    fillMap(areaTypeId, sql::resultColumnNamed(resultColumn), scenarioId, scenarioId, false,
            resultTitle + QLatin1Char('\n') + scenarioTitle);
    return m_missingFiles.isEmpty();
}

void TResultsMapTab::fillMap(int areaType, const QString& column, int a, int b, bool difference,
                             const QString& title) {

    // Every area of the type by name, with the value shown; without a value
    // column or a scenario the names still come, so that the lists below say
    // what does not meet.
    const bool withValues = !column.isEmpty() && a > 0 && b > 0;
    // Without values the query still needs a column and numbers, so the first result column and
    // numbers no lower than 0 are passed. Only the names are used from such rows, as each value is
    // then set to empty.
    const QList<AreaDifference> rows =
        ScenarioComparison(m_irrigation.connection())
            .results(std::max(a, 0), std::max(b, 0),
                     withValues ? column : sql::resultColumns().front(), areaType);
    QStringList names;
    QList<std::optional<double>> values;
    for (const AreaDifference& row : rows) {
        names.append(row.areaName);
        values.append(!withValues ? std::nullopt : difference ? row.difference : row.value);
    }

    m_recordNames = recordLabels();
    m_join = MapAreaJoin::join(m_recordNames, names);
    m_recordValues.clear();
    QList<double> drawn;
    QList<bool> counted(names.size(), false);
    bool anyWithout = false;
    // areaOfRecord holds an index into names, or a negative number for a record without an area.
    // If records 0 and 1 both belong to area 4 with value 12.5, each gets 12.5 in m_recordValues,
    // but drawn receives it once, so the class limits do not lean towards areas made of many
    // records.
    for (qsizetype r = 0; r < m_join.areaOfRecord.size(); ++r) {
        const int area = m_join.areaOfRecord[r];
        const std::optional<double> value = area >= 0 ? values[area] : std::nullopt;
        m_recordValues.append(value);
        if (!value)
            anyWithout = true;
        else if (!counted[area]) {
            counted[area] = true; // an area drawn in pieces counts once
            drawn.append(*value);
        }
    }
    m_scale = ChoroplethScale(drawn, classMethod(),
                              difference ? ChoroplethScale::Ramp::Diverging
                                         : ChoroplethScale::Ramp::Sequential);
    // Starts from the layer's present style, so the outline and fill settings survive and only the
    // colours per record are replaced. An invalid colour marks a record without a value.
    LayerStyle style = m_map->layerStyle(m_areaIndex);
    style.recordColors.clear();
    for (const std::optional<double>& value : std::as_const(m_recordValues))
        style.recordColors.append(value ? m_scale.colorOf(*value) : QColor());
    if (style.recordColors.isEmpty())
        style.recordColors.append(QColor()); // no values: every shape grey
    m_map->setLayerStyle(m_areaIndex, style);
    m_map->setLegend(m_scale.legend(title, anyWithout, style.noValueColor));
    // The legend's size affects the room left for the plot, so the extent is fitted after the
    // legend is set.
    layoutChart();
    m_unmatched->setPlainText(unmatchedText());
}

// The missing files get a first line only when there are any; the two lines on areas and shapes
// always follow, with a count of 0 and the word for none when a list is empty.
QString TResultsMapTab::unmatchedText() const {
    QStringList lines;
    if (!m_missingFiles.isEmpty())
        lines.append(resultstexts::mapFilesNotFound(m_files.folder(),
                                                    m_missingFiles.join(QStringLiteral(", "))));
    const auto line = [](const QString& what, const QStringList& names) {
        return resultstexts::unmatchedLine(what, names.size(),
                                           names.isEmpty() ? resultstexts::none.text()
                                                           : names.join(QStringLiteral(", ")));
    };
    lines.append(line(resultstexts::areasWithoutShape, m_join.areasWithoutShape));
    lines.append(line(resultstexts::shapesWithoutArea, m_join.shapesWithoutArea));
    return lines.join(QLatin1Char('\n'));
}

// Tests run from the least known to the most: unknown record, no area, no value, value. Before the
// first draw there are no record names, so the tip is empty. Records count from 0 but are shown
// from 1, so an unlabelled record 0 appears as number 1.
QString TResultsMapTab::tipOfRecord(qsizetype record) const {
    if (record < 0 || record >= m_recordNames.size())
        return {};
    const QString& name = m_recordNames[record];
    const QString shown = name.isEmpty() ? resultstexts::recordNumber(record + 1) : name;
    if (m_join.areaOfRecord.value(record, -1) < 0)
        return resultstexts::noArea(shown);
    if (record >= m_recordValues.size() || !m_recordValues[record].has_value())
        return resultstexts::noValue(shown);
    return resultstexts::shapeValue(shown, AxisScale::text(m_recordValues[record].value()));
}

bool TResultsMapTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_chartHost && event->type() == QEvent::Resize)
        layoutChart();
    // The base class returns false, so the host still receives its own resize event.
    return QWidget::eventFilter(watched, event);
}

// The geometry comes first, because keepAspect measures the plot inside the map's new size.
void TResultsMapTab::layoutChart() {
    m_map->setGeometry(m_chartHost->rect());
    keepAspect();
}

// Fits the chosen extent to the plot's present size and the shape of the screen's pixels, so it
// has to run again whenever either the plot or the zoom changes.
void TResultsMapTab::keepAspect() {
    // Widened from the whole basin unless zoomed in, so that a plot resized
    // by a longer or shorter legend does not widen the view step by step.
    m_map->setExtent(keepMapAspect(m_zoomedIn ? m_map->extent() : fullExtent,
                                   m_map->plotRect().size(), pixelAspectRatio(m_map->screen())));
}

} // namespace fl
