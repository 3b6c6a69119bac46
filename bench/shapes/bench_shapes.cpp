// Reads every shape of large polygon shapefiles with our reader and with
// shapelib (SHPReadObject over all records), on the same files in one run,
// and prints the times and their ratio.
//   bench_shapes [REPEATS]      (default 7; the median run counts)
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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Layout {
    const char* name;
    int records;
    int partsPerRecord;
    int pointsPerPart;
};

void writeFile(const Layout& layout, const QString& base) {
    fl::ShapeFileWriter writer(5);
    for (int r = 0; r < layout.records; ++r) {
        QList<fl::ShapeFileWriter::Part> parts;
        const double cx = 15 + (r % 400) * 0.04, cy = -33 + (r / 400) * 0.04;
        for (int k = 0; k < layout.partsPerRecord; ++k) {
            fl::ShapeFileWriter::Part ring;
            const double radius = 0.015 / (k + 1);
            // Clockwise, closed.
            for (int i = 0; i < layout.pointsPerPart - 1; ++i) {
                const double a = -2 * M_PI * i / (layout.pointsPerPart - 1);
                ring.append(QPointF(cx + radius * std::cos(a), cy + radius * std::sin(a)));
            }
            ring.append(ring.first());
            parts.append(ring);
        }
        writer.addRecord(parts);
    }
    writer.save(base);
}

// Points read, so that neither reader's work can be left out.
long long readOurs(const QString& shp) {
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
    for (SHPObject* object : kept)
        SHPDestroyObject(object);
    SHPClose(handle);
    return points;
}

double medianSeconds(const std::function<long long()>& read, int repeats, long long* points) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        *points = read();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const Layout layouts[] = {
        {"100000 polygons of 1 ring of 9 points", 100000, 1, 9},
        {"100000 polygons of 3 rings of 40 points", 100000, 3, 40},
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
        if (ourPoints != keptPoints || ourPoints != freedPoints) {
            std::fprintf(stderr, "the readers disagree: %lld, %lld and %lld points\n", ourPoints,
                         keptPoints, freedPoints);
            return 1;
        }
        std::printf("%-42s %9.1f %15.1f %7.2f %17.1f %7.2f\n", layout.name, ours * 1e3, kept * 1e3,
                    ours / kept, freed * 1e3, ours / freed);
    }
    std::printf("times: median of %d runs, each ending with every shape released; ratio: our "
                "time / shapelib's (below 1: ours is faster)\n",
                repeats);
    return 0;
}
