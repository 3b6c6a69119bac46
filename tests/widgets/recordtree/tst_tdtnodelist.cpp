// The node list (key order, binary search, duplicates) and the key-list
// routines the view's key strings rely on.
#include "core/error.h"
#include "widgets/recordtree/dtcommon.h"
#include "widgets/recordtree/tdtnodelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace fl {
namespace {

// Reads through at() by index, so the tests see the order the list itself keeps, not the order of
// the Add() calls.
QStringList keysInOrder(const TDTNodeList& list) {
    QStringList keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.append(list.at(i).key);
    return keys;
}

struct InsertionCase {
    const char* name;
    QStringList keys;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// InsertionCase; without it a failing case would be printed as raw bytes.
void PrintTo(const InsertionCase& c, std::ostream* out) {
    *out << c.name;
}

class NodeListInsertion : public ::testing::TestWithParam<InsertionCase> {};

// The expected order comes from sorting with the list's own compareKeys(), so this proves that
// insertion and search agree with that comparison; whether the comparison itself is right is
// pinned by OrdersKeysAsTextByCodePoint.
TEST_P(NodeListInsertion, KeepsKeysInOrderAndFindsEach) {
    TDTNodeList list;
    for (const QString& key : GetParam().keys)
        list.Add(nullptr, key);
    QStringList expected = GetParam().keys;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return TDTNodeList::compareKeys(a, b) < 0;
    });
    EXPECT_EQ(keysInOrder(list), expected);
    for (const QString& key : GetParam().keys) {
        const TDTNodeItem* item = list.Find(key);
        // ASSERT rather than EXPECT: the test has to stop here on a null item, which the next line
        // dereferences.
        ASSERT_NE(item, nullptr) << key.toStdString();
        EXPECT_EQ(item->key, key);
    }
    // No case may hold this key. It sorts after every digit key but between "a" and "c" in
    // IntoTheMiddle, so the search misses at the end and in the middle.
    EXPECT_EQ(list.Find(QStringLiteral("absent")), nullptr);
}

// CompositeKeys shows that the parts are not compared as numbers: "0" has a lower code than ";",
// so the order is "10;1", "1;1", "1;10", "1;2", "2;1".
INSTANTIATE_TEST_SUITE_P(
    Orders, NodeListInsertion,
    ::testing::Values(InsertionCase{"Ascending", {"1", "2", "3", "4", "5", "6", "7"}},
                      InsertionCase{"Descending", {"7", "6", "5", "4", "3", "2", "1"}},
                      InsertionCase{"Interleaved",
                                    {"50", "10", "90", "30", "70", "20", "80", "60", "40"}},
                      InsertionCase{"IntoTheMiddle", {"a", "z", "m", "f", "t", "c", "w", "h", "p"}},
                      InsertionCase{"CompositeKeys", {"2;1", "1;1", "1;10", "1;2", "10;1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeList, OrdersKeysAsTextByCodePoint) {
    // "10" sorts before "9" as text; an astral character after every one of
    // the basic plane, as in the byte order of UTF-8.
    EXPECT_LT(TDTNodeList::compareKeys(u"10", u"9"), 0);
    // Capitals come before small letters (U+0042 before U+0061): no case folding and no locale
    // collation.
    EXPECT_LT(TDTNodeList::compareKeys(u"B", u"a"), 0);
    EXPECT_LT(TDTNodeList::compareKeys(u"ab", u"abc"), 0);
    EXPECT_EQ(TDTNodeList::compareKeys(u"abc", u"abc"), 0);
    // In UTF-16 the first character starts with the surrogate D83D, which is below FFFD, so a
    // plain comparison of code units would give the opposite order.
    EXPECT_GT(TDTNodeList::compareKeys(QString::fromUcs4(U"\U0001F600"), u"\uFFFD"), 0);
    EXPECT_LT(TDTNodeList::compareKeys(u"\u00E9", QString::fromUcs4(U"\U00010000")), 0);
}

TEST(NodeList, RefusesADuplicateKeyAndKeepsTheFirst) {
    TDTNodeList list;
    for (const char* key : {"3", "1", "5"})
        list.Add(nullptr, QString::fromLatin1(key));
    // The keys tried again are the first, middle and last of the sorted list, so a duplicate is
    // met at both ends and inside.
    for (const char* key : {"1", "3", "5"}) {
        try {
            list.Add(nullptr, QString::fromLatin1(key));
            // Reached only if Add() returns without throwing; it records the failure and lets the
            // loop try the other keys.
            ADD_FAILURE() << "no error for " << key;
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Duplicate list Key %1").arg(key));
        }
    }
    EXPECT_EQ(keysInOrder(list), (QStringList{"1", "3", "5"}));
}

TEST(NodeList, RemovesByKeyAndClears) {
    TDTNodeList list;
    for (const char* key : {"4", "2", "6", "1"})
        list.Add(nullptr, QString::fromLatin1(key));
    EXPECT_TRUE(list.Remove(u"2"));
    // Removing a key that is no longer there is answered with false, not with an error.
    EXPECT_FALSE(list.Remove(u"2"));
    EXPECT_EQ(keysInOrder(list), (QStringList{"1", "4", "6"}));
    // A removed key is free again: adding it raises no duplicate error and puts it back between
    // "1" and "4".
    list.Add(nullptr, QStringLiteral("2"));
    EXPECT_EQ(keysInOrder(list), (QStringList{"1", "2", "4", "6"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(u"4"), nullptr);
}

struct MatchCase {
    const char* a;
    const char* b;
    bool match;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << '"' << c.a << "\" with \"" << c.b << '"';
}

class KeyListMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KeyListMatching, ComparesNonEmptyPartsOfEqualLengthLists) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(keyListsMatch(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.match)
        << c.a << " / " << c.b;
    // The match must not depend on which side is given first, so the table lists each pair once
    // and both orders are checked here.
    EXPECT_EQ(keyListsMatch(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), c.match);
}

// An empty part on either side matches anything: "1;" with "1;3" compares only the first parts. A
// different number of parts is no match, even when the shared ones agree, and "" counts as one
// empty part, so it matches "5".
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyListMatching,
    ::testing::Values(MatchCase{"0", "0", true}, MatchCase{"0", "1", false},
                      MatchCase{"1;2", "1;2", true}, MatchCase{"1;2", "1;3", false},
                      MatchCase{"1;", "1;3", true}, MatchCase{";2", "7;2", true},
                      MatchCase{"1", "1;2", false}, MatchCase{"1;2;3", "1;2", false},
                      MatchCase{"", "5", true}, MatchCase{"a", "A", false}));

TEST(keySearchValue, IsTheTextForOneFieldAndThePartsForSeveral) {
    EXPECT_EQ(keySearchValue(QStringLiteral("5"), 1), (QVariantList{QStringLiteral("5")}));
    // With one field the text is not split, so a key value may itself contain a semicolon.
    EXPECT_EQ(keySearchValue(QStringLiteral("a;b"), 1), (QVariantList{QStringLiteral("a;b")}));
    EXPECT_EQ(keySearchValue(QStringLiteral("1;2"), 2),
              (QVariantList{QStringLiteral("1"), QStringLiteral("2")}));
    const QVariantList partial = keySearchValue(QStringLiteral("1;"), 2);
    ASSERT_EQ(partial.size(), 2);
    EXPECT_EQ(partial[0], QVariant(QStringLiteral("1")));
    // The empty part keeps its place as an invalid QVariant, not as an empty text.
    EXPECT_FALSE(partial[1].isValid());
}

} // namespace
} // namespace fl
