// Repaints the map at 1600 x 1000 with the map widget's renderer and with a
// bare QPainter loop over the same precomputed QPolygonFs, interleaved run by
// run; times one hit test over a layer of 100 000 polygons and one zoom with
// its repaint, and prints medians with their spread.
// Then, on basin L (5 000 zones, 100 regions), the results map's repaint (a
// choropleth: colours by record, the legend) against the map page's repaint
// of the same layers; the two must draw the same shapes, which they show by
// drawing the page's own colours through the results map's path, bit for bit.
//   bench_mapview [REPEATS]                 (default 15)
//   bench_mapview REPEATS --results-map     only the results map on basin L
#include "basinmapfiles.h"
#include "benchcheck.h"
#include "demobasin/basingenerator.h"
#include "demobasin/demobasin.h"
#include "maps/reader/attributetable.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/reader/shapefilewriter.h"
#include "maps/view/choroplethscale.h"
#include "maps/view/layergeometry.h"
#include "maps/view/maprenderer.h"
#include "maps/view/mapwidget.h"
#include "maps/view/rainbowpalette.h"
#include "results/mapareajoin.h"
#include "timing.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QStaticText>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Every picture and the map widget get this one size in pixels, so the times of the different
// paths can be set against each other.
const QSize chartSize(1600, 1000);
// The view in map units, x from 15.5 to 31 and y from -33 to -21. The grid of writeLargeLayer is
// laid out to fit inside it, so a change here must be followed there.
const fl::MapExtent basin{{15.5, 31}, {-33, -21}};

using fl::bench::millisecondsOf;
using fl::bench::Spread;
using fl::bench::spreadOf;

// Labels from a list, one row per record, staying on the last.
class LabelRows : public fl::AttributeTable {
public:
    explicit LabelRows(QStringList labels)
        : m_labels(std::move(labels)) {}
    bool isOpen() const override { return true; }
    // The field name is ignored, so any field reads as the current label. QStringList::value gives
    // an empty string for a row outside the list, which covers an empty list.
    QString text(const QString&) const override { return m_labels.value(m_row); }
    double number(const QString&) const override { return 0; }
    // Three labels give the rows 0, 1, 2, 2 and so on. An empty list moves the row to -1, which
    // text() still answers with an empty string. There is no way back to the first row, so each
    // load needs a new LabelRows.
    void next() override { m_row = std::min<qsizetype>(m_row + 1, m_labels.size() - 1); }

private:
    QStringList m_labels;
    // The first label is current before any call of next().
    qsizetype m_row = 0;
};

// What the bare loop draws: one polygon per ring with its fill and pen, the
// labels at the same places, all worked out beforehand.
struct BareLayer {
    // Runs parallel to fills: drawBare takes the colour of polygons[i] from fills[i], so both must
    // get one entry per ring.
    std::vector<QPolygonF> polygons;
    std::vector<QColor> fills; // invalid: not filled
    std::vector<std::pair<QPointF, QStaticText>> labels;
    QPen pen;
};

// The geometry must already have been rebuilt from this same layer, since its value range sets the
// fill colours and its groups place the labels.
BareLayer bareLayerOf(const fl::MapLayer& layer, const fl::LayerGeometry& geometry,
                      const fl::LayerStyle& style) {
    BareLayer bare;
    bare.pen = QPen(style.outlineColor, style.outlineWidth);
    // The painter works in map units under drawBare's transform. A cosmetic pen keeps its width in
    // pixels; otherwise a width of 2 would cover 2 map units, more than a tenth of the view's
    // 15.5.
    bare.pen.setCosmetic(true);
    bare.pen.setJoinStyle(Qt::RoundJoin);
    for (qsizetype i = 0; i < layer.count(); ++i) {
        const std::span<const QPointF> points = layer.points(i);
        // The span only refers to the layer's points, so they are copied into a polygon here,
        // before anything is timed.
        bare.polygons.emplace_back(QList<QPointF>(points.begin(), points.end()));
        bare.fills.push_back(style.filled ? fl::RainbowPalette::colorOf(layer.shape(i).value,
                                                                        geometry.minValue(),
                                                                        geometry.maxValue())
                                          : QColor());
    }
    if (style.showLabels)
        for (const fl::LayerGeometry::Group& group : geometry.groups()) {
            // A group gets one label, taken from its first shape, so an area made of several rings
            // is named once and not once per ring.
            QStaticText text(layer.shape(group.firstShape).label);
            text.setTextFormat(Qt::PlainText);
            text.setPerformanceHint(QStaticText::AggressiveCaching);
            // Lays the text out now, so that this cost falls outside the timed loop. QStaticText
            // lays it out again if it is later drawn with another font or scale, so these
            // arguments have to suit the painter in drawBare.
            text.prepare(QTransform(), QFont());
            bare.labels.emplace_back(group.labelAnchor, text);
        }
    return bare;
}

