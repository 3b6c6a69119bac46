// Reads every shape of large polygon shapefiles with our reader and with
// shapelib (SHPReadObject over all records), on the same files in one run,
// and prints the times and their ratio. Both readers must give the same
// rings with the same coordinates, bit for bit, or the run fails
// (--plant-difference moves one point of ours, to show that).
//   bench_shapes [REPEATS] [RECORDS]      (default 7 repeats, the median run
//                                          counts; 100000 records a file)
#include "benchcheck.h"

#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/reader/shapefilewriter.h"

#include <QTemporaryDir>

#include <shapefil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The name is a borrowed pointer, so the string behind it must outlive the Layout. It serves both
// as the row label in the printed table and, with spaces turned to underscores, as the file's base
// name.
struct Layout {
    const char* name;
    int records;
    int partsPerRecord;
    int pointsPerPart;
};

// Records lie on a grid 400 wide with a pitch of 0.04. The largest ring is 0.03 across, so
// polygons of neighbouring records never touch. A layout needs at least 2 points per part, because
// the ring is closed by repeating its first point.
void writeFile(const Layout& layout, const QString& base) {
    fl::ShapeFileWriter writer(5);
    for (int r = 0; r < layout.records; ++r) {
        QList<fl::ShapeFileWriter::Part> parts;
        // The row comes from integer division: record 401 is in column 1 of row 1, so its centre
        // is (15.04, -32.96).
        const double cx = 15 + (r % 400) * 0.04, cy = -33 + (r / 400) * 0.04;
        for (int k = 0; k < layout.partsPerRecord; ++k) {
            fl::ShapeFileWriter::Part ring;
            // The rings of one record share a centre and shrink, with radii 0.015, 0.0075 and
            // 0.005 for three parts, so they nest without crossing.
            const double radius = 0.015 / (k + 1);
            // Clockwise, closed.
            for (int i = 0; i < layout.pointsPerPart - 1; ++i) {
                // The negative angle gives the clockwise direction. One point fewer than
                // pointsPerPart is spread round the circle: 9 points mean 8 steps of 45 degrees
                // plus the closing point.
                const double a = -2 * M_PI * i / (layout.pointsPerPart - 1);
                ring.append(QPointF(cx + radius * std::cos(a), cy + radius * std::sin(a)));
            }
            // The first point is copied, not computed from a full turn, because rounding in the
            // sine and cosine could leave the ring open by a tiny amount.
            ring.append(ring.first());
            parts.append(ring);
        }
        writer.addRecord(parts);
    }
    writer.save(base);
}

// Points read, so that neither reader's work can be left out.
long long readOurs(const QString& shp) {
    // The layer is local, so destroying it falls inside the time measured around this function,
    // just as the shapelib reader frees its objects before it returns.
    fl::MapLayer layer;
    fl::LoadShapeFile(layer, shp, nullptr, {}, {}, nullptr);
    long long points = 0;
    for (const fl::MapShape& shape : layer.shapes())
        points += shape.pointCount;
    return points;
}

// keep: hold every object until all are read, as a map layer holds its
// shapes; otherwise release each one at once, as a streaming reader would.
long long readShapelib(const QString& shp, bool keep) {
    SHPHandle handle = SHPOpen(shp.toLocal8Bit().constData(), "rb");
    if (!handle) {
        std::fprintf(stderr, "shapelib cannot open %s\n", qPrintable(shp));
        std::exit(1);
    }
    int count = 0;
    SHPGetInfo(handle, &count, nullptr, nullptr, nullptr);
    long long points = 0;
    std::vector<SHPObject*> kept;
    for (int i = 0; i < count; ++i) {
        SHPObject* object = SHPReadObject(handle, i);
        points += object->nVertices;
        if (keep)
            kept.push_back(object);
        else
            SHPDestroyObject(object);
    }
    // Freeing the kept objects here, before returning, counts their release in the measured time.
    // With keep false the list is empty and the loop does nothing.
    for (SHPObject* object : kept)
        SHPDestroyObject(object);
    SHPClose(handle);
    return points;
}

