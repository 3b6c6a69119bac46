// furrowline-shapes: prints what the map reader makes of a shapefile, one line
// per shape, or the reader's trace of the file's headers and records.
#include "commandline/toolcommandline.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "shapestooltexts.h"

#include <QStringList>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

void printUsage(std::FILE* to) {
    std::fputs(fl::shapestooltexts::shapesUsage.text().toLocal8Bit().constData(), to);
}

void appendNumber(std::string& out, double v) {
    // The longest result has 24 characters: sign, 17 digits, point and an exponent such as e-308.
    // It fits, so the error code needs no test; to_chars writes no terminating zero, hence the
    // append up to result.ptr.
    char buf[32];
    // 17 significant digits give back every double exactly; to_chars ignores the locale.
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    out.append(buf, result.ptr);
}

// Each shape is built as one line and written whole. An open shape with the points (0, 0) and
// (2.5, 1) at position 3 prints as "3 open 2 0 0 2.5 1". An empty layer prints nothing.
void printShapes(const fl::MapLayer& layer) {
    std::string line;
    for (qsizetype i = 0; i < layer.count(); ++i) {
        const fl::MapShape& shape = layer.shape(i);
        line = std::to_string(i);
        line += shape.closed ? " closed " : " open ";
        line += std::to_string(shape.pointCount);
        for (const QPointF& p : layer.points(i)) {
            line += ' ';
            appendNumber(line, p.x());
            line += ' ';
            appendNumber(line, p.y());
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

void printTrace(const QStringList& trace) {
    for (const QString& line : trace) {
        const QByteArray text = line.toLocal8Bit();
        std::fwrite(text.data(), 1, static_cast<size_t>(text.size()), stdout);
        std::fputc('\n', stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    fl::ToolCommandLine commandLine;
    // The flag has to be known to the parser before parse() runs.
    commandLine.addFlag(QStringLiteral("trace"));
    switch (commandLine.parse(arguments)) {
    case fl::ToolCommandLine::Outcome::Help:
        printUsage(stdout);
        return 0;
    case fl::ToolCommandLine::Outcome::Version:
        std::puts(fl::ToolCommandLine::versionLine(QStringLiteral("furrowline-shapes"))
                      .toLocal8Bit()
                      .constData());
        return 0;
    case fl::ToolCommandLine::Outcome::Run:
        // One file name that is not empty is required; anything else falls through to the usage
        // text and exit code 2.
        if (commandLine.positionalArguments().size() == 1 &&
            !commandLine.positionalArguments().constFirst().isEmpty())
            break;
        [[fallthrough]];
    default:
        printUsage(stderr);
        return 2;
    }
    const QString fileName = commandLine.positionalArguments().constFirst();
    const bool traced = commandLine.isSet(QStringLiteral("trace"));

    // Declared outside the try block so that whatever was loaded before an exception is still
    // there to print.
    fl::MapLayer layer;
    QStringList trace;
    int status = 0;
    QString failure;
    // A failure is only noted here, not reported at once: the shapes or trace lines gathered so
    // far are printed first, and the status of 1 is returned at the end.
    try {
        // The trace list is passed only with --trace; otherwise the reader gets a null pointer.
        fl::LoadShapeFile(layer, fileName, nullptr, QString(), QString(),
                          traced ? &trace : nullptr);
    } catch (const std::exception& e) {
        failure = fl::messageOf(e);
        status = 1;
    }
    if (traced)
        printTrace(trace);
    else
        printShapes(layer);
    // Standard output may be buffered while standard error is not. Flushing first keeps the shapes
    // ahead of the error message when both go to the same place.
    std::fflush(stdout);
    if (status != 0)
        std::fprintf(stderr, "furrowline-shapes: %s\n",
                     fl::escapeControls(failure).toLocal8Bit().constData());
    return status;
}
