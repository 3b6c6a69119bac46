// Ctrl+C and Ctrl+A in a grid: the selected cells with their titles, as
// tab-separated plain numbers and as an HTML table of the shown texts.
#include "widgets/table/tablecopy.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets the default locale for one test and goes back to the C locale, not to the one before. As a
// destructor it also runs when an ASSERT leaves the test early.
struct LocaleScope {
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

// Areas with a formatted number shown and the stored value for copying.
std::unique_ptr<QTableWidget> areaTable() {
    auto table = std::make_unique<QTableWidget>(3, 3);
    // The tab in the last title is deliberate: copied as it is, it would split the title over two
    // columns, so the copy must turn it into a space.
    table->setHorizontalHeaderLabels({"Area", "Irrigation [ha]", "Share\t[%]"});
    // Name, shown text and stored value. The first value has far more digits than its text, which
    // tells the two apart in a copy, and "<east>" needs escaping in HTML.
    const QList<std::tuple<QString, QString, QVariant>> rows{
        {"Lower Halvorn", "12 345.7", 12345.678901234567},
        {"Doornveld", "0.1", 0.1},
        {"Sandkloof <east>", "1 000 000.0", 1000000.0}};
    for (int r = 0; r < rows.size(); ++r) {
        const auto& [name, shown, value] = rows[r];
        table->setItem(r, 0, new QTableWidgetItem(name));
        auto* number = new QTableWidgetItem(shown);
        // Kept beside the shown text, which stays in the display role. The name items get no such
        // value and are therefore copied as shown.
        number->setData(fl::TableCopy::valueRole, value);
        table->setItem(r, 1, number);
        auto* share = new QTableWidgetItem(QString::number(r * 10));
        share->setData(fl::TableCopy::valueRole, r * 10);
        table->setItem(r, 2, share);
    }
    fl::TableCopy::install(table.get());
    table->show();
    QApplication::setActiveWindow(table.get());
    table->setFocus();
    return table;
}

struct CopyCase {
    const char* locale;
    const char* plain;
};

class TableCopyLocales : public testing::TestWithParam<CopyCase> {};

// The same selection is copied under each locale: the plain text follows the locale's decimal
// sign, while the HTML repeats the shown texts and so stays the same.
TEST_P(TableCopyLocales, CtrlCCopiesTheSelectedBlockWithTitlesAsPlainNumbersAndShownHtml) {
    const LocaleScope scope{QLocale(GetParam().locale)};
    auto table = areaTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    // Top, left, bottom, right, all inclusive: three rows of the first two columns. Share stays
    // outside, which the last check relies on.
    table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);
    // Otherwise the text left by an earlier case could pass the checks although nothing was
    // copied.
    QApplication::clipboard()->clear();
    QTest::keyClick(table.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), GetParam().plain);
    const QString html = data->html();
    EXPECT_TRUE(html.contains("<th>Area</th><th>Irrigation [ha]</th>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td>Lower Halvorn</td><td>12 345.7</td>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td>Sandkloof &lt;east&gt;</td><td>1 000 000.0</td>"));
    EXPECT_FALSE(html.contains("Share"));
}

// Only the decimal sign changes with the locale. Digits are never grouped, and a whole number has
// no decimals: 1000000.0 shown as "1 000 000.0" is copied as 1000000.
INSTANTIATE_TEST_SUITE_P(Locales, TableCopyLocales,
                         testing::Values(CopyCase{"en_US", "Area\tIrrigation [ha]\n"
                                                           "Lower Halvorn\t12345.678901234567\n"
                                                           "Doornveld\t0.1\n"
                                                           "Sandkloof <east>\t1000000\n"},
                                         // South Africa writes a decimal comma too.
                                         CopyCase{"en_ZA", "Area\tIrrigation [ha]\n"
                                                           "Lower Halvorn\t12345,678901234567\n"
                                                           "Doornveld\t0,1\n"
                                                           "Sandkloof <east>\t1000000\n"},
                                         CopyCase{"de_DE", "Area\tIrrigation [ha]\n"
                                                           "Lower Halvorn\t12345,678901234567\n"
                                                           "Doornveld\t0,1\n"
                                                           "Sandkloof <east>\t1000000\n"}));

TEST(TableCopy, CtrlASelectsEveryCellAndOnlyTheChosenCellsOfTheBlockAreFilled) {
    const LocaleScope scope{QLocale::c()};
    auto table = areaTable();
    // In this mode the mouse can select only one cell, so the nine cells found below (3 rows by 3
    // columns) show that Ctrl+A does not depend on the mode.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 9)
        << "all, even where the mouse selects one cell";
    QTest::keyClick(table.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Area\tIrrigation [ha]\tShare [%]\n"
              "Lower Halvorn\t12345.678901234567\t0\n"
              "Doornveld\t0.1\t10\n"
              "Sandkloof <east>\t1000000\t20\n");

    // Two cells apart: their rows and columns, the cells between them empty.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->clearSelection();
    table->item(0, 0)->setSelected(true);
    table->item(2, 2)->setSelected(true);
    QTest::keyClick(table.get(), Qt::Key_C, Qt::ControlModifier);
    // Row 1 and column 1 hold no selected cell and drop out. That leaves rows 0 and 2 by columns 0
    // and 2, where the two unselected corners are empty but keep their tabs, so the values stay
    // under their titles.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Area\tShare [%]\n"
                                                               "Lower Halvorn\t\n"
                                                               "\t20\n");
}

TEST(TableCopy, AValueWithoutACopyValueIsCopiedAsShown) {
    // An invalid value falls back to the shown text.
    EXPECT_EQ(fl::TableCopy::plainText({}, "2026-03-04 09:15"), "2026-03-04 09:15");
    // Each tab or line break inside a text becomes one space, since a pasted table would read it
    // as the end of a cell or row.
    EXPECT_EQ(fl::TableCopy::plainText(QString("two\tlines\nhere"), ""), "two lines here");
    EXPECT_EQ(fl::TableCopy::plainText(true, "x"), "True");
    EXPECT_EQ(fl::TableCopy::plainText(qlonglong(1234567), "1 234 567"), "1234567");
}

} // namespace