// Rings are drawn in map units under the transform, then labels in pixels with the transform taken
// off again. The layers are drawn in list order, later ones on top.
void drawBare(QImage& image, const std::vector<BareLayer>& layers, const QRect& plot) {
    QPainter painter(&image);
    // Comes before the clip is set, so the margins around the plot are cleared too and nothing
    // stays from the picture drawn before.
    painter.fillRect(image.rect(), Qt::white);
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const fl::MapTransform transform(basin, plot);
    painter.setTransform(transform.toPixelTransform());
    for (const BareLayer& layer : layers) {
        painter.setPen(layer.pen);
        for (size_t i = 0; i < layer.polygons.size(); ++i) {
            painter.setBrush(layer.fills[i].isValid() ? QBrush(layer.fills[i])
                                                      : QBrush(Qt::NoBrush));
            painter.drawPolygon(layer.polygons[i]);
        }
    }
    // Without this the text would be scaled and placed by the map transform. The clip to the plot
    // stays in force, so labels are still cut at its edge.
    painter.resetTransform();
    painter.setPen(Qt::black);
    // A second pass over the layers, so that no polygon or outline of a later layer covers a label
    // of an earlier one.
    for (const BareLayer& layer : layers)
        for (const auto& [anchor, text] : layer.labels) {
            // The anchor is turned into pixels by hand and the text centred on it: a label of 40 x
            // 12 anchored at (500, 300) is drawn from (480, 294).
            const QPointF at = transform.toPixel(anchor);
            painter.drawStaticText(
                QPointF(at.x() - text.size().width() / 2, at.y() - text.size().height() / 2), text);
        }
}

// The render layers and the map widget are given the addresses of these members, so a scene must
// stay in place and outlive whatever draws it.
struct Scene {
    const char* name;
    fl::MapLayer areas, outlines;
    fl::LayerGeometry areaGeometry, outlineGeometry;
    fl::LayerStyle areaStyle, outlineStyle;
};

// Sets both styles and loads the country outlines. The areas are left to the caller, who must load
// them and rebuild areaGeometry before the scene is drawn or hit-tested.
void prepare(Scene& scene) {
    scene.areaStyle.filled = true;
    scene.areaStyle.showLabels = true;
    scene.outlineStyle.outlineColor = QColor(204, 0, 204);
    scene.outlineStyle.outlineWidth = 2;
    fl::LoadShapeFile(scene.outlines, QStringLiteral(FL_DEMO_MAPS_DIR "/Countries_geo.shp"),
                      nullptr, {}, {}, nullptr);
    // The geometry is derived from the layer's shapes, so it is rebuilt after the load and not
    // before.
    scene.outlineGeometry.rebuild(scene.outlines);
}

void compareRepaints(Scene& scene, int repeats) {
    const fl::MapRenderer renderer;
    // The bare loop takes its plot from the renderer, so both fit the same extent into the same
    // rectangle of pixels.
    const QRect plot = renderer.plotRect(chartSize);
    const QList<fl::RenderLayer> layers{
        {&scene.areas, &scene.areaGeometry, scene.areaStyle},
        {&scene.outlines, &scene.outlineGeometry, scene.outlineStyle}};
    // Polygons, colours and label layouts are built once, outside the timing, so the loop's times
    // hold little but the drawing itself.
    const std::vector<BareLayer> bare{
        bareLayerOf(scene.areas, scene.areaGeometry, scene.areaStyle),
        bareLayerOf(scene.outlines, scene.outlineGeometry, scene.outlineStyle)};
    // Both paths draw into this one image. Premultiplied ARGB is a format that QPainter's raster
    // engine handles quickly.
    QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ours, loop, ratios;
    double first = 0;
    // One round more than asked for, because round 0 is kept out of the medians: 15 repeats make
    // 16 rounds and 15 samples.
    for (int r = 0; r < repeats + 1; ++r) {
        const double a = millisecondsOf([&] {
            QPainter painter(&image);
            renderer.render(painter, chartSize, basin, layers);
        });
        const double b = millisecondsOf([&] { drawBare(image, bare, plot); });
        if (r == 0) {
            first = a; // the labels are laid out at their first drawing
            continue;
        }
        ours.push_back(a);
        loop.push_back(b);
        // Each ratio pairs two neighbouring runs, so a slow spell of the machine tends to touch
        // both sides. 12 ms against 10 ms gives 1.2. The median of these ratios need not equal the
        // ratio of the two medians.
        ratios.push_back(a / b);
    }
    const Spread o = spreadOf(ours), l = spreadOf(loop), q = spreadOf(ratios);
    std::printf("%s (%lld rings, %lld points)\n", scene.name, (long long)scene.areas.count(),
                (long long)scene.areas.allPoints().size());
    std::printf("  map widget repaint   %9.2f ms  (%.2f to %.2f)\n", o.median, o.low, o.high);
    std::printf("  bare QPainter loop   %9.2f ms  (%.2f to %.2f)\n", l.median, l.low, l.high);
    std::printf("  ratio                %9.2f     (%.2f to %.2f)\n", q.median, q.low, q.high);
    std::printf("  first repaint after a load %.2f ms\n", first);
}

