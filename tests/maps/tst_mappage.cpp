// The map page offscreen on the demo basin: its database (both backends for
// the labels) and its map files, copied into a Maps folder of the test's own.
#include "core/errorreport.h"
#include "core/numbertext.h"
#include "core/scriptedmessages.h"
#include "data/tdmirrigation.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "maps/page/tfrmmap.h"
#include "maps/reader/maplayer.h"
#include "maps/view/axisscale.h"
#include "maps/view/mapaspect.h"
#include "maps/view/mapwidget.h"
#include "sharedwindows/picturesaver.h"
#include "support/testdatabase.h"
#include "widgets/db/dblookupcombobox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

/// Readable texts in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace fl {
namespace {

// The countries fill the outline layer, the zones the area layer for type 1 and the regions the
// area layer for the other types. Each .shp needs its .shx beside it.
const QStringList allMapFiles{"Countries_geo.shp",     "Countries_geo.shx",
                              "HVZones.shp",           "HVZones.shx",
                              "HVAgroEconRegions.shp", "HVAgroEconRegions.shx"};

// Expects one shape for each zone row, in the order of the rows.
QStringList zoneLabels() {
    QStringList out;
    for (const Basin::MapZone& row : demoBasin().mapZones)
        out.append(row.hvZone);
    return out;
}

// One label per ring: a region's rings all take its row.
QStringList regionLabels() {
    QStringList out;
    const Basin& basin = demoBasin();
    // Region n in the database and region n in the geometry belong together by index alone, so
    // both lists must keep the same order.
    for (size_t n = 0; n < basin.mapRegions.size(); ++n)
        for (size_t k = 0; k < basin.geometry.regions[n].size(); ++k)
            out.append(basin.mapRegions[n].agroZone);
    return out;
}

QStringList labelsOf(const MapLayer& layer) {
    QStringList out;
    for (const MapShape& shape : layer.shapes())
        out.append(shape.label);
    return out;
}

// The values change with each load of the same file, so comparing two lists shows whether a reload
// took place.
QList<double> valuesOf(const MapLayer& layer) {
    QList<double> out;
    for (const MapShape& shape : layer.shapes())
        out.append(shape.value);
    return out;
}

// Gives each test a database of its own with the demo basin, an empty Maps folder and scripted
// message boxes. A test then copies in the map files it wants and calls showPage().
class MapPageTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<test::TestDatabase>(GetParam());
        // The basin must be in the database before the irrigation module starts on the same
        // connection.
        BasinWriter(database->connection()).write(demoBasin());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Maps")));
        report = std::make_unique<ErrorReport>(messages, folder.filePath("errors.log"));
        irrigation = std::make_unique<TdmIrrigation>(database->connection(), messages);
        ASSERT_TRUE(irrigation->startCompleted());
    }
    // The page was built on the irrigation module and the module on the database connection, so
    // they are taken down in that order.
    void TearDown() override {
        page.reset();
        irrigation.reset();
    }

    QString mapsDir() const { return folder.filePath(QStringLiteral("Maps")); }
    // A failed ASSERT_TRUE leaves only this helper; the test that called it runs on.
    void copyMaps(const QStringList& names) {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(FL_DEMO_MAPS_DIR "/") + name,
                                    mapsDir() + QLatin1Char('/') + name));
    }
    // The page shown alone and brought forward, as the harness shows it.
    void showPage(QSize size = {1000, 700}) {
        page = std::make_unique<TfrmMap>(*irrigation, messages, *report);
        // The folder is set before the page is shown and brought forward, so that loads read the
        // test's own copies.
        page->setMapFolder(mapsDir());
        page->resize(size);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->pageBroughtForward();
    }
    void chooseAreaTypeWithKey(Qt::Key key) {
        // Key presses reach the selector with its list closed, so each one is a choice in itself.
        page->cbxAT().setFocus();
        QTest::keyClick(&page->cbxAT(), key);
    }
    // Reads the query's current row, not the selector, so a test can tell whether the two agree.
    int currentMapAreaType() {
        return irrigation->qryMapAreas().value(QStringLiteral("AreaTypeID")).toInt();
    }

    void send(QEvent::Type type, const QPointF& pixel, Qt::MouseButtons buttons) {
        MapWidget& chart = page->chMap();
        // A move has no button that caused it, though one may be held: that is what the separate
        // buttons argument tells. On release the held buttons are already empty.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pixel, chart.mapToGlobal(pixel), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }
    // Takes a point in degrees, whereas drag() takes pixels of the chart.
    void moveTo(const QPointF& mapPoint) {
        send(QEvent::MouseMove, page->chMap().pixelPosition(mapPoint), Qt::NoButton);
    }
    void drag(const QPointF& fromPixel, const QPointF& toPixel) {
        send(QEvent::MouseButtonPress, fromPixel, Qt::LeftButton);
        send(QEvent::MouseMove, toPixel, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, toPixel, Qt::NoButton);
    }
    // The result depends on the chart's present size, so it must be asked for again after each
    // resize.
    MapExtent fullView() const {
        return keepMapAspect({{TfrmMap::fullLonMin, TfrmMap::fullLonMax},
                              {TfrmMap::fullLatMin, TfrmMap::fullLatMax}},
                             page->chMap().plotRect().size(),
                             pixelAspectRatio(page->chMap().screen()));
    }
    QStringList errorTexts() const {
        QStringList out;
        for (const ScriptedMessages::Shown& box : messages.shown())
            out.append(box.request.text);
        return out;
    }

    std::unique_ptr<test::TestDatabase> database;
    QTemporaryDir folder;
    ScriptedMessages messages;
    std::unique_ptr<ErrorReport> report;
    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<TfrmMap> page;
};

