/*
 * Composes the scenario report in a ReportDocument and then writes it out as a PDF. write() checks
 * the result column, reads the chosen scenarios, adds the parts in page order, and opens the
 * output file only after the last part has been added. Text and tables are built at once, while
 * charts and maps are added as callbacks that paint when handed a painter. Those callbacks share
 * the off-screen widgets prepared by the constructor, so each one sets its widget's contents anew
 * before painting. Headings and table columns take scenario names from shownName(), which keeps
 * the out-of-date mark the same throughout.
 */
#include "results/scenarioreport.h"

#include "core/displaypattern.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "core/progress.h"
#include "csv/exportdestination.h"
#include "data/connection.h"
#include "data/datasource.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "engine/scenariocomparison.h"
#include "engine/scenarioreportfacts.h"
#include "engine/tdmscenarios.h"
#include "maps/view/mapwidget.h"
#include "report/reportdocument.h"
#include "results/areadifferencemodel.h"
#include "results/detailcolumns.h"
#include "results/resultschart.h"
#include "results/resultstexts.h"
#include "results/scenarioreporttexts.h"
#include "results/tresultsmaptab.h"

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLegend>
#include <QPainter>
#include <QSqlDatabase>
#include <QSvgGenerator>
#include <QSvgRenderer>

namespace fl {

namespace texts = scenarioreporttexts;

namespace {

/// How many scenarios share one cross-tab table across the page.
constexpr int scenariosPerTable = 6;
/// The drawn size of the chart and the map before they are scaled to the page.
constexpr QSize chartSize(1100, 640);
constexpr QSize mapSize(1000, 820);

/// A widget drawn by itself, off the screen, at a size of its own.
void prepareOffscreen(QWidget& widget, QSize size) {
    // Must be set before show(): the widget then counts as shown, and lays out its children,
    // without a window appearing.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(size);
    widget.show();
    // Delivers the layout and resize events still waiting in the queue, so that the size is
    // settled before anything is drawn.
    QCoreApplication::sendPostedEvents();
}

/// The chart as its picture draws it, scaled into target with its
/// proportions kept. It is recorded as SVG at the screen's resolution and
/// replayed in vectors: painted straight onto the PDF page, its fonts would
/// be sized for the page's resolution and then scaled up with the rest.
void paintChart(TResultsChart& chart, QPainter& painter, const QRectF& target) {
    // Setting a title or bars can leave posted events behind; they are handled here so that the
    // recording sees the finished chart.
    QCoreApplication::sendPostedEvents();
    QBuffer recorded;
    recorded.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&recorded);
    svg.setSize(chart.size());
    svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
    // Font sizes in points are turned into pixels by this resolution, so it has to be the chart's
    // own for text and plot to keep their proportions.
    svg.setResolution(chart.logicalDpiX());
    {
        // The inner block ends the recorder before the buffer is read: the generator completes the
        // SVG when its painter ends.
        QPainter recorder(&svg);
        chart.render(&recorder, QRectF(QPointF(0, 0), chart.size()));
    }
    QSvgRenderer replay(recorded.data());
    replay.setAspectRatioMode(Qt::KeepAspectRatio);
    replay.render(&painter, target);
}

/// The map as its picture draws it, scaled into target with its
/// proportions kept (its clipping needs the painter itself, not a record).
void paintMap(const MapWidget& map, QPainter& painter, const QRectF& target) {
    // The smaller of the two ratios fits both sides. A map of 1000 by 820 in a target of 500 by
    // 500 gives min(0.5, 0.61) = 0.5, so it is drawn 500 by 410 from the target's top left corner.
    const double scale = std::min(target.width() / map.width(), target.height() / map.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    // Set after the scaling, so the clip is in the map's own pixels. Intersecting keeps a clip the
    // painter already has.
    painter.setClipRect(QRectF(QPointF(0, 0), map.size()), Qt::IntersectClip);
    map.paintChartForPrint(painter);
    painter.restore();
}

// An invalid time is printed as the text "never", so a scenario without a stored time still fills
// its field.
QString shownDateTime(const QDateTime& when) {
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : texts::never.text();
}

/// A scenario's name as every part of the report prints it: control
/// characters visible, out-of-date figures marked.
QString shownName(const ScenarioFacts& facts) {
    const QString name = escapeControls(facts.name, false);
    return facts.current ? name : texts::outOfDate(name);
}

// A missing percentage gives an empty cell, which keeps it apart from a real 0.
QString percentText(std::optional<int> percent) {
    return percent ? QString::number(*percent) : QString();
}

/// The scenario's own crop-mix or method changes and those it inherited
/// (the rows its parent has the same).
ReportTable changesTable(const QList<InputDifference>& inputs, InputDifference::Kind kind) {
    // Header, weights, numeric and the cells of each row are lists in the same column order; a
    // column added to one has to be added to the others. The two kinds differ only in the headings
    // of the second and fourth columns.
    ReportTable table;
    const bool crops = kind == InputDifference::Kind::CropMix;
    table.header = {texts::region, crops ? texts::enterprise.text() : texts::oldMethod.text(),
                    texts::replacePercent, crops ? texts::mix.text() : texts::newMethod.text(),
                    texts::source};
    table.weights = {2.2, 2.2, 0.9, 2.2, 1.0};
    table.numeric = {false, false, true, false, false};
    for (const InputDifference& input : inputs) {
        // Removed rows are left out, so a scenario whose only differences are removals gets an
        // empty table, which write() replaces by a short text.
        if (input.kind != kind || input.status == ChangeStatus::Removed)
            continue;
        const bool inherited = input.status == ChangeStatus::Same;
        table.rows.append({escapeControls(input.region, false),
                           escapeControls(input.replaced, false), percentText(input.percent),
                           escapeControls(input.replacement, false),
                           inherited ? texts::inherited.text() : texts::own.text()});
        // Appended in step with rows, one flag for each row, so that a flag's position tells which
        // row it belongs to.
        table.marked.append(inherited);
    }
    return table;
}

} // namespace

// Holds the three data sources over the lists of the data modules. They are kept as members of the
// report because the map tab is given references to them.
class ScenarioReport::Lists {
public:
    Lists(TdmIrrigation& irrigation, TdmScenarios& scenarios)
        : areaTypes(&irrigation.qryResultAreas())
        , resultTypes(&irrigation.tblResultTypes())
        , withResults(&scenarios.qrySHasResults()) {}
    DataSource areaTypes;
    DataSource resultTypes;
    DataSource withResults;
};

ScenarioReport::ScenarioReport(TdmIrrigation& irrigation, TdmScenarios& scenarios,
                               Messages& messages, ErrorReport& errorReport)
    : m_irrigation(irrigation)
    , m_scenarios(scenarios)
    , m_chart(std::make_unique<TResultsChart>())
    , m_differenceChart(std::make_unique<TResultsChart>())
    , m_lists(std::make_unique<Lists>(irrigation, scenarios)) {
    // Created in the body rather than the initializer list: it needs *m_lists, and m_lists is
    // declared, and so initialized, after m_map.
    m_map = std::make_unique<TResultsMapTab>(irrigation, scenarios, m_lists->areaTypes,
                                             m_lists->resultTypes, m_lists->withResults, messages,
                                             errorReport);
    m_differenceChart->chart()->legend()->setAlignment(Qt::AlignTop);
    prepareOffscreen(*m_chart, chartSize);
    prepareOffscreen(*m_differenceChart, chartSize);
    // The size applies to the whole tab; the map inside it gets what the tab's layout leaves,
    // which is why write() asks the map widget for its proportions instead of using mapSize.
    prepareOffscreen(*m_map, mapSize);
}

// Defined here, where Lists and the widget classes are complete: the header only declares them,
// and unique_ptr needs the full type to delete one.
ScenarioReport::~ScenarioReport() = default;

// The folder matters to the map pages alone; the other parts of the report do not use it.
void ScenarioReport::setMapFolder(const QString& folder) {
    m_map->setMapFolder(folder);
}

// A connection with a database file is named by that file. Otherwise host and database are
// combined: host "server" with database "north" gives "server (north)".
QString ScenarioReport::basinOf(const Connection& connection) {
    const QString file = connection.databaseFile();
    if (!file.isEmpty())
        return file;
    const QSqlDatabase database = connection.database();
    return QStringLiteral("%1 (%2)").arg(database.hostName(), database.databaseName());
}

int ScenarioReport::write(const ScenarioReportChoice& choice, const QString& file,
                          Progress* progress) {
    Connection& connection = m_irrigation.connection();
    // Checked ahead of all reading, so a wrong column ends the report before any page is composed
    // or the output file is touched.
    const QString column = sql::checkedResultColumn(choice.resultColumn);
    ScenarioReportFacts facts(connection);
    ScenarioComparison comparison(connection);
    // One step for each scenario and one for the writing. With three scenarios there are 4 steps:
    // composing reports 0, 1 and 2, writing stays at 3, and the last call reports 4 of 4.
    const int steps = int(choice.scenarioIds.size()) + 1;

    QList<ScenarioFacts> chosen;
    // An unknown id throws here and ends the report, unlike a missing parent further down, which
    // costs just its difference page. The order of the ids becomes the order of scenarios in every
    // part.
    for (int id : choice.scenarioIds)
        chosen.append(facts.scenario(id));
    QString resultTitle = facts.resultTypeName(column);
    // Without a title for the result type, the column's own name stands in, so headings and charts
    // are not left blank.
    if (resultTitle.isEmpty())
        resultTitle = column;
    const QString areaTypeTitle = escapeControls(facts.areaTypeName(choice.areaTypeId), false);
    // Taken once, so that the title page and the footer show the same minute however long the
    // report takes.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));

    ReportDocument document;
    document.setCreator(QCoreApplication::applicationName());
    // The three values are filled in by a single arg() call, so a "%2" inside a basin or user name
    // is printed as it is and not taken for a placeholder.
    document.setFooter(
        QStringLiteral("%1 · %2 · %3")
            .arg(escapeControls(m_source.basin, false), escapeControls(m_source.user, false), now));

    // The title page.
    document.addTitle(escapeControls(choice.title));
    QStringList names;
    QStringList stale;
    for (const ScenarioFacts& scenario : std::as_const(chosen)) {
        names.append(shownName(scenario));
        // The note names the stale scenarios without the mark, since its own wording already says
        // that they are out of date.
        if (!scenario.current)
            stale.append(escapeControls(scenario.name, false));
    }
    document.addFields({{texts::basin, escapeControls(m_source.basin, false)},
                        {texts::date, now},
                        {texts::preparedBy, escapeControls(m_source.user, false)},
                        {texts::resultShown, escapeControls(resultTitle, false)},
                        {texts::areaType, areaTypeTitle},
                        {texts::scenarios, names.join(QLatin1Char('\n'))}});
    if (!stale.isEmpty())
        document.addParagraph(texts::outOfDateNote(stale.join(QStringLiteral(", "))), true);

    // Each scenario: what it is and what it changes.
    QHash<int, QList<AreaDifference>> values; // every area of the type, by name
    int step = 0;
    for (const ScenarioFacts& scenario : std::as_const(chosen)) {
        // Reports the number of scenarios finished before this one, so the first is announced at
        // 0.
        if (progress)
            progress->updateProgress(texts::composing(shownName(scenario)), step++, steps);
        document.addPageBreak();
        document.addHeading(shownName(scenario));
        QStringList lineage;
        for (const QString& name : scenario.lineage)
            lineage.append(escapeControls(name, false));
        document.addFields({{texts::description, escapeControls(scenario.description)},
                            {texts::lineage, lineage.join(QStringLiteral(" › "))},
                            {texts::lastChanged, shownDateTime(scenario.lastChanged)},
                            {texts::lastCalculated, shownDateTime(scenario.lastCalculated)}});
        // The changes are taken against the direct parent. What both have alike comes back as Same
        // and is shown as inherited.
        const QList<InputDifference> inputs = comparison.inputs(scenario.id, scenario.parentId);
        for (const auto kind : {InputDifference::Kind::CropMix, InputDifference::Kind::Method}) {
            document.addSubheading(kind == InputDifference::Kind::CropMix
                                       ? texts::cropMixChanges.text()
                                       : texts::methodChanges.text());
            ReportTable table = changesTable(inputs, kind);
            if (table.rows.isEmpty())
                document.addParagraph(texts::noChanges);
            else
                document.addTable(std::move(table));
        }
        // Comparing the scenario with itself is a way to read its own figures: the summary uses
        // just the area names and values of these rows, not the differences.
        values.insert(scenario.id,
                      comparison.results(scenario.id, scenario.id, column, choice.areaTypeId));
    }

    // The summary over the areas shown on the results page.
    const QSet<QString> shownAreas = facts.shownAreaNames(choice.areaTypeId);
    QStringList areas; // with a value for any chosen scenario, by name
    QHash<QString, int> areaIndex;
    // Read as cells[scenario][area], with scenarios in the chosen order and areas in the sorted
    // order. An empty optional means that the scenario has no value for that area.
    std::vector<std::vector<std::optional<double>>> cells(size_t(chosen.size()));
    for (qsizetype s = 0; s < chosen.size(); ++s)
        for (const AreaDifference& row : values.value(chosen[s].id)) {
            // An area gets a row in the summary when it is shown on the results page and at least
            // one chosen scenario has a value for it.
            if (!shownAreas.contains(row.areaName) || !row.value)
                continue;
            if (!areaIndex.contains(row.areaName)) {
                areaIndex.insert(row.areaName, int(areas.size()));
                areas.append(row.areaName);
            }
        }
    // The positions given while collecting are provisional and must be rewritten after the sort.
    // Found as North (0) and East (1), the areas sort to East, North, so North moves to 1 and East
    // to 0; with the old positions, figures would land in the wrong rows.
    std::sort(areas.begin(), areas.end());
    for (qsizetype a = 0; a < areas.size(); ++a)
        areaIndex[areas[a]] = int(a);
    ChartBars bars;
    bars.categories = areas;
    for (qsizetype s = 0; s < chosen.size(); ++s) {
        cells[size_t(s)].resize(size_t(areas.size()));
        // A bar needs a number, so an area without a value is drawn as 0 in the chart, while its
        // cell in the table stays blank.
        std::vector<double> bar(size_t(areas.size()), 0.0);
        for (const AreaDifference& row : values.value(chosen[s].id)) {
            const auto found = areaIndex.constFind(row.areaName);
            // areaIndex holds the shown areas alone, so this lookup also drops the rows of areas
            // that are not shown.
            if (found == areaIndex.constEnd() || !row.value)
                continue;
            cells[size_t(s)][size_t(*found)] = row.value;
            bar[size_t(*found)] = *row.value;
        }
        bars.series.append(shownName(chosen[s]));
        bars.values.push_back(std::move(bar));
    }

    document.addPageBreak();
    document.addHeading(texts::summaryHeading(escapeControls(resultTitle, false), areaTypeTitle));
    if (areas.isEmpty()) {
        document.addParagraph(texts::noResults);
    } else {
        TResultsChart* chart = m_chart.get();
        const QString chartTitle = resultTitle;
        // The first argument is height divided by width, here 640 / 1100, about 0.58. The bars and
        // title are captured as copies and the chart as a pointer, so the widget must outlive the
        // drawing.
        document.addPicture(double(chartSize.height()) / chartSize.width(),
                            [chart, bars, chartTitle](QPainter& painter, const QRectF& target) {
                                chart->setTitle(chartTitle);
                                chart->setBars(bars);
                                paintChart(*chart, painter, target);
                            });
        const DisplayPattern pattern(oneDecimalPattern);
        // Splits the scenarios into tables of at most six columns of figures: 14 scenarios give
        // tables for 0 to 5, 6 to 11 and 12 to 13. Each table repeats all the areas.
        for (qsizetype first = 0; first < chosen.size(); first += scenariosPerTable) {
            const qsizetype last = std::min(first + scenariosPerTable, chosen.size());
            ReportTable table;
            table.header.append(resultstexts::area);
            table.weights.append(2.0);
            table.numeric.append(false);
            for (qsizetype s = first; s < last; ++s) {
                table.header.append(shownName(chosen[s]));
                table.weights.append(1.0);
                table.numeric.append(true);
            }
            for (qsizetype a = 0; a < areas.size(); ++a) {
                QStringList row{escapeControls(areas[a], false)};
                for (qsizetype s = first; s < last; ++s) {
                    const auto& value = cells[size_t(s)][size_t(a)];
                    // Tests for the presence of a value and not for its size, so a stored 0 is
                    // printed as a number.
                    row.append(value ? pattern.format(*value) : QString());
                }
                table.rows.append(row);
            }
            document.addTable(std::move(table));
        }
    }

    // Each scenario's monthly detail table, as the detailed results tab shows it.
    const QList<GridColumn> detail = detailColumns();
    for (const ScenarioFacts& scenario : std::as_const(chosen)) {
        document.addPageBreak();
        document.addHeading(texts::detailHeading(shownName(scenario), areaTypeTitle));
        Statement query(connection, sql::qryResultsDetail_S_AT);
        query.bind(QStringLiteral("ScenarioID"), scenario.id);
        query.bind(QStringLiteral("AreaTypeID"), choice.areaTypeId);
        RowSet rows = query.open();
        ReportTable table;
        table.fontPoints = 5.6;
        // Both lists run parallel to the detail columns. Filling them once before the rows saves
        // looking up each field by name and parsing each pattern for every cell.
        QList<int> indexes;
        QList<std::optional<DisplayPattern>> patterns;
        for (const GridColumn& c : detail) {
            table.header.append(c.title.isEmpty() ? c.fieldName : c.title);
            table.weights.append(c.width >= 300 ? 3.2 : 1.0);
            // A display pattern is the sign of a numeric column here; the same test decides below
            // whether a cell is formatted as a number or printed as text.
            table.numeric.append(!c.displayPattern.isEmpty());
            indexes.append(rows.columnIndex(c.fieldName));
            patterns.append(c.displayPattern.isEmpty()
                                ? std::nullopt
                                : std::optional<DisplayPattern>(DisplayPattern(c.displayPattern)));
        }
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList row;
            for (qsizetype c = 0; c < indexes.size(); ++c) {
                const FieldValue value = rows.field(indexes[c]);
                // The null test comes first, since a null converted to a double would be printed
                // as a zero.
                row.append(value.isNull() ? QString()
                           : patterns[c]  ? patterns[c]->format(value.toDouble())
                                          : escapeControls(value.toString(), false));
            }
            table.rows.append(row);
        }
        if (table.rows.isEmpty())
            document.addParagraph(texts::noResults);
        else
            document.addTable(std::move(table));
    }