void hitTests(const Scene& scene, int repeats) {
    // The fixed seed gives the same sequence of points at every start, so the times of two runs of
    // the program can be compared.
    QRandomGenerator random(7);
    // Points are spread over the whole bounding box, so some fall into the gaps between polygons.
    // Misses are timed like hits, and the count of hits is printed beside the times.
    const QRectF box = scene.areaGeometry.bounds();
    std::vector<double> times;
    int hits = 0;
    // One lookup is too short to judge from a few samples, so there are a hundred per repeat: 1500
    // points for the default of 15.
    for (int r = 0; r < repeats * 100; ++r) {
        const QPointF p(box.left() + random.generateDouble() * box.width(),
                        box.top() + random.generateDouble() * box.height());
        const auto start = Clock::now();
        const std::optional<qsizetype> hit = scene.areaGeometry.shapeAt(scene.areas, p);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        hits += hit.has_value();
    }
    const Spread t = spreadOf(times);
    std::printf("  hit test             %9.1f us  (%.1f to %.1f; %d of %d points hit a shape)\n",
                t.median, t.low, t.high, hits, int(times.size()));
}

void zoomAndRepaint(Scene& scene, int repeats) {
    fl::MapWidget widget;
    // The widget is given pointers to the scene's layers. It is a local of this function, so it is
    // gone before the scene is.
    const int areaIndex = widget.addLayer(&scene.areas, scene.areaStyle);
    widget.addLayer(&scene.outlines, scene.outlineStyle);
    widget.setTipLayer(areaIndex);
    widget.resize(chartSize);
    widget.show();
    widget.setExtent(basin);
    widget.setHomeExtent(basin);
    // grab() paints the widget as a repaint does, on any platform.
    widget.grab();
    // sendEvent returns only after the widget has handled the event, so the handling falls inside
    // the measured time. As Qt has it, a move names no button of its own and only lists those
    // held, while a release names its button but no longer lists it as held.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    std::vector<double> in, out;
    for (int r = 0; r < repeats; ++r) {
        // Read anew in each round and outside the timing, so the mouse positions fit the plot as
        // it stands then.
        const QRect plot = widget.plotRect();
        in.push_back(millisecondsOf([&] {
            // A drag to the right and down, over a rectangle of 300 x 250 pixels, is the gesture
            // that zooms in.
            send(QEvent::MouseButtonPress, plot.topLeft() + QPoint(400, 300), Qt::LeftButton);
            send(QEvent::MouseMove, plot.topLeft() + QPoint(700, 550), Qt::LeftButton);
            send(QEvent::MouseButtonRelease, plot.topLeft() + QPoint(700, 550), Qt::NoButton);
            // Paints at once within the timed step. A repaint that was merely requested would wait
            // for the event loop, which does not run here.
            widget.grab();
        }));
        out.push_back(millisecondsOf([&] {
            // A release to the left of the press, here by 200 pixels, is the gesture that zooms
            // out.
            send(QEvent::MouseButtonPress, plot.center(), Qt::LeftButton);
            send(QEvent::MouseButtonRelease, plot.center() - QPoint(200, 0), Qt::NoButton);
            widget.grab();
        }));
    }
    const Spread i = spreadOf(in), o = spreadOf(out);
    std::printf("  zoom in + repaint    %9.2f ms  (%.2f to %.2f)\n", i.median, i.low, i.high);
    std::printf("  zoom out + repaint   %9.2f ms  (%.2f to %.2f)\n", o.median, o.low, o.high);
}

