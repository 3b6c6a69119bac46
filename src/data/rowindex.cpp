/*
 * Files row ids under 64-bit keys in a hash map, so a row must be removed with the same key it was
 * added under.
 */
#include "data/rowindex.h"

#include <algorithm>

namespace fl {

void RowIndex::remove(quint64 key, RowId row) {
    const auto bucket = m_buckets.find(key);
    if (bucket == m_buckets.end())
        return;
    std::vector<RowId>& rows = bucket->second;
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found != rows.end())
        rows.erase(found);
    // An emptied bucket is dropped, so that keys no longer in use do not pile up.
    if (rows.empty())
        m_buckets.erase(bucket);
}

const std::vector<RowId>& RowIndex::candidates(quint64 key) const {
    // One shared empty list lets a missing key be answered by reference too.
    static const std::vector<RowId> none;
    const auto bucket = m_buckets.find(key);
    return bucket == m_buckets.end() ? none : bucket->second;
}

qsizetype RowIndex::memoryUsage() const {
    qsizetype bytes = qsizetype(m_buckets.bucket_count() * sizeof(void*));
    // Capacity is counted rather than size, since that is what each list has allocated.
    for (const auto& [key, rows] : m_buckets)
        bytes += qsizetype(sizeof(key) + sizeof(rows) + rows.capacity() * sizeof(RowId) + 16);
    return bytes;
}

} // namespace fl
