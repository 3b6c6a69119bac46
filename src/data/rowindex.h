#pragma once

#include "data/rowstore.h"

#include <unordered_map>
#include <vector>

namespace fl {

/// A hash index over one column of a RowStore: the rows of each key.
/// Keys are 64-bit hashes of the cells, so a bucket may hold rows of other
/// values with the same hash; RowStore::matching() checks every candidate.
class RowIndex {
public:
    void add(quint64 key, RowId row) { m_buckets[key].push_back(row); }
    void remove(quint64 key, RowId row);
    /// The candidate rows of a key (empty when there are none).
    const std::vector<RowId>& candidates(quint64 key) const;
    void clear() { m_buckets.clear(); }
    qsizetype memoryUsage() const;

private:
    std::unordered_map<quint64, std::vector<RowId>> m_buckets;
};

} // namespace fl