// 100 000 polygons of 9 points in a 400 x 250 grid over the basin.
void writeLargeLayer(const QString& base) {
    fl::ShapeFileWriter writer(5);
    for (int r = 0; r < 100000; ++r) {
        // The remainder gives the column and the quotient the row: record 401 is column 1, row 1,
        // centred at (15.638, -32.854). The last, 99999, is column 399, row 249, at (30.762,
        // -21.446), still inside the basin's extent.
        const double cx = 15.6 + (r % 400) * 0.038, cy = -32.9 + (r / 400) * 0.046;
        fl::ShapeFileWriter::Part ring;
        for (int i = 0; i < 8; ++i) {
            // The negative angle makes the ring run clockwise, which the shapefile format requires
            // of an outer ring; the other way round would mean a hole.
            const double a = -2 * M_PI * i / 8;
            // The half widths 0.017 and 0.02 stay below half the grid steps, 0.019 and 0.023.
            // Neighbours therefore never touch, and a point lies in one polygon at most.
            ring.append(QPointF(cx + 0.017 * std::cos(a), cy + 0.02 * std::sin(a)));
        }
        // The ninth point closes the ring. It is a copy of the first, since a computed one could
        // differ from it by rounding.
        ring.append(ring.first());
        writer.addRecord({ring});
    }
    writer.save(base);
}

