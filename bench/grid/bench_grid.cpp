// A grid over a 100 000-row in-memory table, on the offscreen screen unless
// another is set: binding it, scrolling it from top to bottom a page and a
// row at a time (each step painted), walking rows with the Down key, and
// jumping to the end. Prints milliseconds; each figure is the best of five.
//   bench_grid [rows]
#include "data/datasource.h"
#include "data/memtable.h"
#include "widgets/db/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Returns the shortest of the runs in milliseconds. setUp() runs before each one while the clock
// is stopped, so every run starts from the same state and its preparation is never counted.
double bestOf(int runs, const std::function<void()>& setUp, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        setUp();
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

// sendEvent() delivers at once, without the event queue, so the key has been handled when this
// returns and its cost falls inside a caller's timing.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that atoi() cannot read gives 0, which is raised to one row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    fl::MemTable table;
    table.addField("ZoneID", fl::FieldType::Integer);
    table.addField("ZoneName", fl::FieldType::Text);
    table.addField("Irrig_ha", fl::FieldType::Float);
    table.addField("Annual", fl::FieldType::Float);
    table.addField("ShowResults", fl::FieldType::Boolean);
    table.createDataSet();
    table.setDisplayFormat("Irrig_ha", "# ### ##0");
    table.setDisplayFormat("Annual", "# ### ##0.0");
    table.disableControls();
    for (int i = 0; i < rows; ++i) {
        table.append();
        table.field(0).setValue(i + 1);
        table.field(1).setValue(QStringLiteral("Zone %1").arg(i + 1));
        // The values repeat every 977 rows, from 1000 up to 1000 + 976 * 13.25 = 13932.
        table.field(2).setValue(1000.0 + (i % 977) * 13.25);
        table.field(3).setValue((i % 331) * 1.75);
        table.field(4).setValue(i % 3 != 0);
        table.post();
    }
    table.first();
    table.enableControls();

    fl::DataSource source;
    fl::DbGrid grid;
    grid.resize(1000, 700);
    grid.show();
    // Lets the first show and layout happen here, so that they do not count in the first bind.
    QApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();

    const double bind = bestOf(
        5,
        [&] {
            // Both links are cut before each run so that each binds anew. The last run leaves the
            // grid bound, which the steps below rely on.
            source.setDataSet(nullptr);
            grid.setDataSource(nullptr);
        },
        [&] {
            source.setDataSet(&table);
            grid.setDataSource(&source);
            // repaint() paints immediately, where update() would only schedule it and leave the
            // painting outside the clock.
            grid.viewport()->repaint();
        });

    const auto toTop = [&] {
        // The current record and the scroll position are reset separately.
        table.first();
        bar->setValue(0);
        grid.viewport()->repaint();
    };
    int pages = 0;
    const double byPage = bestOf(5, toTop, [&] {
        // Restarted in each run, so the count is that of one pass and not the sum of five.
        pages = 0;
        while (bar->value() < bar->maximum()) {
            // The bar clamps at its maximum, which ends the loop: with a maximum of 100 and a page
            // of 30 it stops at 30, 60, 90 and 100, four pages.
            bar->setValue(bar->value() + bar->pageStep());
            grid.viewport()->repaint();
            ++pages;
        }
    });

    const int rowSteps = std::min(rows, 5000);
    const double byRow = bestOf(5, toTop, [&] {
        for (int i = 0; i < rowSteps; ++i) {
            bar->setValue(bar->value() + 1);
            grid.viewport()->repaint();
        }
    });

    // From the first row, ten rows allow only nine moves down.
    const int keySteps = std::min(rows - 1, 2000);
    grid.setFocus();
    const double byKey = bestOf(5, toTop, [&] {
        for (int i = 0; i < keySteps; ++i) {
            press(&grid, Qt::Key_Down);
            grid.viewport()->repaint();
        }
    });

    const double toEnd = bestOf(5, toTop, [&] {
        press(&grid, Qt::Key_End, Qt::ControlModifier);
        grid.viewport()->repaint();
    });

    // Integer division leaves out a partly shown last row.
    const int visibleRows = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
    std::printf("grid over %d rows, %d columns, %dx%d pixels (%d rows visible), Qt %s, %s\n", rows,
                grid.model()->columnCount(), grid.width(), grid.height(), visibleRows, qVersion(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-44s %10s %12s\n", "step", "total ms", "ms per step");
    std::printf("%-44s %10.2f %12s\n", "bind the data set and paint", bind, "");
    // pages stays 0 when all rows fit, hence the divisor of at least 1.
    std::printf("%-44s %10.2f %12.3f\n",
                qPrintable(QStringLiteral("scroll by page, top to bottom (%1 pages)").arg(pages)),
                byPage, byPage / std::max(1, pages));
    std::printf("%-44s %10.2f %12.3f\n",
                qPrintable(QStringLiteral("scroll by one row (%1 rows)").arg(rowSteps)), byRow,
                byRow / rowSteps);
    std::printf("%-44s %10.2f %12.3f\n",
                qPrintable(QStringLiteral("Down key, current row follows (%1 rows)").arg(keySteps)),
                byKey, byKey / keySteps);
    std::printf("%-44s %10.2f %12s\n", "Ctrl+End to the last row", toEnd, "");
    // Ctrl+End was the last step run, so success means the key moved the table itself to its last
    // row.
    return table.currentRow() == rows - 1 ? 0 : 1;
}
