/*
 * Keeps table rows column by column in memory, in slots that are appended and stay until all rows
 * are dropped together. A row id minus m_firstId is its slot in m_rank, m_live and the column
 * vectors, while m_order lists the live ids by rising rank. Cell writes go through setValue(),
 * which moves the row from its old index key to the new one; matching() builds such an index and
 * later reads from it. Creating a row and setting its cells tell no listener, so a finished row is
 * announced through notifyStored(); removeRow(), clear() and reload() tell them directly.
 */
#include "data/rowstore.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/rowindex.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>

namespace fl {

namespace {

constexpr qint64 rankGap = qint64(1) << 20;
constexpr qint64 msecsPerDay = 86'400'000;
// Index key of null cells. A real value may happen to have the same key; equals() then tells the
// two apart in matching().
constexpr quint64 nullKey = 0x9e3779b97f4a7c15ULL;

enum class Storage { Integer, Real, Boolean, Text };

Storage storageOf(FieldType type) {
    switch (type) {
    case FieldType::Float:
        return Storage::Real;
    case FieldType::Boolean:
        return Storage::Boolean;
    case FieldType::Text:
    case FieldType::Memo:
        return Storage::Text;
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
    case FieldType::DateTime:
        break;
    }
    return Storage::Integer;
}

// The hash key of a float: its bits, with -0 and 0 made one key as they are
// one value.
quint64 realKey(double value) {
    const double number = value == 0.0 ? 0.0 : value;
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

// Tells every listener in turn. A listener may go away while others are told
// (a cursor closed in a handler): each is told only while still registered.
template <typename Tell>
void tellListeners(const std::vector<RowStore::Listener*>& registered, Tell tell) {
    // The loop runs over a copy, as a handler may change the registered list and so invalidate its
    // iterators; a listener newly added meanwhile is not told this time.
    const std::vector<RowStore::Listener*> listeners = registered;
    for (RowStore::Listener* listener : listeners)
        if (std::find(registered.begin(), registered.end(), listener) != registered.end())
            tell(listener);
}

template <typename T>
qsizetype bytesOf(const std::vector<T>& v) {
    return qsizetype(v.capacity() * sizeof(T));
}

} // namespace

// One column's cells, indexed by slot. The nulls vector and the vectors of the column's storage
// kind grow together, one entry per slot, and the others stay empty, so a cell must be read from
// the vector of its own kind. The index is null until matching() first needs it.
struct RowStore::ColumnData {
    FieldType type;
    Storage storage;
    std::vector<qint64> ints;
    std::vector<double> reals;
    std::vector<quint8> bools;
    std::vector<char16_t> chars;
    std::vector<quint32> offsets;
    std::vector<quint32> lengths;
    std::vector<bool> nulls;
    std::unique_ptr<RowIndex> index;

    explicit ColumnData(FieldType t)
        : type(t)
        , storage(storageOf(t)) {}

    void reserve(std::size_t n) {
        nulls.reserve(n);
        switch (storage) {
        case Storage::Integer:
            ints.reserve(n);
            break;
        case Storage::Real:
            reals.reserve(n);
            break;
        case Storage::Boolean:
            bools.reserve(n);
            break;
        case Storage::Text:
            offsets.reserve(n);
            lengths.reserve(n);
            break;
        }
    }

    void appendNull() {
        nulls.push_back(true);
        switch (storage) {
        case Storage::Integer:
            ints.push_back(0);
            break;
        case Storage::Real:
            reals.push_back(0);
            break;
        case Storage::Boolean:
            bools.push_back(0);
            break;
        case Storage::Text:
            offsets.push_back(0);
            lengths.push_back(0);
            break;
        }
    }

    QStringView text(std::size_t s) const {
        return QStringView(chars.data() + offsets[s], qsizetype(lengths[s]));
    }

    // New text goes to the end of chars and the cell is pointed at it: with 10 units stored,
    // writing abcd sets offset 10 and length 4. The old units stay behind unused until
    // compactText().
    void setText(std::size_t s, const QString& value) {
        if (!nulls[s] && text(s) == value)
            return;
        const auto length = std::size_t(value.size());
        // Edits append; offsets are 32-bit, so a full buffer is compacted first.
        if (chars.size() + length > std::numeric_limits<quint32>::max())
            compactText();
        if (chars.size() + length > std::numeric_limits<quint32>::max())
            throw Error(datatexts::textColumnTooLarge);
        offsets[s] = quint32(chars.size());
        lengths[s] = quint32(length);
        const auto* data = reinterpret_cast<const char16_t*>(value.utf16());
        chars.insert(chars.end(), data, data + length);
    }

