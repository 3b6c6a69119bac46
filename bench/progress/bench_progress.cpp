// What a progress report costs the calculation: the progress window shown
// (offscreen unless another screen is set), reports with a new message each,
// with and without other windows' events waiting. Prints microseconds per
// report and how often the message label was painted.
//   bench_progress [reports]
#include "sharedwindows/tfrmprogress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace {

// Counts the paints of a widget.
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

struct Figures {
    double microsPerReport;
    int paints;
};

Figures run(int reports, bool otherEvents) {
    fl::TfrmProgress window;
    window.show();
    QPushButton other(QStringLiteral("another window"));
    other.show();
    QApplication::processEvents();
    PaintCounter counter;
    window.findChild<QLabel*>(QStringLiteral("lbMsg"))->installEventFilter(&counter);

    QElapsedTimer clock;
    clock.start();
    for (int step = 0; step < reports; ++step) {
        if (otherEvents)
            other.update(); // a repaint of another window waits at every report
        window.updateProgress(QStringLiteral("Zone %1 (2/3)").arg(step), step, reports);
    }
    const double micros = clock.nsecsElapsed() / 1e3 / reports;
    window.setAllowClose(true);
    return {micros, counter.paints};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reports = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;

    std::printf("%d reports, Qt %s, %s\n", reports, qVersion(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-36s %14s %14s\n", "", "us per report", "label paints");
    for (const bool otherEvents : {false, true}) {
        Figures best{1e300, 0};
        for (int i = 0; i < 5; ++i) {
            const Figures f = run(reports, otherEvents);
            if (f.microsPerReport < best.microsPerReport)
                best = f;
        }
        std::printf("%-36s %14.2f %14d\n",
                    otherEvents ? "another window repaints each time" : "nothing else pending",
                    best.microsPerReport, best.paints);
    }
    return 0;
}