    // The difference of each scenario from its parent, as the compare tab shows it.
    for (const ScenarioFacts& scenario : std::as_const(chosen)) {
        // A parent id of 0 means that the scenario has no parent, so it gets no difference page.
        if (scenario.parentId == 0)
            continue;
        ScenarioFacts parent;
        try {
            parent = facts.scenario(scenario.parentId);
        } catch (const Error&) {
            continue; // a parent that is gone has nothing to compare with
        }
        document.addPageBreak();
        document.addHeading(texts::differenceHeading(shownName(scenario), shownName(parent)));
        // These rows are not filtered by shownAreas, so the page can list areas that the summary
        // leaves out.
        const QList<AreaDifference> rows =
            comparison.results(scenario.id, parent.id, column, choice.areaTypeId);
        // The model supplies the headings and the text of the cells, so the printed table follows
        // its columns and number formats without repeating them here.
        AreaDifferenceModel model;
        model.setRows(rows, shownName(scenario), shownName(parent));
        ReportTable table;
        for (int c = 0; c < AreaDifferenceModel::columns; ++c) {
            table.header.append(model.headerData(c, Qt::Horizontal).toString());
            table.weights.append(c == AreaDifferenceModel::AreaColumn ? 2.0 : 1.0);
            table.numeric.append(c != AreaDifferenceModel::AreaColumn);
        }
        ChartBars difference;
        difference.series = {
            resultstexts::differenceSeries(shownName(scenario), shownName(parent))};
        difference.values.resize(1);
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < AreaDifferenceModel::columns; ++c)
                cells.append(escapeControls(model.data(model.index(r, c)).toString(), false));
            table.rows.append(cells);
            // An area without a difference keeps its table row but gets no bar. Name and value are
            // added together, so categories and values[0] stay the same length; a difference of 0
            // still counts as one.
            if (const auto d = model.rows()[r].difference) {
                difference.categories.append(model.rows()[r].areaName);
                difference.values[0].push_back(*d);
            }
        }
        // With no difference to draw, the page holds the table alone instead of an empty chart.
        if (!difference.categories.isEmpty()) {
            TResultsChart* chart = m_differenceChart.get();
            const QString chartTitle = resultTitle;
            document.addPicture(
                double(chartSize.height()) / chartSize.width(),
                [chart, difference, chartTitle](QPainter& painter, const QRectF& target) {
                    chart->setTitle(chartTitle);
                    chart->setBars(difference);
                    paintChart(*chart, painter, target);
                });
        }
        document.addTable(std::move(table));
    }

    // Each scenario's results map, when the map files are there.
    for (const ScenarioFacts& scenario : std::as_const(chosen)) {
        // Drawing now tells whether there is a map at all, before a page is started for it. The
        // first failure ends the loop, so the remaining scenarios are not tried.
        if (!m_map->drawScenario(scenario.id, shownName(scenario), choice.areaTypeId, column,
                                 resultTitle))
            break;
        document.addPageBreak();
        document.addHeading(texts::mapHeading(shownName(scenario)));
        TResultsMapTab* map = m_map.get();
        const int id = scenario.id;
        const QString name = shownName(scenario);
        const int areaType = choice.areaTypeId;
        MapWidget& widget = map->chMap();
        // The lower bound of 1 avoids a division by zero for a map widget without width.
        document.addPicture(double(widget.height()) / std::max(widget.width(), 1),
                            [map, id, name, areaType, column, resultTitle](QPainter& painter,
                                                                           const QRectF& target) {
                                // The scenario is drawn again because all map pages share one
                                // widget, which may show a later scenario by the time this picture
                                // is painted.
                                map->drawScenario(id, name, areaType, column, resultTitle);
                                paintMap(map->chMap(), painter, target);
                            });
    }

    // As the CSV exports: beside the file and in place once complete, or
    // into a pipe or terminal as it is.
    ExportDestination destination(file);
    QFile out(destination.writePath());
    if (!out.open(QIODevice::WriteOnly))
        throw Error(destination.failure(out.errorString()));
    // The page count is known only while writing, so the step stays at the last but one and the
    // text alone shows the progress from page to page.
    const int pages = document.write(out, [&](int page, int count) {
        if (progress)
            progress->updateProgress(texts::writingPage(page, count), steps - 1, steps);
    });
    // Closing flushes what is still buffered, and a full disk may show up only then. The error is
    // therefore checked after close() and before publish().
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw Error(destination.failure(out.errorString()));
    // Reached only when everything was written: each failure above throws first, so an incomplete
    // report is not put in place.
    destination.publish();
    if (progress)
        progress->updateProgress(texts::writingPage(pages, pages), steps, steps);
    return pages;
}

} // namespace fl