    // Copies the units the slots still refer to into a new buffer, in slot order, leaving out
    // overwritten texts. Removed rows and cells set to null keep their last text, as their offsets
    // and lengths are not reset.
    void compactText() {
        std::vector<char16_t> packed;
        for (std::size_t s = 0; s < offsets.size(); ++s) {
            const quint32 offset = quint32(packed.size());
            packed.insert(packed.end(), chars.begin() + offsets[s],
                          chars.begin() + offsets[s] + lengths[s]);
            offsets[s] = offset;
        }
        chars = std::move(packed);
    }
};

RowStore::RowStore(QList<Column> columns)
    : m_columnDefs(std::move(columns)) {
    for (const Column& column : m_columnDefs)
        m_columns.push_back(std::make_unique<ColumnData>(column.type));
}

// Defined here, where ColumnData and RowIndex are complete types, as unique_ptr needs them to
// delete the columns.
RowStore::~RowStore() = default;

int RowStore::columnIndex(const QString& name) const {
    for (int c = 0; c < m_columnDefs.size(); ++c)
        if (m_columnDefs[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool RowStore::contains(RowId row) const {
    // Ids below m_firstId belong to dropped rows and are ruled out first, since the unsigned
    // subtraction in slot() would wrap for them.
    return row >= m_firstId && slot(row) < m_live.size() && m_live[slot(row)];
}

void RowStore::reserve(qsizetype rows) {
    const auto n = std::size_t(rows);
    m_rank.reserve(n);
    m_live.reserve(n);
    m_order.reserve(n);
    for (auto& column : m_columns)
        column->reserve(n);
}

void RowStore::squeeze() {
    m_rank.shrink_to_fit();
    m_live.shrink_to_fit();
    m_order.shrink_to_fit();
    for (auto& column : m_columns) {
        column->ints.shrink_to_fit();
        column->reals.shrink_to_fit();
        column->bools.shrink_to_fit();
        column->chars.shrink_to_fit();
        column->offsets.shrink_to_fit();
        column->lengths.shrink_to_fit();
        column->nulls.shrink_to_fit();
    }
}

// The id follows from the number of slots, removed rows included: m_firstId 5 with 3 slots gives
// 8. The caller must still put the row into m_order.
RowId RowStore::newRow(qint64 rank) {
    const RowId row = m_firstId + RowId(m_rank.size());
    m_rank.push_back(rank);
    m_live.push_back(true);
    for (auto& column : m_columns)
        column->appendNull();
    // The new cells are null, so existing indexes get the row under nullKey; setValue() later
    // removes it from there by that same key.
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[c]->index)
            m_columns[c]->index->add(nullKey, row);
    return row;
}

RowId RowStore::appendRow() {
    const qint64 rank = m_order.empty() ? 0 : this->rank(m_order.back()) + rankGap;
    const RowId row = newRow(rank);
    m_order.push_back(row);
    return row;
}

// Gives the new row the rank halfway between next and the row before it: between 0 and 1048576
// that is 524288. Before the first row a gap of 2 * rankGap is assumed, so the new rank is one
// rankGap lower. If next is not a live row, the new row is appended.
RowId RowStore::insertRowBefore(RowId next) {
    if (!contains(next))
        return appendRow();
    auto position = [this](RowId row) {
        return std::lower_bound(m_order.begin(), m_order.end(), rank(row),
                                [this](RowId r, qint64 value) { return rank(r) < value; });
    };
    auto at = position(next);
    qint64 before = at == m_order.begin() ? rank(next) - 2 * rankGap : rank(*(at - 1));
    // A gap of 1 has no whole number inside. Inserting before the same row halves the gap each
    // time, so 20 inserts use up 2^20 and the next one renumbers; the ranks are then read again.
    if (rank(next) - before < 2) {
        renumberRanks();
        at = position(next);
        before = at == m_order.begin() ? rank(next) - 2 * rankGap : rank(*(at - 1));
    }
    const std::ptrdiff_t offset = at - m_order.begin();
    const RowId row = newRow(before + (rank(next) - before) / 2);
    m_order.insert(m_order.begin() + offset, row);
    return row;
}

// Spreads the live rows evenly again, at 0, 1048576, 2097152 and so on. Their order does not
// change, but a rank remembered from before no longer holds.
void RowStore::renumberRanks() {
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_rank[slot(m_order[i])] = qint64(i) * rankGap;
}

void RowStore::removeRow(RowId row) {
    if (!contains(row))
        return;
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[c]->index)
            m_columns[c]->index->remove(hashKey(row, c), row);
    m_live[slot(row)] = false;
    // Ranks rise strictly along m_order, so a binary search finds the row. The slot itself stays,
    // with its rank and cells, so later slots and ids do not shift.
    const auto at = std::lower_bound(m_order.begin(), m_order.end(), rank(row),
                                     [this](RowId r, qint64 value) { return rank(r) < value; });
    if (at != m_order.end() && *at == row)
        m_order.erase(at);
    tellListeners(m_listeners, [row](Listener* listener) { listener->rowRemoved(row); });
}

void RowStore::clear() {
    dropRows();
    tellListeners(m_listeners, [](Listener* listener) { listener->rowsReset(); });
}

void RowStore::reload(const std::function<void()>& fill) {
    tellListeners(m_listeners, [](Listener* listener) { listener->rowsAboutToReload(); });
    dropRows();
    const auto finish = [this] {
        tellListeners(m_listeners, [](Listener* listener) { listener->rowsReloaded(); });
        tellListeners(m_listeners, [](Listener* listener) { listener->reloadFinished(); });
    };
    // Listeners that were told of the coming reload must also hear of its end, so finish() runs
    // before the exception is passed on.
    try {
        fill();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void RowStore::dropRows() {
    // Moves past the ids handed out: with m_firstId 0 and 5 slots the next id is 5, and contains()
    // refuses 0 to 4.
    m_firstId += RowId(m_rank.size());
    m_rank.clear();
    m_live.clear();
    m_order.clear();
    for (auto& column : m_columns) {
        auto fresh = std::make_unique<ColumnData>(column->type);
        // An index in use is replaced by an empty one, which newRow() and setValue() then fill as
        // rows arrive.
        if (column->index)
            fresh->index = std::make_unique<RowIndex>();
        column = std::move(fresh);
    }
}

bool RowStore::isNull(RowId row, int c) const {
    return m_columns[c]->nulls[slot(row)];
}

QVariant RowStore::value(RowId row, int c) const {
    const ColumnData& column = *m_columns[c];
    const std::size_t s = slot(row);
    if (column.nulls[s])
        return {};
    switch (column.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return int(column.ints[s]);
    case FieldType::Int64:
        return qlonglong(column.ints[s]);
    case FieldType::DateTime:
        return unpackDateTime(column.ints[s]);
    case FieldType::Float:
        return column.reals[s];
    case FieldType::Boolean:
        return bool(column.bools[s]);
    case FieldType::Text:
    case FieldType::Memo:
        return column.text(s).toString();
    }
    return {};
}

void RowStore::setValue(RowId row, int c, const QVariant& value) {
    ColumnData& column = *m_columns[c];
    const std::size_t s = slot(row);
    // Must come before the cell changes, because the old key is computed from the old value.
    if (column.index)
        column.index->remove(hashKey(row, c), row);
    if (!value.isValid()) {
        // Just the null flag changes and the raw cell keeps its last value, so ask isNull() before
        // relying on integer(), real() or text().
        column.nulls[s] = true;
    } else {
        switch (column.storage) {
        case Storage::Integer:
            column.ints[s] = column.type == FieldType::DateTime ? packDateTime(value.toDateTime())
                                                                : value.toLongLong();
            break;
        case Storage::Real:
            column.reals[s] = value.toDouble();
            break;
        case Storage::Boolean:
            column.bools[s] = value.toBool() ? 1 : 0;
            break;
        case Storage::Text:
            column.setText(s, value.toString());
            break;
        }
        column.nulls[s] = false;
    }
    if (column.index)
        column.index->add(hashKey(row, c), row);
}

qint64 RowStore::integer(RowId row, int c) const {
    const ColumnData& column = *m_columns[c];
    return column.storage == Storage::Boolean ? column.bools[slot(row)] : column.ints[slot(row)];
}

double RowStore::real(RowId row, int c) const {
    return m_columns[c]->reals[slot(row)];
}

// The view points into the column's buffer, so storing another text in the column or dropping the
// rows may leave it dangling.
QStringView RowStore::text(RowId row, int c) const {
    return m_columns[c]->text(slot(row));
}

bool RowStore::equals(RowId row, int c, const QVariant& value) const {
    const ColumnData& column = *m_columns[c];
    const std::size_t s = slot(row);
    if (!value.isValid() || column.nulls[s])
        return !value.isValid() && column.nulls[s];
    switch (column.storage) {
    case Storage::Integer:
        return column.ints[s] == (column.type == FieldType::DateTime
                                      ? packDateTime(value.toDateTime())
                                      : value.toLongLong());
    case Storage::Real:
        return column.reals[s] == value.toDouble();
    case Storage::Boolean:
        return bool(column.bools[s]) == value.toBool();
    case Storage::Text:
        return column.text(s) == value.toString();
    }
    return false;
}

int RowStore::compare(RowId a, RowId b, int c) const {
    const ColumnData& column = *m_columns[c];
    const std::size_t sa = slot(a);
    const std::size_t sb = slot(b);
    // A null in a alone gives 0 - 1 = -1, so it sorts first; two nulls give 0.
    if (column.nulls[sa] || column.nulls[sb])
        return int(column.nulls[sb]) - int(column.nulls[sa]);
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column.storage) {
    case Storage::Integer:
        return order(column.ints[sa], column.ints[sb]);
    case Storage::Real:
        return order(column.reals[sa], column.reals[sb]);
    case Storage::Boolean:
        return order(column.bools[sa], column.bools[sb]);
    case Storage::Text:
        return column.text(sa).compare(column.text(sb), Qt::CaseSensitive);
    }
    return 0;
}

std::vector<RowId> RowStore::matching(int c, const QVariant& value) {
    ColumnData& column = *m_columns[c];
    // Built from the live rows on first use, so columns that are never searched have no index to
    // maintain on writes.
    if (!column.index) {
        column.index = std::make_unique<RowIndex>();
        for (RowId row : m_order)
            column.index->add(hashKey(row, c), row);
    }
    std::vector<RowId> found;
    for (RowId row : column.index->candidates(hashKey(c, value)))
        if (equals(row, c, value))
            found.push_back(row);
    return found;
}

quint64 RowStore::hashKey(RowId row, int c) const {
    const ColumnData& column = *m_columns[c];
    const std::size_t s = slot(row);
    if (column.nulls[s])
        return nullKey;
    switch (column.storage) {
    case Storage::Integer:
        return quint64(column.ints[s]);
    case Storage::Real:
        return realKey(column.reals[s]);
    case Storage::Boolean:
        return column.bools[s];
    case Storage::Text:
        return quint64(qHash(column.text(s)));
    }
    return 0;
}

// Must give the same key as the cell version for equal values, otherwise matching() would miss
// rows; change both together.
quint64 RowStore::hashKey(int c, const QVariant& value) const {
    const ColumnData& column = *m_columns[c];
    if (!value.isValid())
        return nullKey;
    switch (column.storage) {
    case Storage::Integer:
        return quint64(column.type == FieldType::DateTime ? packDateTime(value.toDateTime())
                                                          : value.toLongLong());
    case Storage::Real:
        return realKey(value.toDouble());
    case Storage::Boolean:
        return value.toBool() ? 1 : 0;
    case Storage::Text:
        return quint64(qHash(QStringView(value.toString())));
    }
    return 0;
}

// Julian day times 86400000 plus the milliseconds of the day: 1970-01-01 06:00 is day 2440588 and
// packs to 210866824800000. Date and time are taken as they read, so a time zone is not kept.
qint64 RowStore::packDateTime(const QDateTime& dateTime) {
    return dateTime.date().toJulianDay() * msecsPerDay + dateTime.time().msecsSinceStartOfDay();
}

QDateTime RowStore::unpackDateTime(qint64 packed) {
    qint64 day = packed / msecsPerDay;
    qint64 msecs = packed % msecsPerDay;
    // C++ remainders take the sign of the dividend: -1 splits into day 0 and -1 ms, corrected to
    // day -1 and 86399999 ms.
    if (msecs < 0) {
        msecs += msecsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

void RowStore::addListener(Listener* listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void RowStore::removeListener(Listener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

void RowStore::notifyStored(RowId row, bool isNew) {
    tellListeners(m_listeners,
                  [row, isNew](Listener* listener) { listener->rowStored(row, isNew); });
}

qsizetype RowStore::memoryUsage() const {
    // Counts capacity rather than size, as spare room is held too; the bool vectors are reckoned
    // at one bit per entry.
    qsizetype bytes = bytesOf(m_rank) + qsizetype(m_live.capacity() / 8) + bytesOf(m_order);
    for (const auto& column : m_columns) {
        bytes += bytesOf(column->ints) + bytesOf(column->reals) + bytesOf(column->bools) +
                 bytesOf(column->chars) + bytesOf(column->offsets) + bytesOf(column->lengths) +
                 qsizetype(column->nulls.capacity() / 8);
        if (column->index)
            bytes += column->index->memoryUsage();
    }
    return bytes;
}

} // namespace fl
