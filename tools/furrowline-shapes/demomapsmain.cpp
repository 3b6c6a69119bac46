// furrowline-demomaps FOLDER: writes the demo basin's zone and region map
// files (HVZones and HVAgroEconRegions, .shp and .shx) into FOLDER.
#include "basinmapfiles.h"
#include "commandline/toolcommandline.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "demobasin/basingeometry.h"
#include "shapestooltexts.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// The caller picks the stream: standard output when help was asked for, standard error after a
// wrong command line.
void printUsage(std::FILE* to) {
    std::fputs(fl::shapestooltexts::demoMapsUsage.text().toLocal8Bit().constData(), to);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // "--" ends the options, for a folder whose name starts with "-".
    fl::ToolCommandLine commandLine;
    // Only a valid run leaves this switch by break; help and version return 0, and a wrong command
    // line returns 2.
    switch (commandLine.parse(arguments)) {
    case fl::ToolCommandLine::Outcome::Help:
        printUsage(stdout);
        return 0;
    case fl::ToolCommandLine::Outcome::Version:
        std::puts(fl::ToolCommandLine::versionLine(QStringLiteral("furrowline-demomaps"))
                      .toLocal8Bit()
                      .constData());
        return 0;
    case fl::ToolCommandLine::Outcome::Run:
        // Exactly one folder, not empty, is accepted. With none, with two or with "" the case
        // falls through to the usage text and exit code 2, so constFirst() below has an element to
        // return.
        if (commandLine.positionalArguments().size() == 1 &&
            !commandLine.positionalArguments().constFirst().isEmpty())
            break;
        [[fallthrough]];
    default:
        printUsage(stderr);
        return 2;
    }
    const QString folder = commandLine.positionalArguments().constFirst();
    // Building the geometry and writing the files share one handler, so a failure in either gives
    // a message on standard error and exit code 1.
    try {
        fl::writeBasinMapFiles(fl::demoBasinGeometry(), folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furrowline-demomaps: %s\n",
                     fl::escapeControls(fl::messageOf(e)).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