/// Every ring of every record as shapelib reads it against our layer's
/// shapes (one a ring, in file order), point by point.
void compareCoordinates(const QString& shp, bool plant) {
    fl::MapLayer layer;
    fl::LoadShapeFile(layer, shp, nullptr, {}, {}, nullptr);
    // QList shares its data until it is written to, so moving a point below changes this list
    // alone and leaves the layer as loaded.
    QList<QPointF> ours = layer.allPoints();
    if (plant && !ours.isEmpty())
        ours[ours.size() / 2].rx() += 1e-9;
    SHPHandle handle = SHPOpen(shp.toLocal8Bit().constData(), "rb");
    int count = 0;
    SHPGetInfo(handle, &count, nullptr, nullptr, nullptr);
    // Running ring number over the whole file, advanced together with part and not reset per
    // record. With 3 rings a record, ring 1 of record 2 is shape 7. After the loop it equals the
    // number of rings shapelib gave, which reveals extra rings on our side.
    qsizetype shape = 0;
    const auto differ = [&](const QString& what) {
        SHPClose(handle);
        fl::bench::pathsDiffer("bench_shapes", QStringLiteral("%1: %2").arg(shp, what));
    };
    for (int record = 0; record < count; ++record) {
        SHPObject* object = SHPReadObject(handle, record);
        for (int part = 0; part < object->nParts; ++part, ++shape) {
            // Part starts are indexes into the record's vertex arrays, and the last part ends at
            // nVertices. Three rings of 40 points start at 0, 40 and 80 and end at 40, 80 and 120.
            const int first = object->panPartStart[part];
            const int end =
                part + 1 < object->nParts ? object->panPartStart[part + 1] : object->nVertices;
            // The range test must come first, since it guards the shape lookup. Equal counts then
            // keep the point loop within this ring on both sides.
            if (shape >= layer.count() || layer.shape(shape).pointCount != end - first) {
                SHPDestroyObject(object);
                differ(
                    QStringLiteral("record %1, ring %2: shapelib has %3 points, ours no such ring "
                                   "or another count")
                        .arg(record)
                        .arg(part)
                        .arg(end - first));
            }
            for (int i = first; i < end; ++i) {
                // shapelib's index counts from the start of the record, ours from the start of the
                // layer, so the offset within the ring is added to the shape's first point.
                const QPointF& point = ours.at(layer.shape(shape).firstPoint + (i - first));
                if (!fl::bench::sameBits(point.x(), object->padfX[i]) ||
                    !fl::bench::sameBits(point.y(), object->padfY[i])) {
                    // The text is built before the object is destroyed because it reads the
                    // object's coordinates.
                    const QString what =
                        QStringLiteral(
                            "record %1, ring %2, point %3: ours (%4, %5), shapelib (%6, %7)")
                            .arg(record)
                            .arg(part)
                            .arg(i - first)
                            .arg(fl::bench::exact(point.x()), fl::bench::exact(point.y()),
                                 fl::bench::exact(object->padfX[i]),
                                 fl::bench::exact(object->padfY[i]));
                    SHPDestroyObject(object);
                    differ(what);
                }
            }
        }
        SHPDestroyObject(object);
    }
    SHPClose(handle);
    if (shape != layer.count())
        differ(QStringLiteral("ours has %1 rings, shapelib %2").arg(layer.count()).arg(shape));
}

// Needs at least one repeat, or there is no median to pick; main ensures that. The points value
// left behind is the last run's.
double medianSeconds(const std::function<long long()>& read, int repeats, long long* points) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        *points = read();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 7 runs this is the fourth fastest. An even number takes the upper of the two middle
    // times, such as the third of 4, without averaging.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, as are negative values.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int records = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // These strings are named variables because the layouts keep only their character pointers.
    const std::string small = std::to_string(records) + " polygons of 1 ring of 9 points";
    const std::string large = std::to_string(records) + " polygons of 3 rings of 40 points";
    const Layout layouts[] = {
        {small.c_str(), records, 1, 9},
        {large.c_str(), records, 3, 40},
    };
    std::printf("%-42s %9s %15s %7s %17s %7s\n", "file", "ours (ms)", "shapelib, kept", "ratio",
                "shapelib, freed", "ratio");
    for (const Layout& layout : layouts) {
        const QString base = dir.filePath(QString::fromLatin1(layout.name).replace(' ', '_'));
        writeFile(layout, base);
        const QString shp = base + QStringLiteral(".shp");
        long long ourPoints = 0, keptPoints = 0, freedPoints = 0;
        readShapelib(shp, false); // every reader reads from the page cache
        const double kept =
            medianSeconds([&] { return readShapelib(shp, true); }, repeats, &keptPoints);
        const double freed =
            medianSeconds([&] { return readShapelib(shp, false); }, repeats, &freedPoints);
        const double ours = medianSeconds([&] { return readOurs(shp); }, repeats, &ourPoints);
        // Comparing totals is a cheap first test; equal totals could still hide different rings,
        // which the next call looks for.
        if (ourPoints != keptPoints || ourPoints != freedPoints)
            fl::bench::pathsDiffer("bench_shapes",
                                   QStringLiteral("the readers count %1, %2 and %3 points")
                                       .arg(ourPoints)
                                       .arg(keptPoints)
                                       .arg(freedPoints));
        // Only the second layout can get the planted difference, so the first must pass the
        // comparison even then. The address test works because the loop takes each layout by
        // reference.
        compareCoordinates(shp, plant.in("coordinates", true) && &layout == &layouts[1]);
        std::printf("%-42s %9.1f %15.1f %7.2f %17.1f %7.2f\n", layout.name, ours * 1e3, kept * 1e3,
                    ours / kept, freed * 1e3, ours / freed);
    }
    std::printf("times: median of %d runs, each ending with every shape released; ratio: our "
                "time / shapelib's (below 1: ours is faster)\n",
                repeats);
    return 0;
}
