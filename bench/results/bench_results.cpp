// The results page on the large synthetic basin L (BasinSize::large(): 200
// scenarios, every one calculated and shown; area type 2 with 100 regions,
// so 20 000 bars), measured as interleaved runs, each figure against a bare
// baseline doing the same work:
//
//   data:  the cross-tab, the chart's rows and the detailed statement opened
//          by the calculation module with grids bound to them, against bare
//          prepared QSqlQuery walks of the same statements (for the cross-tab
//          the row and cell statements the dialect module produces);
//   chart: the chart filled from the rows and painted at 1600 x 900, against
//          a bare QPainter loop drawing the same bars, labels and legend
//          squares into an image of that size;
//
// for the first refresh (Gross margin, regions) and for switching the result
// type (to Annual) and the area type (to type 3, 95 catchments).
//   bench_results [REPEATS] [--keep FILE]
//     (default 7 repeats; --keep leaves the calculated basin in FILE)
#include "core/progress.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/datasource.h"
#include "data/queryview.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "data/sqltexts.h"
#include "data/translatedsql.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "engine/tdmscenarios.h"
#include "quietprogress.h"
#include "results/resultschart.h"
#include "sqlitebasin.h"
#include "timing.h"
#include "widgets/db/dbgrid.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_results: %s\n", what);
        std::exit(1);
    }
}

using fl::bench::Figures;
using fl::bench::millisecondsOf;

/// Runs a prepared statement of the backend and reads every value of every row.
qint64 walk(QSqlDatabase& db, const fl::SqlText& text, const QVariantMap& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    check(query.prepare(text.sql), "prepare failed");
    for (int i = 0; i < text.placeholders.size(); ++i)
        query.bindValue(i, values.value(text.placeholders[i]));
    check(query.exec(), "exec failed");
    qint64 cells = 0;
    const int columns = query.record().count();
    while (query.next())
        for (int c = 0; c < columns; ++c)
            cells += query.value(c).isValid();
    return cells;
}

