/*
 * Keeps node items in a vector sorted by key. Insertion and lookup both search it through
 * compareKeys, so the order they rely on is the same and keys stay unique.
 */
#include "widgets/recordtree/tdtnodelist.h"

#include "core/error.h"
#include "widgets/recordtree/recordtreetexts.h"

namespace fl {

namespace {

// UTF-16 code units compare in code-point order once the surrogates are
// moved above the rest of the basic plane.
char32_t orderWeight(char16_t unit) {
    // 0xD83D becomes 0xF83D while 0xFFFD becomes 0xF7FD, so a character outside the basic plane
    // sorts after U+FFFD.
    if (unit >= 0xD800 && unit < 0xE000)
        return char32_t(unit) + 0x2000;
    if (unit >= 0xE000)
        return char32_t(unit) - 0x800;
    return unit;
}

} // namespace

int TDTNodeList::compareKeys(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t left = a[i].unicode();
        const char16_t right = b[i].unicode();
        if (left != right)
            return orderWeight(left) < orderWeight(right) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // A key that is a prefix of the other comes first: "1" before "1;2".
    return a.size() < b.size() ? -1 : 1;
}

TDTNodeItem& TDTNodeList::Add(RecordTreeNode* node, const QString& key) {
    auto duplicate = [&key] { return Error(recordtreetexts::duplicateKey(key)); };
    // The search range is items [low, high]; the new key goes at `at`.
    int low = 0;
    int high = Count() - 1;
    int at = 0;
    while (true) {
        // True only for an empty list, where high starts at -1; the halving below keeps low under
        // high.
        if (low > high) {
            at = low;
            break;
        }
        const int afterLast = compareKeys(key, m_items[std::size_t(high)]->key);
        if (afterLast == 0)
            throw duplicate();
        if (afterLast > 0) {
            at = high + 1;
            break;
        }
        const int beforeFirst = compareKeys(key, m_items[std::size_t(low)]->key);
        if (beforeFirst == 0)
            throw duplicate();
        if (beforeFirst < 0) {
            at = low;
            break;
        }
        // items[low] < key < items[high]
        if (high - low == 1) {
            at = high;
            break;
        }
        // The middle stays as a bound because its key is known to differ. For a key between items
        // 2 and 3 of five, the range goes 0-4, 2-4, 2-3, and the key is inserted at 3.
        const int middle = low + (high - low) / 2;
        const int order = compareKeys(key, m_items[std::size_t(middle)]->key);
        if (order == 0)
            throw duplicate();
        if (order < 0)
            high = middle;
        else
            low = middle;
    }
    // Made only after the search, so a duplicate key leaves the list untouched.
    auto item = std::make_unique<TDTNodeItem>();
    item->node = node;
    item->key = key;
    // Taken before the pointer is moved away. Later insertions shift only the pointers, so the
    // reference holds until the item is removed.
    TDTNodeItem& added = *item;
    m_items.insert(m_items.begin() + at, std::move(item));
    return added;
}

int TDTNodeList::indexOf(QStringView key) const {
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = compareKeys(key, m_items[std::size_t(middle)]->key);
        if (order == 0)
            return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

TDTNodeItem* TDTNodeList::Find(QStringView key) const {
    const int at = indexOf(key);
    return at < 0 ? nullptr : m_items[std::size_t(at)].get();
}

bool TDTNodeList::Remove(QStringView key) {
    const int at = indexOf(key);
    if (at < 0)
        return false;
    // Frees the item. The key may be a view of that item's own key, so it must not be read after
    // this.
    m_items.erase(m_items.begin() + at);
    return true;
}

void TDTNodeList::Clear() {
    m_items.clear();
}

} // namespace fl