class MapPageLabels : public MapPageTest {};

// Type 2 is preselected; the keys walk the selector to 1 and 3, each choice
// moving qryMapAreas and reloading the area layer alone.
TEST_P(MapPageLabels, ZonesForAreaTypeOneRegionsForTheOthersInRecordOrder) {
    copyMaps(allMapFiles);
    showPage();
    EXPECT_EQ(page->cbxAT().keyValue().toInt(), 2);
    EXPECT_EQ(labelsOf(page->areaLayer()), regionLabels());
    EXPECT_EQ(page->outlineLayer().count(), 11);

    chooseAreaTypeWithKey(Qt::Key_Up);
    EXPECT_EQ(currentMapAreaType(), 1);
    EXPECT_EQ(labelsOf(page->areaLayer()), zoneLabels());

    // Types 2 and 3 show the same regions, so the labels alone could not tell them apart; the
    // query's row does.
    chooseAreaTypeWithKey(Qt::Key_End);
    EXPECT_EQ(currentMapAreaType(), 3);
    EXPECT_EQ(labelsOf(page->areaLayer()), regionLabels());
    EXPECT_TRUE(messages.shown().isEmpty()) << errorTexts().join('\n').toStdString();
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(MapPageLabels);

// A suite of its own, so that these tests run on SQLite only while the label tests above run on
// both backends.
class MapPage : public MapPageTest {};

// A choice from the list reloads once; a list closed without a choice
// reloads the same type (new colours) and leaves the next key choice to work.
TEST_P(MapPage, EveryWayOfChoosingAnAreaTypeReloadsTheAreaLayerOnce) {
    copyMaps(allMapFiles);
    showPage();
    // The spy starts after the page has loaded once, so that the counts below begin at zero.
    QSignalSpy reloads(&page->areaLayer(), &MapLayer::changed);
    DbLookupComboBox& selector = page->cbxAT();
    selector.showPopup();
    // In the open list this key only moves the highlight. The single reload counted below shows
    // that Return, not the arrow, makes the choice.
    QTest::keyClick(selector.view(), Qt::Key_Up);
    QTest::keyClick(selector.view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(currentMapAreaType(), 1);
    EXPECT_EQ(labelsOf(page->areaLayer()), zoneLabels());

    selector.showPopup();
    // The selector stays at type 1, yet the layer loads again, so the count rises although nothing
    // was chosen.
    QTest::keyClick(selector.view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(reloads.count(), 2);
    EXPECT_EQ(currentMapAreaType(), 1);

    chooseAreaTypeWithKey(Qt::Key_Down);
    EXPECT_EQ(reloads.count(), 3);
    EXPECT_EQ(currentMapAreaType(), 2);
    EXPECT_EQ(labelsOf(page->areaLayer()), regionLabels());
}

TEST_P(MapPage, LaysOutTheStripTheBarAndAChartOneAndAFifthAsWideAsHigh) {
    copyMaps(allMapFiles);
    showPage();
    // Takes the first label found under the page, so the strip has to come before any other label
    // there.
    const QLabel* strip = page->findChild<QLabel*>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(
        strip->text(),
        QStringLiteral("  Click and drag left to right to zoom in,  right to left to zoom out "));
    EXPECT_EQ(strip->height(), 20);
    EXPECT_EQ(page->cbxAT().parentWidget()->height(), 41);
    for (const QSize size : {QSize(1000, 700), QSize(640, 481), QSize(1600, 1000)}) {
        page->resize(size);
        QApplication::processEvents();
        const MapWidget& chart = page->chMap();
        // The width is rounded to whole pixels: a chart 601 high is 721 wide, from 721.2.
        EXPECT_EQ(chart.width(), std::lround(1.2 * chart.height())) << size.width();
        // A resize keeps one degree equally long both ways.
        const MapExtent e = chart.extent();
        const double ratio = pixelAspectRatio(chart.screen());
        // Compares degrees per pixel across with degrees per pixel up, corrected for pixels that
        // are not square. At a ratio of 1 the two must simply be equal.
        EXPECT_NEAR(e.x.span() / chart.plotRect().width(),
                    e.y.span() / chart.plotRect().height() * ratio, 1e-12);
    }
}

TEST_P(MapPage, AResizeShowsTheChosenExtentFittedWithoutDrifting) {
    copyMaps(allMapFiles);
    showPage();
    const MapWidget& chart = page->chMap();
    // Taken at 1000 by 700, which is also the last size in the loop, so the comparison after the
    // loop is between equal sizes.
    const MapExtent whole = fullView();
    // Shrunk, narrowed, widened and restored: the whole basin, fitted, again.
    for (const QSize size : {QSize(500, 700), QSize(1000, 300), QSize(1600, 1000), QSize(700, 1400),
                             QSize(1000, 700)}) {
        page->resize(size);
        QApplication::processEvents();
        const MapExtent e = chart.extent();
        // Compared without a tolerance: the extent has to come from the chosen one each time.
        // Fitting an extent that was already fitted would let the view grow from size to size.
        EXPECT_EQ(e, fullView()) << size.width() << "x" << size.height();
        // The chart fits the page both ways, one and a fifth as wide as high.
        EXPECT_LE(chart.geometry().right(), chart.parentWidget()->width() - 1);
        // QRect::bottom() is the last row inside the rectangle, hence the height minus 1.
        EXPECT_LE(chart.geometry().bottom(), chart.parentWidget()->height() - 1);
        // Either the width or the height may be the side that limits the chart, so rounding can
        // put the other off by up to a pixel.
        EXPECT_NEAR(chart.width(), 1.2 * chart.height(), 1.0);
        // Every degree of the basin in view.
        EXPECT_LE(e.x.min, TfrmMap::fullLonMin + 1e-9);
        // Fitting may add degrees around the basin but may not cut any off; the 1e-9 only allows
        // for rounding.
        EXPECT_GE(e.x.max, TfrmMap::fullLonMax - 1e-9);
        EXPECT_LE(e.y.min, TfrmMap::fullLatMin + 1e-9);
        EXPECT_GE(e.y.max, TfrmMap::fullLatMax - 1e-9);
    }
    EXPECT_EQ(chart.extent(), whole);

    // A zoom is kept the same way.
    const QRect plot = chart.plotRect();
    drag(plot.topLeft() + QPoint(40, 60), plot.topLeft() + QPoint(240, 160));
    // Holds the zoom as fitted at this size, to be met again after a detour through a tall, narrow
    // page.
    const MapExtent zoomed = chart.extent();
    page->resize(600, 900);
    QApplication::processEvents();
    page->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_NEAR(chart.extent().x.min, zoomed.x.min, 1e-9);
    EXPECT_NEAR(chart.extent().x.max, zoomed.x.max, 1e-9);
    EXPECT_NEAR(chart.extent().y.min, zoomed.y.min, 1e-9);
    EXPECT_NEAR(chart.extent().y.max, zoomed.y.max, 1e-9);
}

TEST_P(MapPage, AfterADragZoomTheStatusAndTipTellWhatLiesUnderThePointerNow) {
    copyMaps(allMapFiles);
    showPage();
    const MapWidget& chart = page->chMap();
    const QRect plot = chart.plotRect();
    const QPoint from = plot.topLeft() + QPoint(40, 60);
    const QPoint to = plot.topLeft() + QPoint(240, 160);
    // The two ends are pixels and stay where they are while the extent beneath them changes, so
    // the expected position has to be worked out after the drag.
    drag(from, to);
    // The pointer rests where the drag ended; the map moved under it.
    const QPointF now = chart.mapPosition(QPointF(to) + QPointF(0.5, 0.5));
    // Latitude comes first, then longitude. Only the start is compared, because a country's value
    // and ID may follow.
    EXPECT_TRUE(page->statusText().startsWith(AxisScale::text(now.y()) + ' ' +
                                              AxisScale::text(now.x()) + ' '))
        << page->statusText().toStdString();
}

TEST_P(MapPage, SavesTheMapAsPictureAtTheChartsSizeAndForPrint) {
    copyMaps(allMapFiles);
    showPage();
    const QString svg = folder.filePath("map.svg");
    messages.queueFile(svg);
    page->pictures().actSavePicture()->trigger();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int paths = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        // Adds 1 for each opening path tag; the tests on the reader give a bool, which counts as 0
        // or 1.
        paths += xml.isStartElement() && xml.name() == QLatin1String("path");
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(paths, 9); // the regions at least, and the countries in view
    const QString png = folder.filePath("map.png");
    messages.queueFile(png);
    page->pictures().actSavePicture()->trigger();
    EXPECT_EQ(QImageReader(png).size(), page->chMap().size());
    // The print goes to the same file name, so the size read next is that of the new picture.
    messages.queueFile(png);
    page->pictures().actSaveForPrint(300)->trigger();
    // 210 mm at 300 dpi is 2480 pixels; the height is not checked, as it follows the chart's
    // shape.
    EXPECT_EQ(QImageReader(png).size().width(), 2480);
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join('\n').toStdString();
}

TEST_P(MapPage, WithoutTheOutlineFileTheMapStaysEmpty) {
    // Both area files are there, yet the area layer must stay empty too: without the outlines
    // nothing is shown.
    copyMaps({"HVZones.shp", "HVZones.shx", "HVAgroEconRegions.shp", "HVAgroEconRegions.shx"});
    showPage();
    EXPECT_EQ(page->areaLayer().count(), 0);
    EXPECT_EQ(page->outlineLayer().count(), 0);
    // An absent file is no error to the page, unlike a damaged one, which brings up a message.
    EXPECT_TRUE(messages.shown().isEmpty());
}

// After a zoom, with whatever pixel shape the screen reports.
TEST_P(MapPage, AZoomKeepsOneDegreeEquallyLongOnTheScreen) {
    copyMaps(allMapFiles);
    showPage();
    const MapWidget& chart = page->chMap();
    const QRect plot = chart.plotRect();
    // A box four times as wide as high does not have the chart's shape, so the zoom must adjust it
    // to keep the degrees even.
    drag(plot.topLeft() + QPoint(40, 60), plot.topLeft() + QPoint(240, 110)); // 200 x 50 pixels
    const MapExtent e = chart.extent();
    const double ratio = pixelAspectRatio(chart.screen());
    const double acrossPerPixel = e.x.span() / chart.plotRect().width();
    const double upPerPixel = e.y.span() / chart.plotRect().height();
    // Written as a quotient, so that the tolerance is relative however small the degrees per pixel
    // are.
    EXPECT_NEAR(acrossPerPixel / (upPerPixel * ratio), 1.0, 1e-12);
    EXPECT_LT(e.x.span(), 5.0); // zoomed in, not back at the whole basin

    // Right to left: the whole basin again.
    drag(plot.center(), plot.center() - QPoint(100, 0));
    // The drag had no height at all, and its direction was still enough to bring back the full
    // view.
    EXPECT_EQ(chart.extent(), fullView());
}

TEST_P(MapPage, BroughtForwardAgainShowsTheWholeBasinInTheSameTypeWithNewColours) {
    copyMaps(allMapFiles);
    showPage();
    chooseAreaTypeWithKey(Qt::Key_Up);
    // Read after the change to type 1, so that the comparison at the end is between two loads of
    // the same zones.
    const QList<double> before = valuesOf(page->areaLayer());
    const QRect plot = page->chMap().plotRect();
    drag(plot.topLeft() + QPoint(50, 50), plot.topLeft() + QPoint(200, 200));
    // Without a real zoom here, the checks below for keeping and for dropping it could not be told
    // apart.
    ASSERT_NE(page->chMap().extent(), fullView());

    // Minimised and restored, or hidden and shown, the window keeps the zoom.
    const MapExtent zoomed = page->chMap().extent();
    page->showMinimized();
    page->showNormal();
    QApplication::processEvents();
    page->hide();
    page->show();
    QApplication::processEvents();
    EXPECT_EQ(page->chMap().extent(), zoomed);

    // This call, and not the window being shown again, is what resets the view and loads new
    // values; the area type survives it.
    page->pageBroughtForward();
    EXPECT_EQ(page->chMap().extent(), fullView());
    EXPECT_EQ(page->cbxAT().keyValue().toInt(), 1);
    EXPECT_EQ(labelsOf(page->areaLayer()), zoneLabels());
    EXPECT_NE(valuesOf(page->areaLayer()), before);
}

TEST_P(MapPage, StatusShowsTheCoordinatesAndOverACountryItsValueAndID) {
    copyMaps(allMapFiles);
    showPage();
    const MapWidget& chart = page->chMap();
    // Follows the path of a mouse event: the point is rounded to a whole pixel and the middle of
    // that pixel is turned back into degrees, so the text may differ a little from the point asked
    // for.
    const auto coordinates = [&](const QPointF& map) {
        const QPointF shown =
            chart.mapPosition(chart.pixelPosition(map).toPoint() + QPointF(0.5, 0.5));
        return AxisScale::text(shown.y()) + ' ' + AxisScale::text(shown.x()) + ' ';
    };

    moveTo({16, -32.5}); // the Atlantic
    // Over the sea the text ends after the coordinates and their trailing space.
    EXPECT_EQ(page->statusText(), coordinates({16, -32.5}));
    EXPECT_TRUE(chart.hint().isEmpty());

    for (const auto& [point, record] :
         {std::pair{QPointF(22, -31), 0},        // South Africa
          std::pair{QPointF(28.2, -29.5), 1}}) { // Lesotho, in its hole
        moveTo(point);
        // Layer 1 is the outlines, layer 0 the areas. The answer is the index of a shape, and
        // several shapes may share one record, so the record is checked on its own below.
        const std::optional<qsizetype> id = chart.shapeAt(
            1, chart.mapPosition(chart.pixelPosition(point).toPoint() + QPointF(0.5, 0.5)));
        ASSERT_TRUE(id);
        const MapShape& shape = page->outlineLayer().shape(*id);
        EXPECT_EQ(shape.record, record);
        // The coordinates already end in a space and another is added, so two stand before the
        // value.
        EXPECT_EQ(page->statusText(), coordinates(point) + ' ' + formatGeneral(shape.value) +
                                          " ID: " + QString::number(*id));
        EXPECT_EQ(chart.hint(), " ID: " + QString::number(*id));
    }
}

TEST_P(MapPage, TheZoneTipChangesOnlyWhenTheZoneUnderTheMouseChanges) {
    copyMaps(allMapFiles);
    showPage();
    chooseAreaTypeWithKey(Qt::Key_Up);
    MapWidget& chart = page->chMap();
    const LayerGeometry& zones = chart.layerGeometry(0);
    // The anchors serve as points that lie inside their zones, and the groups follow the order of
    // the zone rows.
    const QPointF first = zones.groups()[0].labelAnchor;
    const QPointF second = zones.groups()[1].labelAnchor;
    QSignalSpy shown(&chart, &MapWidget::tipShown);

    moveTo(first);
    // The tip appears with a delay, so the test waits for its signal instead of reading it
    // straight after the move.
    ASSERT_TRUE(shown.wait(2000));
    EXPECT_EQ(chart.shownTip(), zoneLabels()[0]);
    moveTo(first + QPointF(0.02, 0.02));
    // Gives a second tip time to appear; the count of 1 then shows that a move within the zone
    // starts none.
    QTest::qWait(250);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(chart.shownTip(), zoneLabels()[0]);

    moveTo(second);
    // The old tip goes at once on entering another zone, before the delay of the new one has run
    // out.
    EXPECT_TRUE(chart.shownTip().isEmpty());
    ASSERT_TRUE(shown.wait(2000));
    EXPECT_EQ(chart.shownTip(), zoneLabels()[1]);
}

// The reader's refusal reaches the error report; the map keeps what it showed.
TEST_P(MapPage, ATruncatedAreaFileIsReportedAndThePreviousShapesKept) {
    copyMaps(allMapFiles);
    showPage();
    const QStringList regions = labelsOf(page->areaLayer());
    ASSERT_EQ(regions, regionLabels());
    const QString zones = mapsDir() + QStringLiteral("/HVZones.shp");
    QFile file(zones);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cuts the main file to three fifths, 600 bytes of 1000, while the untouched index still
    // points to records beyond the cut.
    ASSERT_TRUE(file.resize(file.size() * 3 / 5));
    file.close();

    chooseAreaTypeWithKey(Qt::Key_Up);
    // Must hold before the first text is read below, since that indexes the list.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(errorTexts()[0].contains(QStringLiteral("Read error in")))
        << errorTexts()[0].toStdString();
    EXPECT_EQ(labelsOf(page->areaLayer()), regions);
    // The selector goes back to what the map still shows.
    EXPECT_EQ(page->cbxAT().keyValue().toInt(), 2);
    // Selector and query have to go back together, or the next key choice would start from the
    // wrong row.
    EXPECT_EQ(currentMapAreaType(), 2);

    // Brought forward: the regions again, both layers there.
    page->pageBroughtForward();
    // The list of boxes grows over the whole test, so a count still at 1 means this load reported
    // nothing.
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(labelsOf(page->areaLayer()), regions);
    EXPECT_EQ(page->outlineLayer().count(), 11);
    // Chosen again: refused again, and back again.
    chooseAreaTypeWithKey(Qt::Key_Up);
    // The selector had gone back to type 2, so the same key chose the zones again and the second
    // refusal brought a second box.
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(page->cbxAT().keyValue().toInt(), 2);
    EXPECT_EQ(labelsOf(page->areaLayer()), regions);
}

TEST_P(MapPage, AMissingAreaFileLeavesTheAreaLayerAsItWas) {
    copyMaps(allMapFiles);
    showPage();
    ASSERT_TRUE(QFile::remove(mapsDir() + QStringLiteral("/HVZones.shp")));
    chooseAreaTypeWithKey(Qt::Key_Up);
    // Unlike after a damaged file, the choice stands: the query stays on type 1 although the map
    // still shows the regions.
    EXPECT_EQ(currentMapAreaType(), 1);
    EXPECT_EQ(labelsOf(page->areaLayer()), regionLabels());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The last argument names the instance after its backend instead of a bare index.
INSTANTIATE_TEST_SUITE_P(SQLite, MapPage, ::testing::Values(Backend::SQLite), test::backendName);

} // namespace
} // namespace fl
