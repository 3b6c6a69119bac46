// furrowline-shapes run as a program: its shapes against shapelib's shpdump and
// GDAL's ogrinfo on files written by ogr2ogr, its trace, errors and usage.
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/reader/shapefilewriter.h"
#include "shapetestsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace fl {
namespace {

// Runs the shapes tool as a child process and compares its standard output, standard error and
// exit status with what independent readers say of the same file. convert() turns a GeoJSON
// fixture into a shapefile in the test's own temporary folder and derives the expected output
// lines from shpdump; runTool() returns the tool's output as lines. The parameterised tests repeat
// this for each fixture and check against both shpdump and ogrinfo. The remaining tests cover a
// null shape, the trace, a missing file, memory exhaustion and wrong arguments.
const QString tool = QStringLiteral(FL_SHAPES_TOOL);

struct ToolRun {
    int status = -1;
    QStringList out;
    QString err;
};

ToolRun runTool(const QStringList& arguments) {
    QByteArray out, err;
    ToolRun run;
    run.status = test::runProgram(tool, arguments, &out, &err);
    run.out = QString::fromUtf8(out).split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". Dropping
    // it makes the list hold just the printed lines, and makes empty output an empty list. split()
    // returns at least one piece, so last() has something to look at.
    if (run.out.last().isEmpty())
        run.out.removeLast();
    run.err = QString::fromUtf8(err);
    return run;
}

class ShapesTool : public ::testing::TestWithParam<const char*> {
protected:
    // The fixture as ogr2ogr writes it, and the lines shpdump's reading gives.
    QString convert(const char* fixture, QStringList* expected) {
        const QString shp = dir.filePath(QStringLiteral("layer.shp"));
        test::ogrToShapefile(test::fixturePath(QStringLiteral("shapes/") + fixture), shp);
        // Counts parts through the whole file and does not restart at each record: a record of two
        // rings followed by one of a single ring gives 0, 1, 2.
        int position = 0;
        for (const test::DumpedRecord& record : test::shpdump(shp)) {
            // The tool stops with an error at a null shape, so the expected lines stop there too;
            // records after it must not be expected.
            if (record.type == QLatin1String("NullShape"))
                break;
            // A line reads position, closed or open, number of points, then the points as pairs of
            // numbers, all separated by single spaces. The ogrinfo test relies on this layout when
            // it takes the count from field 2 and the coordinates from field 3 onwards.
            const bool closed = record.type == QLatin1String("Polygon");
            for (const QStringList& part : record.partTexts)
                expected->append(QStringLiteral("%1 %2 %3 %4")
                                     .arg(position++)
                                     .arg(closed ? "closed" : "open")
                                     .arg(part.size())
                                     .arg(part.join(QLatin1Char(' '))));
        }
        return shp;
    }

