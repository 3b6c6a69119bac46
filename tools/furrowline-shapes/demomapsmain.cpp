// furrowline-demomaps FOLDER: writes the demo basin's zone and region map
// files (HVZones and HVAgroEconRegions, .shp and .shx) into FOLDER.
#include "basinmapfiles.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "demobasin/basingeometry.h"
#include "shapestooltexts.h"

#include <QString>

#include <cstdio>

namespace {

void printUsage(std::FILE* to) {
    std::fputs(fl::shapestooltexts::demoMapsUsage.text().toLocal8Bit().constData(), to);
}

} // namespace

int main(int argc, char** argv) {
    QString folder;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printUsage(stdout);
            return 0;
        }
        // "--" ends the options, for a folder whose name starts with "-".
        if (arg == QLatin1String("--") && i + 2 == argc && folder.isEmpty()) {
            folder = QString::fromLocal8Bit(argv[++i]);
            break;
        }
        if (arg.startsWith(QLatin1Char('-')) || !folder.isEmpty()) {
            printUsage(stderr);
            return 2;
        }
        folder = arg;
    }
    if (folder.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    try {
        fl::writeBasinMapFiles(fl::demoBasinGeometry(), folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furrowline-demomaps: %s\n",
                     fl::escapeControls(fl::messageOf(e)).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
