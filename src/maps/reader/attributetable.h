#pragma once

#include <QString>

namespace fl {

/// The rows that give a shapefile's records their labels and values: row n
/// describes record n. The reader reads from the current row onwards and moves
/// on by one row per record.
///
/// An adapter over a data set behaves like the data set: next() on the last
/// row sets end-of-rows and stays on that row, so every record after the last
/// row reads the last row again.
class AttributeTable {
public:
    virtual ~AttributeTable() = default;

    /// False when the table is closed; a closed table is read as no table at all.
    virtual bool isOpen() const = 0;
    /// The text of @p column in the current row.
    virtual QString text(const QString& column) const = 0;
    /// The number in @p column of the current row.
    virtual double number(const QString& column) const = 0;
    /// Moves to the next row, or stays on the last one.
    virtual void next() = 0;

protected:
    AttributeTable() = default;
    AttributeTable(const AttributeTable&) = default;
    AttributeTable& operator=(const AttributeTable&) = default;
};

} // namespace fl
