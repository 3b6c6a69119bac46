#pragma once

#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fl {

/// Identifies one row of a RowStore for as long as the row lives; never
/// reused for another row of the same store, not even after clear().
using RowId = std::uint32_t;

class RowIndex;

/// The rows of one data set and of its second cursors, kept column-wise:
/// a vector per column of 64-bit integers (whole numbers, and date-times as
/// day and millisecond), doubles or bytes (booleans), text in one UTF-16
/// buffer per column with offset and length per row, and a null bit per
/// cell. Rows are addressed by stable ids; the stored order is a rank per
/// row, and rows() lists the live rows in that order.
///
/// Cursors (data sets) over the store register as listeners and are told
/// about stored and removed rows, so that every cursor sees a change at once.
/// Equality searches on a column are answered from a hash index that is
/// built on first use and kept up to date with every change.
class RowStore {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::Integer;
    };

    /// Told about changes made through any cursor of the store.
    class Listener {
    public:
        virtual void rowStored(RowId row, bool isNew) = 0;
        virtual void rowRemoved(RowId row) = 0;
        virtual void rowsReset() = 0;
        /// Every row is about to be replaced by the rows read again.
        virtual void rowsAboutToReload() = 0;
        /// The rows read again are in place (also after a failed read).
        virtual void rowsReloaded() = 0;
        /// Every listener has been told rowsReloaded(): a cursor's own
        /// listeners may now look at any cursor over the store.
        virtual void reloadFinished() = 0;

    protected:
        ~Listener() = default;
    };

    explicit RowStore(QList<Column> columns);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int columnCount() const { return int(m_columns.size()); }
    const Column& column(int c) const { return m_columnDefs[c]; }
    /// -1 when there is none; names compare without regard to case.
    int columnIndex(const QString& name) const;

    // ---- rows
    /// The live rows in stored order.
    const std::vector<RowId>& rows() const { return m_order; }
    qsizetype rowCount() const { return qsizetype(m_order.size()); }
    bool contains(RowId row) const;
    /// Position in the stored order, comparable between rows.
    qint64 rank(RowId row) const { return m_rank[slot(row)]; }
    void reserve(qsizetype rows);
    /// Gives back the spare capacity of the column buffers (after loading).
    void squeeze();
    /// A new row of nulls at the end of the stored order.
    RowId appendRow();
    /// A new row of nulls just before `next` in the stored order.
    RowId insertRowBefore(RowId next);
    /// Removes the row and tells the listeners.
    void removeRow(RowId row);
    /// Removes every row and tells the listeners.
    void clear();
    /// Replaces every row by those fill() appends (ids are new), telling the
    /// listeners before (rowsAboutToReload) and after (rowsReloaded, then
    /// reloadFinished); when fill throws, they are told after too, with the
    /// rows it appended so far.
    void reload(const std::function<void()>& fill);

    /// The columns whose values tell one row from another (a table's key);
    /// none where every column together does.
    void setKeyColumns(std::vector<int> columns) { m_keyColumns = std::move(columns); }
    const std::vector<int>& keyColumns() const { return m_keyColumns; }

    // ---- values; the value must already be of the column's type (or null)
    bool isNull(RowId row, int c) const;
    QVariant value(RowId row, int c) const;
    void setValue(RowId row, int c, const QVariant& value);
    /// Raw cells: whole numbers, booleans (0/1) and packed date-times.
    qint64 integer(RowId row, int c) const;
    double real(RowId row, int c) const;
    QStringView text(RowId row, int c) const;

    /// Whether the cell equals the value (of the column's type); null equals null.
    bool equals(RowId row, int c, const QVariant& value) const;
    /// Orders two cells of a column: nulls first, text by code point.
    int compare(RowId a, RowId b, int c) const;
    /// The rows whose cell equals the value, in no particular order.
    std::vector<RowId> matching(int c, const QVariant& value);

    /// Packs a date-time as a sortable whole number and back (local wall time).
    static qint64 packDateTime(const QDateTime& dateTime);
    static QDateTime unpackDateTime(qint64 packed);

    // ---- listeners
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    /// Tells every listener that a row was stored (new or changed).
    void notifyStored(RowId row, bool isNew);

    /// Bytes held for the rows (benchmarks, memory checks).
    qsizetype memoryUsage() const;

private:
    struct ColumnData;

    std::size_t slot(RowId row) const { return std::size_t(row - m_firstId); }
    RowId newRow(qint64 rank);
    quint64 hashKey(RowId row, int c) const;
    quint64 hashKey(int c, const QVariant& value) const;
    void renumberRanks();
    void dropRows();

    QList<Column> m_columnDefs;
    std::vector<std::unique_ptr<ColumnData>> m_columns;
    std::vector<qint64> m_rank;
    std::vector<bool> m_live;
    std::vector<RowId> m_order;
    RowId m_firstId = 0; // id of slot 0
    std::vector<Listener*> m_listeners;
    std::vector<int> m_keyColumns;
};

} // namespace fl