/// The bars, labels and legend of the chart drawn with a bare QPainter.
void paintBare(QImage& image, const fl::ChartBars& bars) {
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF plot(60, 50, image.width() - 360, image.height() - 120);
    const int categories = int(bars.categories.size());
    const int series = int(bars.series.size());
    double high = 1;
    for (const auto& values : bars.values)
        for (double v : values)
            high = std::max(high, v);
    painter.drawText(QRectF(0, 10, image.width(), 30), Qt::AlignHCenter, QStringLiteral("Title"));
    const double slot = plot.width() / std::max(1, categories);
    const double width = slot * 0.8 / std::max(1, series);
    for (int s = 0; s < series; ++s) {
        const QColor colour = QColor::fromHsvF(std::fmod(s * 0.618, 1.0), 0.55, 0.8);
        painter.setPen(colour.darker(130));
        painter.setBrush(colour);
        for (int c = 0; c < categories; ++c) {
            const double h = bars.values[size_t(s)][size_t(c)] / high * plot.height();
            painter.drawRect(QRectF(plot.left() + c * slot + slot * 0.1 + s * width,
                                    plot.bottom() - h, width, h));
        }
        painter.drawRect(QRectF(plot.right() + 20, plot.top() + s * 4.0, 8, 3));
    }
    painter.setPen(Qt::black);
    for (int c = 0; c < categories; ++c)
        painter.drawText(
            QRectF(plot.left() + c * slot, plot.bottom() + 4 + (c % 2) * 14, 2 * slot, 14),
            Qt::AlignHCenter, bars.categories[c]);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeats = 7;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            repeats = std::max(1, atoi(argv[i]));
    }

    QTemporaryDir folder;
    const QString path = keep.isEmpty() ? folder.filePath(QStringLiteral("L.db")) : keep;
    QFile::remove(path);
    fl::bench::writeSQLiteBasin(path, fl::BasinGenerator::synthetic(fl::BasinSize::large()));
    fl::Connection connection;
    fl::bench::openSQLiteFile(connection, path);
    fl::ScriptedMessages messages;
    fl::bench::QuietProgressFactory progress;
    fl::TdmScenarios scenarios(connection, messages, progress);
    std::fprintf(stderr, "calculating basin L ...\n");
    scenarios.CalculateScenarios();
    check(scenarios.lastRun().committed, "the calculation failed");

    // The page's grids over the module's views.
    fl::DataSource xtabSource(&scenarios.xtabResults());
    fl::DataSource detailSource(&scenarios.qryResultsDetail_S_AT());
    fl::DbGrid xtabGrid;
    xtabGrid.setReadOnly(true);
    xtabGrid.setDataSource(&xtabSource);
    fl::DbGrid detailGrid;
    detailGrid.setReadOnly(true);
    detailGrid.setDataSource(&detailSource);
    xtabGrid.resize(1600, 207);
    detailGrid.resize(1600, 600);
    xtabGrid.show();
    detailGrid.show();

    fl::TResultsChart chart;
    chart.resize(1600, 900);
    chart.show();
    QApplication::processEvents();

    QSqlDatabase db = connection.database();
    const fl::SqlDialect& dialect = connection.dialect();
    const auto resultsAT = dialect.translate(fl::sql::qryResults_AT);
    const auto detail = dialect.translate(fl::sql::qryResultsDetail_S_AT);

    struct Case {
        const char* name;
        QString column;
        int areaType;
    };
    const std::vector<Case> cases = {{"refresh (Gross margin, regions)", "GrossMargin_Rk", 2},
                                     {"switch result type (Annual)", "Annual", 2},
                                     {"switch area type (catchments)", "Annual", 3}};
    struct Result {
        Figures data, bareData, chart, bareChart;
        Figures release, fill, layout, paint; // the parts of chart
        int bars = 0;
    };
    std::vector<Result> results(cases.size());
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);

    for (int r = 0; r < repeats; ++r) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            Result& result = results[k];
            const int firstScenario = 1;
            const auto xtab = dialect.translate(fl::sql::xtabResults(c.column));
            const QVariantMap values{{QStringLiteral("AreaTypeID"), c.areaType},
                                     {QStringLiteral("ScenarioID"), firstScenario}};
            result.bareData.ms.push_back(millisecondsOf([&] {
                walk(db, xtab->main, values);
                walk(db, xtab->cells, values);
                walk(db, resultsAT->main, values);
                walk(db, detail->main, values);
            }));
            result.data.ms.push_back(millisecondsOf([&] {
                scenarios.OpenSummaryResults(c.column, c.areaType, nullptr);
                scenarios.OpenDetailResults(firstScenario, c.areaType);
            }));
            double release = 0, fill = 0, layout = 0, paint = 0;
            result.chart.ms.push_back(millisecondsOf([&] {
                release = millisecondsOf([&] { chart.clearBars(); }); // the previous chart's bars
                fill = millisecondsOf([&] {
                    chart.rebuild(
                        scenarios.qryResults_AT(),
                        {QStringLiteral("Scenario"), QStringLiteral("AreaName"), c.column, true});
                });
                layout = millisecondsOf(
                    [] { QApplication::processEvents(); }); // the chart lays itself out
                paint = millisecondsOf([&] { chart.viewport()->repaint(); });
            }));
            result.release.ms.push_back(release);
            result.fill.ms.push_back(fill);
            result.layout.ms.push_back(layout);
            result.paint.ms.push_back(paint);
            const fl::ChartBars bars = chart.bars();
            result.bars = int(bars.series.size() * bars.categories.size());
            result.bareChart.ms.push_back(millisecondsOf([&] {
                const fl::ChartBars filled = fl::ChartBars::fill(
                    scenarios.qryResults_AT(),
                    {QStringLiteral("Scenario"), QStringLiteral("AreaName"), c.column, true});
                paintBare(image, filled);
            }));
        }
    }

    std::printf("bench_results: basin L, %d interleaved runs, medians (min-max) in ms\n", repeats);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Result& r = results[k];
        std::printf("%s: %d bars\n", cases[k].name, r.bars);
        std::printf("  data   page %8.1f (%.1f-%.1f)  bare %8.1f (%.1f-%.1f)  ratio %.2f\n",
                    r.data.median(), r.data.low(), r.data.high(), r.bareData.median(),
                    r.bareData.low(), r.bareData.high(), r.data.median() / r.bareData.median());
        std::printf("  chart  page %8.1f (%.1f-%.1f)  bare %8.1f (%.1f-%.1f)  ratio %.2f\n",
                    r.chart.median(), r.chart.low(), r.chart.high(), r.bareChart.median(),
                    r.bareChart.low(), r.bareChart.high(), r.chart.median() / r.bareChart.median());
        std::printf("         of which release %.1f, fill %.1f, layout %.1f, paint %.1f\n",
                    r.release.median(), r.fill.median(), r.layout.median(), r.paint.median());
    }
    return 0;
}
