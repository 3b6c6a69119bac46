#pragma once

#include "widgets/recordtree/tdtnodeitem.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace fl {

/// The items of all nodes of a record tree view, ordered by key string in
/// code-point order (the byte order of the keys in UTF-8), so that a node is
/// found by key with a binary search. Owns its items.
///
/// Keys arrive mostly in order, so an insertion first tries the two ends of
/// the range it searches: a key after the last is put behind it, a key before
/// the first in front of it, and only otherwise is the range halved.
class TDTNodeList {
public:
    TDTNodeList() = default;
    TDTNodeList(const TDTNodeList&) = delete;
    TDTNodeList& operator=(const TDTNodeList&) = delete;

    /// Inserts a new item with this key for the node and returns it. Throws
    /// Error "Duplicate list Key <key>" when the key is taken.
    TDTNodeItem& Add(RecordTreeNode* node, const QString& key);
    /// The item with this key; null when there is none.
    TDTNodeItem* Find(QStringView key) const;
    /// Removes and frees the item with this key; false when there is none.
    bool Remove(QStringView key);
    /// Frees all items.
    void Clear();

    int Count() const { return int(m_items.size()); }
    /// The items in key order.
    const TDTNodeItem& at(int index) const { return *m_items[std::size_t(index)]; }

    /// Orders two keys by code point: negative, zero or positive.
    static int compareKeys(QStringView a, QStringView b);

private:
    /// Index of the item with key, or -1.
    int indexOf(QStringView key) const;

    std::vector<std::unique_ptr<TDTNodeItem>> m_items;
};

} // namespace fl
