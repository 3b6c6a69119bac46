// Column widths that never cut a title, and the tip of a cut cell.
#include "widgets/table/columnfit.h"
#include "widgets/table/elidedtips.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The caller owns the returned table, which has no parent; the table in turn owns its items. A row
// may be shorter than the titles, and its remaining cells then have no item.
QTableWidget* makeTable(const QStringList& titles, const QList<QStringList>& rows) {
    auto* table = new QTableWidget(int(rows.size()), int(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    return table;
}

TEST(ColumnFit, ADesignedWidthIsTheLeastTheTitleAndValuesWidenItUpToTheLimit) {
    const QString longValue(200, QLatin1Char('W'));
    std::unique_ptr<QTableWidget> table(
        makeTable({"Id", "Irrigation [ha]", "Description", "Note"},
                  {{"1", "12 345.6", "Flood (furrow) to drip", longValue}, {"2", "7.0", "", ""}}));
    // One designed width for each column, in pixels. The 30 is meant to be too narrow for its
    // title, so the title wins; 0 leaves the width to title and values.
    fl::ColumnFit::fit(*table, {60, 30, 0, 0});
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(table->columnWidth(0), 60) << "narrow title and values: the designed width";
    EXPECT_EQ(table->columnWidth(1), header->sectionSizeHint(1)) << "the whole title";
    // Strictly greater: the cell needs room for its margins besides the bare text.
    EXPECT_GT(table->columnWidth(2),
              table->fontMetrics().horizontalAdvance("Flood (furrow) to drip"));
    EXPECT_EQ(table->columnWidth(3), fl::ColumnFit::valueLimit)
        << "a long value stops at the limit";
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(table->columnWidth(c), header->sectionSizeHint(c)) << c;
}

TEST(ElidedTips, ACutCellShowsItsWholeTextAndAWholeOneNoTip) {
    const QString longValue = "Replace flood irrigation by centre pivots in every region";
    std::unique_ptr<QTableWidget> table(makeTable({"Short", "Long"}, {{"ok", longValue}}));
    fl::ElidedTips::install(table.get(), table->horizontalHeader());
    // Fixed widths settle which cell is cut whatever the font: "ok" fits easily in 80 pixels, the
    // long sentence cannot fit in 60.
    table->setColumnWidth(0, 80);
    table->setColumnWidth(1, 60);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    QApplication::setActiveWindow(table.get());
    // Sends the tooltip event straight to the viewport, so the test need not move the mouse or
    // wait for the hover delay. An empty result stands for no visible tip.
    const auto tipAt = [&](int column) {
        QToolTip::hideText();
        const QPoint at = table->visualRect(table->model()->index(0, column)).center();
        // Item views take the position in viewport coordinates to find the cell; the global
        // position is for placing the tip.
        QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), "") << "a whole text has no tip";
    EXPECT_EQ(tipAt(1).toStdString(), longValue.toStdString());
}

} // namespace
