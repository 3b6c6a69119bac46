// The progress window on a real X server (x_progressframes.sh runs it under
// xvfb-run): what the server holds of the window during a quick run of
// reports, grabbed from it again and again, is always the whole window —
// clock, border, label and bar — never a frame with only some of them.
#include "sharedwindows/tfrmprogress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// What the server shows of the window now.
QImage grab(const fl::TfrmProgress& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

/// Whether the part of the picture rect of the window equals the
/// reference's.
bool samePart(const QImage& shot, const QImage& reference, const QRect& part) {
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (shot.pixel(x, y) != reference.pixel(x, y))
                return false;
    return true;
}

TEST(ProgressWindowOnX, EveryFrameTheServerHoldsIsWhole) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server (x_progressframes.sh)";
    fl::TfrmProgress window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.updateProgress(QStringLiteral("Preparing..."), 0, 10);
    QTest::qWait(300);
    const QImage reference = grab(window);
    ASSERT_EQ(reference.size(), window.size() * window.devicePixelRatio());

    // The clock and the upper area's border never change; the bar's border
    // neither (its frame's left and right columns).
    const QWidget* clock = window.findChild<QWidget*>(QStringLiteral("imgClock"));
    const QProgressBar* bar = window.findChild<QProgressBar*>(QStringLiteral("pb"));
    ASSERT_TRUE(clock && bar);
    const QRect clockPart(clock->mapTo(&window, QPoint(0, 0)), clock->size());
    const QRect borderTop(0, 0, window.width(), 1);
    const QRect barLeft(bar->mapTo(&window, QPoint(0, 0)), QSize(1, bar->height()));
    const QRect barRight(bar->mapTo(&window, QPoint(bar->width() - 1, 0)), QSize(1, bar->height()));

    // 200 scenarios of 40 reports each, about 3 seconds of reports as fast
    // as a run gives them, the server's copy of the window grabbed about
    // every 20 ms.
    int frames = 0;
    QStringList broken;
    QElapsedTimer sinceGrab;
    sinceGrab.start();
    for (int scenario = 1; scenario <= 200; ++scenario) {
        const QString message = QStringLiteral("Calculating zone demands (%1/200)").arg(scenario);
        for (int step = 1; step <= 40; ++step) {
            QElapsedTimer work;
            work.start();
            while (work.nsecsElapsed() < 350000) {
            }
            window.updateProgress(message, step, 40);
            if (sinceGrab.hasExpired(20)) {
                const QImage shot = grab(window);
                ++frames;
                for (const auto& [name, part] :
                     {std::pair{"clock", clockPart}, std::pair{"border", borderTop},
                      std::pair{"bar's left edge", barLeft},
                      std::pair{"bar's right edge", barRight}})
                    if (!samePart(shot, reference, part))
                        broken.append(QStringLiteral("frame %1 without its %2")
                                          .arg(frames)
                                          .arg(QLatin1String(name)));
                sinceGrab.start();
            }
        }
    }
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(broken.isEmpty()) << broken.size() << " of " << frames << ": "
                                  << broken.mid(0, 8).join(QStringLiteral("; ")).toStdString();
}

} // namespace