    QTemporaryDir dir;
};

TEST_P(ShapesTool, PrintsEveryShapeAsShapelibReadsIt) {
    QStringList expected;
    const QString shp = convert(GetParam(), &expected);
    // Without this, an empty reading by shpdump would match an empty output and the test would
    // pass without comparing anything.
    ASSERT_FALSE(expected.isEmpty());
    const ToolRun run = runTool({shp});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(run.err.isEmpty());
}

// GDAL's own reading of the file: every ring or line string of every feature,
// in order, as ogrinfo prints it in its geometry text (15 significant digits).
QList<QList<double>> ogrinfoParts(const QString& shp) {
    QByteArray out, err;
    const int status = test::runProgram(
        QStringLiteral("ogrinfo"),
        {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"), shp}, &out, &err);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a list.
    EXPECT_EQ(status, 0) << err.toStdString();
    static const QRegularExpression geometry(QStringLiteral("^\\s+(MULTI)?(POLYGON|LINESTRING) "),
                                             QRegularExpression::MultilineOption);
    // Matches a bracket pair with no bracket inside, which is one ring or line string whatever the
    // nesting: "MULTILINESTRING ((0 0,1 1),(2 2,3 3))" gives "0 0,1 1" and "2 2,3 3".
    static const QRegularExpression innermost(QStringLiteral("\\(([^()]+)\\)"));
    QList<QList<double>> parts;
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        if (!geometry.match(line).hasMatch())
            continue;
        for (auto it = innermost.globalMatch(line); it.hasNext();) {
            QList<double> numbers;
            const QString coordinates = it.next().captured(1);
            for (const QString& pair : coordinates.split(QLatin1Char(',')))
                for (const QString& number : pair.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    numbers.append(number.toDouble());
            parts.append(numbers);
        }
    }
    return parts;
}

// Two doubles that agree to the 15 significant digits ogrinfo prints.
bool sameAtFifteenDigits(double a, double b) {
    if (a == b)
        return true;
    // The tolerance grows with the larger value. Rounding 100 to 15 digits can shift it by 5e-13,
    // and the limit there is 100 * 1e-14 = 1e-12, so the rounding passes while a difference a few
    // digits higher up fails.
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= scale * 1e-14;
}

TEST_P(ShapesTool, AgreesWithOgrinfoOnEveryPartAndPoint) {
    QStringList unused;
    const QString shp = convert(GetParam(), &unused);
    const QList<QList<double>> expected = ogrinfoParts(shp);
    const ToolRun run = runTool({shp});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The loop indexes both lists with the same i, so a differing number of parts has to end the
    // test here.
    ASSERT_EQ(run.out.size(), expected.size());
    for (qsizetype i = 0; i < run.out.size(); ++i) {
        SCOPED_TRACE(run.out[i].left(60).toStdString());
        const QStringList fields = run.out[i].split(QLatin1Char(' '));
        // Three fields precede the coordinates. The equality also keeps fields[k + 3] within the
        // list for every k below.
        ASSERT_EQ(fields.size() - 3, expected[i].size());
        EXPECT_EQ(fields[2].toInt() * 2, expected[i].size());
        for (qsizetype k = 0; k < expected[i].size(); ++k)
            EXPECT_TRUE(sameAtFifteenDigits(fields[k + 3].toDouble(), expected[i][k]))
                << fields[k + 3].toStdString() << " vs " << expected[i][k];
    }
}

INSTANTIATE_TEST_SUITE_P(OgrWritten, ShapesTool,
                         ::testing::Values("polygons.geojson", "multipolygons.geojson",
                                           "polylines.geojson"));

// TEST_F on a parameterised fixture runs once, outside the instantiation above, and must not call
// GetParam(); the fixture name is therefore passed to convert() directly.
TEST_F(ShapesTool, PrintsTheShapesBeforeAnErrorAndFails) {
    QStringList before;
    const QString shp = convert("nullgeometry.geojson", &before);
    const ToolRun run = runTool({shp});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, before);
    EXPECT_EQ(run.err, QStringLiteral("furrowline-shapes: Invalid ShapeType 0\n"));
}

TEST_F(ShapesTool, TracePrintsTheReadersTrace) {
    QStringList unused;
    const QString shp = convert("multipolygons.geojson", &unused);
    MapLayer layer;
    QStringList trace;
    // The expected trace comes from calling the reader in this process, so the test follows the
    // reader's wording instead of repeating it.
    LoadShapeFile(layer, shp, nullptr, {}, {}, &trace);
    // The path goes in without its ".shp", which also checks that the tool completes a bare base
    // name.
    const ToolRun run = runTool({shp.chopped(4), QStringLiteral("--trace")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, trace);
}

TEST_F(ShapesTool, AMissingFileIsAnError) {
    const QString base = dir.filePath(QStringLiteral("nothing"));
    const ToolRun run = runTool({base});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, QStringLiteral("furrowline-shapes: Cannot open file \"%1.shp\": No such "
                                      "file or directory\n")
                           .arg(base));
}

// A file that is larger than the memory the process may use ends in a clear
// error, not in an abort: a sparse main file of 3 GiB under a 1 GiB address
// space limit cannot be mapped, and reading it whole cannot allocate.
TEST_F(ShapesTool, RunningOutOfMemoryIsAnErrorNotAnAbort) {
    ShapeFileWriter writer(5);
    writer.addRecord({{QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(0, 0)}});
    const QString base = dir.filePath(QStringLiteral("huge"));
    writer.save(base);
    QFile main(base + QStringLiteral(".shp"));
    // The shift is done in 64 bits because 3 * 2^30 = 3221225472 does not fit a 32-bit int.
    // Growing the file after a normal save keeps its valid beginning.
    ASSERT_TRUE(main.resize(qint64(3) << 30));

    QProcess process;
    // ulimit -v counts in KiB, so 1048576 is 1 GiB. bash hands the arguments after the command
    // text over as $0 and $1, which spares quoting the paths. exec replaces the shell, so the exit
    // status seen below is the tool's own, and && keeps the tool from running without the limit.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("ulimit -v 1048576 && exec \"$0\" \"$1\""),
                   tool, base});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_EQ(err,
              QStringLiteral("furrowline-shapes: Not enough memory to read %1.shp\n").arg(base));
}

TEST(ShapesToolUsage, WrongArgumentsShowTheUsage) {
    // No file, two files, and an option the tool does not know.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("a.shp"), QStringLiteral("b.shp")},
          QStringList{QStringLiteral("a.shp"), QStringLiteral("--verbose")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Usage: furrowline-shapes FILE [--trace]")));
    }
    const ToolRun help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.first(), QStringLiteral("Usage: furrowline-shapes FILE [--trace]"));
}

} // namespace
} // namespace fl
