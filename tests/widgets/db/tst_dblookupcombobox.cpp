/*
 * Checks a fl::DbLookupComboBox that lists the rows of a filtered in-memory table and gives out
 * the key of the chosen one. The fixture connects table, source and selector; the tests then set
 * keys, change the table or work the popup with keys, and compare the entries, keyValue() and the
 * closeUp signal.
 */
#include "widgets/db/dblookupcombobox.h"

#include "tables.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fl::FieldType;

// The region chooser: the regions below 999, keyed by AgroEconID.
class LookupSelector : public ::testing::Test {
protected:
    void SetUp() override {
        regions = fl::test::filledTable(
            {{"AgroEconID", FieldType::Integer}, {"Description", FieldType::Text}},
            {{1, "Lowveld"}, {2, "Highveld"}, {999, "Outside the basin"}, {3, "Escarpment"}});
        // Hides the row with key 999, which leaves three entries; Escarpment, the table's fourth
        // row, becomes the third of them.
        regions->setFilterText("AgroEconID < 999");
        regions->setFiltered(true);
        source.setDataSet(regions.get());
        selector.setListField("Description");
        selector.setKeyField("AgroEconID");
        selector.setListSource(&source);
        fl::test::showActive(selector);
    }

    QStringList texts() const {
        QStringList result;
        for (int i = 0; i < selector.count(); ++i)
            result.append(selector.itemText(i));
        return result;
    }

    std::unique_ptr<fl::MemTable> regions;
    fl::DataSource source;
    fl::DbLookupComboBox selector;
};

TEST_F(LookupSelector, ListsTheVisibleRowsByKey) {
    EXPECT_EQ(texts(), QStringList({"Lowveld", "Highveld", "Escarpment"}));
    EXPECT_FALSE(selector.keyValue().isValid());

    regions->moveTo(1);
    // Key 3 belongs to visible row 2 while the table stands on row 1, so a lookup that moved the
    // table would be noticed.
    selector.setKeyValue(3);
    EXPECT_EQ(selector.currentText(), "Escarpment");
    EXPECT_EQ(selector.keyValue().toInt(), 3);
    EXPECT_EQ(regions->currentRow(), 1); // the list's own row does not move

    // The key exists in the table but is filtered out, so the selector ends with no key at all,
    // not with the earlier 3.
    selector.setKeyValue(999);
    EXPECT_FALSE(selector.keyValue().isValid());
}

TEST_F(LookupSelector, FollowsItsListAndKeepsTheChosenKey) {
    selector.setKeyValue(2);
    regions->append();
    regions->setValue("AgroEconID", 4);
    regions->setValue("Description", "Coastal plain");
    regions->post();
    EXPECT_EQ(texts(), QStringList({"Lowveld", "Highveld", "Escarpment", "Coastal plain"}));
    // The new row changes the list, and the choice has to hold by its key.
    EXPECT_EQ(selector.keyValue().toInt(), 2);

    regions->close();
    EXPECT_EQ(selector.count(), 0);
    regions->open();
    EXPECT_EQ(selector.count(), 0); // reopened empty: a memory table starts with no rows
}

TEST_F(LookupSelector, SignalsCloseUpAfterAChoiceWithTheNewValue) {
    selector.setKeyValue(1);
    QVariant valueAtCloseUp;
    int closeUps = 0;
    QObject::connect(&selector, &fl::DbLookupComboBox::closeUp, [&] {
        ++closeUps;
        // Read inside the handler, to show that the new key is already in place when the signal is
        // sent.
        valueAtCloseUp = selector.keyValue();
    });

    selector.showPopup();
    ASSERT_TRUE(selector.view()->isVisible());
    // The popup opens on the current entry, key 1, so one step down reaches key 2.
    QTest::keyClick(selector.view(), Qt::Key_Down);
    QTest::keyClick(selector.view(), Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(selector.view()->isVisible());
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(valueAtCloseUp.toInt(), 2);
}

TEST_F(LookupSelector, SignalsCloseUpAlsoWithoutAChange) {
    selector.setKeyValue(3);
    QSignalSpy closeUps(&selector, &fl::DbLookupComboBox::closeUp);

    selector.showPopup();
    // Escape closes the list without a choice, so the key stays 3, yet the signal is still sent.
    QTest::keyClick(selector.view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closeUps.count(), 1);
    EXPECT_EQ(selector.keyValue().toInt(), 3);

    // The same row chosen again is a close-up too.
    selector.showPopup();
    QTest::keyClick(selector.view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(closeUps.count(), 2);
    EXPECT_EQ(selector.keyValue().toInt(), 3);
}

} // namespace
