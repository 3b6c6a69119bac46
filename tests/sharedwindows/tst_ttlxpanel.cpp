// The bordered panel, read back from a grab of the widget: a one-pixel
// outline in the border colour along the outer edge on all four sides (also
// when a layout keeps an inner margin with a child inside it), the panel's
// own colour inside, and no repaint for an equal colour.
#include "sharedwindows/ttlxpanel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

/// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

/// Every pixel on the outer edge of the image that is not in the colour, as
/// "x,y" texts (empty when all are).
QStringList edgePixelsNotIn(const QImage& image, const QColor& colour) {
    QStringList wrong;
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            if (image.pixelColor(x, y) != colour)
                wrong << QStringLiteral("%1,%2").arg(x).arg(y);
    for (int y = 1; y < h - 1; ++y)
        for (int x : {0, w - 1})
            if (image.pixelColor(x, y) != colour)
                wrong << QStringLiteral("%1,%2").arg(x).arg(y);
    return wrong;
}

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(TtlxPanel, IsAFlatPanelOf200By160WithAMediumGreyBorder) {
    fl::TtlxPanel panel;
    EXPECT_EQ(panel.size(), QSize(200, 160));
    EXPECT_EQ(panel.sizeHint(), QSize(200, 160));
    EXPECT_EQ(panel.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(panel.frameWidth(), 0) << "no bevel";
    const QColor border = panel.BorderColor();
    EXPECT_EQ(border.red(), border.green());
    EXPECT_GT(border.value(), 96);
    EXPECT_LT(border.value(), 192);
    EXPECT_EQ(panel.property("BorderColor").value<QColor>(), border);
}

struct OutlineCase {
    const char* name;
    int margin;     ///< the layout's inner margin
    bool fillChild; ///< a child painting its own background within the margin
};

void PrintTo(const OutlineCase& c, std::ostream* out) {
    *out << c.name;
}

class TtlxPanelOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(TtlxPanelOutline, RunsAlongTheOuterEdgeAfterThePanelsPainting) {
    const OutlineCase c = GetParam();
    fl::TtlxPanel panel;
    const QColor inside(250, 240, 200);
    const QColor border(200, 30, 40);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, inside);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    panel.setBorderColor(border);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(c.margin, c.margin, c.margin, c.margin);
    auto* child = new QLabel(&panel);
    layout->addWidget(child);
    if (c.fillChild) {
        QPalette childPalette = child->palette();
        childPalette.setColor(QPalette::Window, Qt::blue);
        child->setPalette(childPalette);
        child->setAutoFillBackground(true);
    }
    panel.resize(120, 90);
    layout->activate();

    const QImage image = grabbed(panel);
    ASSERT_EQ(image.size(), QSize(120, 90));
    EXPECT_EQ(edgePixelsNotIn(image, border), QStringList());
    // One pixel wide: just inside the edge is the panel (or its child).
    for (const QPoint p : {QPoint(1, 45), QPoint(118, 45), QPoint(60, 1), QPoint(60, 88)})
        EXPECT_EQ(image.pixelColor(p), inside) << p.x() << "," << p.y();
    if (c.margin > 2) {
        EXPECT_EQ(image.pixelColor(2, 2), inside);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TtlxPanelOutline,
                         ::testing::Values(OutlineCase{"NoMargin", 0, false},
                                           OutlineCase{"InnerMargin", 9, false},
                                           OutlineCase{"ChildInsideMargin", 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TtlxPanel, AnEqualColourCausesNoRepaint) {
    fl::TtlxPanel panel;
    panel.show();
    QApplication::processEvents();
    PaintCounter counter;
    panel.installEventFilter(&counter);

    panel.setBorderColor(panel.BorderColor());
    panel.setProperty("BorderColor", panel.BorderColor());
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    panel.setBorderColor(Qt::darkGreen);
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(edgePixelsNotIn(grabbed(panel), QColor(Qt::darkGreen)), QStringList());
}

} // namespace
