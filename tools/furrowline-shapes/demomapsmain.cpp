// furrowline-demomaps FOLDER: writes the demo basin's zone and region map
// files (HVZones and HVAgroEconRegions, .shp and .shx) into FOLDER.
#include "basinmapfiles.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "demobasin/basingeometry.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: furrowline-demomaps FOLDER\n"
                   "Writes the demo basin's HVZones and HVAgroEconRegions map files into "
                   "FOLDER.\n",
                   stderr);
        return 2;
    }
    try {
        fl::writeBasinMapFiles(fl::demoBasinGeometry(), QString::fromLocal8Bit(argv[1]));
    } catch (const fl::Error& e) {
        std::fprintf(stderr, "furrowline-demomaps: %s\n",
                     fl::escapeControls(e.message()).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