// The results map on basin L against the map page, on the same layers. The
// page path is TfrmMap's drawing: areas filled from the rainbow palette and
// labelled, outlines on top. The results map's path is the tab's: colours by
// record from a choropleth of a value joined to the areas by name, the
// legend beside the plot. First the two are shown to draw the same thing:
// the results map's path given the page's colours, record by record, and no
// legend, must give the page's picture bit for bit.
void resultsMapOnBasinL(int repeats, const fl::bench::Plant& plant) {
    std::printf("basin L: the results map's repaint against the map page's\n");
    const fl::Basin basinL = fl::BasinGenerator::synthetic(fl::BasinSize::large());
    QTemporaryDir dir;
    fl::writeBasinMapFiles(basinL.geometry, dir.path());

    // Each area's value: the screened area of its zones, in hectares.
    std::map<int, double> zoneArea;
    for (const fl::Basin::Zone& zone : basinL.zones)
        zoneArea[zone.zoneId] = zone.screenedArea;
    std::map<int, double> areaValue;
    // A zone linked to several areas counts in full in each of them. Zones of 120 and 80 ha linked
    // to one area give it 200.
    for (const fl::Basin::ZoneArea& link : basinL.zoneAreas)
        areaValue[link.areaId] += zoneArea[link.zoneId];

    for (const bool zones : {true, false}) {
        Scene scene;
        scene.name =
            zones ? "basin L zones + country outlines" : "basin L regions + country outlines";
        prepare(scene);
        // LabelRows matches labels to records by order alone, so this list has to follow the order
        // of the records in the map file.
        QStringList labels;
        if (zones)
            for (const auto& row : basinL.mapZones)
                labels.append(row.hvZone);
        else
            for (const auto& row : basinL.mapRegions)
                labels.append(row.agroZone);
        LabelRows rows(labels);
        fl::LoadShapeFile(
            scene.areas,
            dir.filePath(QString::fromLatin1(zones ? fl::zoneMapName : fl::regionMapName) +
                         QStringLiteral(".shp")),
            &rows, QStringLiteral("LABEL"), {}, nullptr);
        scene.areaGeometry.rebuild(scene.areas);

        // The join and the classes, as the tab makes them.
        QStringList names;
        // Runs parallel to names: the join answers with positions in names, and these are used to
        // look up values.
        QList<double> values;
        for (const fl::Basin::Area& area : basinL.areas)
            if (area.areaTypeId == (zones ? 1 : 2)) {
                names.append(area.areaName);
                values.append(areaValue[area.areaId]);
            }
        const fl::MapAreaJoin join = fl::MapAreaJoin::join(labels, names);
        // Only values that reach the map shape the classes. An area without a shape is left out,
        // and one that several records point to counts once for each of them.
        QList<double> drawn;
        for (int a : join.areaOfRecord)
            if (a >= 0)
                drawn.append(values[a]);
        const fl::ChoroplethScale scale(drawn, fl::ChoroplethScale::Method::Quantiles,
                                        fl::ChoroplethScale::Ramp::Sequential);
        fl::LayerStyle choropleth = scene.areaStyle;
        choropleth.showLabels = false; // the tab shows names in its tips
        choropleth.outlineColor = QColor(96, 96, 96);
        // One colour is appended per record, in record order, because the style looks colours up
        // by record number. A negative index means that no area matched the label, and an invalid
        // colour takes the place of one.
        for (int a : join.areaOfRecord)
            choropleth.recordColors.append(a >= 0 ? scale.colorOf(values[a]) : QColor());
        // The choropleth again, but with labels and the page's outline colour, so that the cost of
        // the labels can be told apart from that of the colours and the legend.
        fl::LayerStyle labelled = choropleth;
        labelled.showLabels = true;
        labelled.outlineColor = scene.areaStyle.outlineColor;
        fl::LayerStyle outlines = scene.outlineStyle;

        fl::MapRenderer page;
        fl::MapRenderer results;
        results.setLegend(scale.legend(QStringLiteral("Screened area [ha]\nbasin L"), false,
                                       choropleth.noValueColor));
        const QList<fl::RenderLayer> pageLayers{
            {&scene.areas, &scene.areaGeometry, scene.areaStyle},
            {&scene.outlines, &scene.outlineGeometry, outlines}};
        const QList<fl::RenderLayer> resultsLayers{
            {&scene.areas, &scene.areaGeometry, choropleth},
            {&scene.outlines, &scene.outlineGeometry, outlines}};
        const QList<fl::RenderLayer> labelledLayers{
            {&scene.areas, &scene.areaGeometry, labelled},
            {&scene.outlines, &scene.outlineGeometry, outlines}};

        // The same shapes: the page's colours through the results map's path.
        {
            fl::LayerStyle pageColours = scene.areaStyle;
            // Takes the last shape to carry the highest record number: a last record of 4999 gives
            // 5000 entries. An empty layer gives 0, as back() must not be called on it.
            const qsizetype records =
                scene.areas.count() ? scene.areas.shapes().back().record + 1 : 0;
            // New entries are invalid colours, so a record without any shape stays without a
            // colour.
            pageColours.recordColors.resize(records);
            // Colours are kept per record while shapes are rings, so the rings of one record write
            // to the same entry and the last one stands.
            for (const fl::MapShape& shape : scene.areas.shapes())
                pageColours.recordColors[shape.record] = fl::RainbowPalette::colorOf(
                    shape.value, scene.areaGeometry.minValue(), scene.areaGeometry.maxValue());
            // On request one record in the middle, 2500 of 5000, gets another colour. The
            // comparison below then has a difference to find, which shows that it can fail.
            if (plant.in("colours", true) && !pageColours.recordColors.isEmpty())
                pageColours.recordColors[records / 2] = QColor(1, 2, 3);
            const QList<fl::RenderLayer> asPage{
                {&scene.areas, &scene.areaGeometry, pageColours},
                {&scene.outlines, &scene.outlineGeometry, outlines}};
            // A new QImage has undefined pixels, so comparing two of them relies on render()
            // painting the whole chart.
            QImage a(chartSize, QImage::Format_ARGB32_Premultiplied);
            QImage b(chartSize, QImage::Format_ARGB32_Premultiplied);
            {
                QPainter painter(&a);
                page.render(painter, chartSize, basin, pageLayers);
            }
            {
                QPainter painter(&b);
                // Drawn with the page's renderer, which has no legend, so the two pictures differ
                // only in where the area colours come from.
                page.render(painter, chartSize, basin, asPage);
            }
            if (a != b)
                fl::bench::pathsDiffer("bench_mapview",
                                       QStringLiteral("%1: the results map's path given the page's "
                                                      "colours draws another picture")
                                           .arg(QString::fromLatin1(scene.name)));
        }

        QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> pageTimes, resultsTimes, labelledTimes, ratios, labelledRatios;
        // The three repaints take turns within a round, and both ratios divide by the page's time
        // from that same round. Round 0 is dropped, as in compareRepaints.
        for (int r = 0; r < repeats + 1; ++r) {
            const double p = millisecondsOf([&] {
                QPainter painter(&image);
                page.render(painter, chartSize, basin, pageLayers);
            });
            const double q = millisecondsOf([&] {
                QPainter painter(&image);
                results.render(painter, chartSize, basin, resultsLayers);
            });
            const double l = millisecondsOf([&] {
                QPainter painter(&image);
                results.render(painter, chartSize, basin, labelledLayers);
            });
            if (r == 0)
                continue; // labels laid out at their first drawing
            pageTimes.push_back(p);
            resultsTimes.push_back(q);
            labelledTimes.push_back(l);
            ratios.push_back(q / p);
            labelledRatios.push_back(l / p);
        }
        const Spread p = spreadOf(pageTimes), q = spreadOf(resultsTimes),
                     l = spreadOf(labelledTimes), k = spreadOf(ratios),
                     m = spreadOf(labelledRatios);
        // Areas that met a shape are all the names less those the join reports without one.
        std::printf("%s (%lld records, %lld points; %lld of %lld areas met a shape)\n", scene.name,
                    (long long)scene.areaGeometry.groups().size(),
                    (long long)scene.areas.allPoints().size(),
                    (long long)(names.size() - join.areasWithoutShape.size()),
                    (long long)names.size());
        std::printf("  map page repaint                %9.2f ms  (%.2f to %.2f)\n", p.median, p.low,
                    p.high);
        std::printf("  results map repaint             %9.2f ms  (%.2f to %.2f)\n", q.median, q.low,
                    q.high);
        std::printf("  ratio                           %9.2f     (%.2f to %.2f)\n", k.median, k.low,
                    k.high);
        std::printf("  results map with labels         %9.2f ms  (%.2f to %.2f)\n", l.median, l.low,
                    l.high);
        std::printf("  ratio                           %9.2f     (%.2f to %.2f)\n\n", m.median,
                    m.low, m.high);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication is built, which picks its platform plugin then. A value
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const fl::bench::Plant plant(argc, argv);
    QApplication app(argc, argv);
    // Read after QApplication has taken out the Qt options it knows. atoi gives 0 for text that is
    // not a number, and the lower bound makes that 1, so the medians always have a sample.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The switch is recognised only in second place, after a repeat count.
    if (argc > 2 && std::strcmp(argv[2], "--results-map") == 0) {
        resultsMapOnBasinL(repeats, plant);
        return 0;
    }
    std::printf("bench_mapview: %d x %d, labels on, median of %d interleaved runs "
                "(lowest to highest)\n\n",
                chartSize.width(), chartSize.height(), repeats);

    // Scene and LabelRows are made anew for each map, so no shape, label or row position carries
    // over from the zones to the regions.
    for (const bool zones : {true, false}) {
        Scene scene;
        scene.name = zones ? "demo zones + country outlines" : "demo regions + country outlines";
        prepare(scene);
        QStringList labels;
        if (zones)
            for (const auto& row : fl::demoBasin().mapZones)
                labels.append(row.hvZone);
        else
            for (const auto& row : fl::demoBasin().mapRegions)
                labels.append(row.agroZone);
        LabelRows rows(labels);
        fl::LoadShapeFile(
            scene.areas,
            QStringLiteral(FL_DEMO_MAPS_DIR "/") +
                (zones ? QStringLiteral("HVZones.shp") : QStringLiteral("HVAgroEconRegions.shp")),
            &rows, QStringLiteral("LABEL"), {}, nullptr);
        scene.areaGeometry.rebuild(scene.areas);
        compareRepaints(scene, repeats);
        std::printf("\n");
    }

    // The folder and the files in it are removed when this object goes, so it has to live until
    // the layer has been loaded.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("large"));
    writeLargeLayer(base);
    Scene scene;
    scene.name = "100 000 polygons + country outlines";
    prepare(scene);
    QStringList labels;
    // The labels Z0 to Z99999 stand in the order in which writeLargeLayer adds its records.
    for (int r = 0; r < 100000; ++r)
        labels.append(QStringLiteral("Z%1").arg(r));
    LabelRows rows(labels);
    fl::LoadShapeFile(scene.areas, base + QStringLiteral(".shp"), &rows, QStringLiteral("LABEL"),
                      {}, nullptr);
    // Timed by itself, as it is done once per load and not per repaint. It must come before the
    // three measurements below, which draw and search with this geometry.
    const double geometryMs = millisecondsOf([&] { scene.areaGeometry.rebuild(scene.areas); });
    compareRepaints(scene, repeats);
    std::printf("  geometry of the layer (once per load) %.1f ms\n", geometryMs);
    hitTests(scene, repeats);
    zoomAndRepaint(scene, repeats);
    std::printf("\n");
    resultsMapOnBasinL(repeats, plant);
    return 0;
}
