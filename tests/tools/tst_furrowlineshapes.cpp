// furrowline-shapes run as a program: its shapes against shapelib's shpdump of
// files written by ogr2ogr, its trace, errors and usage.
#include "maps/maplayer.h"
#include "maps/shapefilereader.h"
#include "shapetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fl {
namespace {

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
        int position = 0;
        for (const test::DumpedRecord& record : test::shpdump(shp)) {
            if (record.type == QLatin1String("NullShape"))
                break;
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
    ASSERT_FALSE(expected.isEmpty());
    const ToolRun run = runTool({shp});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(run.err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OgrWritten, ShapesTool,
                         ::testing::Values("polygons.geojson", "multipolygons.geojson",
                                           "polylines.geojson"));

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
    LoadShapeFile(layer, shp, nullptr, {}, {}, &trace);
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

TEST(ShapesToolUsage, WrongArgumentsShowTheUsage) {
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
