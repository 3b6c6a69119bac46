/*
 * Fills a data set's row store from a database cursor and sends single row changes back through a
 * table writer. loadRows copies cursor columns into store columns, columnDefault turns a schema
 * default into a typed value, and writeRowChange runs the insert, update or delete and puts a
 * generated key back into the row. The connection is held as a plain pointer and not owned, so it
 * must outlive its use here.
 */
#include "data/dbdataset.h"

#include "data/clonedataset.h"
#include "data/fieldconversion.h"
#include "data/schema.h"
#include "data/statement.h"

namespace fl {

DbDataSet::DbDataSet(Connection& connection, QObject* parent)
    : DataSet(parent)
    , m_connection(&connection) {}

DbDataSet::~DbDataSet() = default;

Connection& DbDataSet::connection() const {
    return *m_connection;
}

bool DbDataSet::canClone() const {
    return true;
}

std::unique_ptr<DataSet> DbDataSet::createClone(QObject* parent) {
    return std::make_unique<CloneDataSet>(*this, parent);
}

void DbDataSet::loadRows(Cursor& cursor, const std::vector<int>& storeColumns) {
    RowStore& rows = store();
    const int count = int(storeColumns.size());
    while (cursor.next()) {
        const RowId row = rows.appendRow();
        for (int c = 0; c < count; ++c)
            rows.setValue(row, storeColumns[std::size_t(c)], cursor.value(c));
    }
    rows.squeeze();
}

QVariant DbDataSet::columnDefault(const ColumnDef& column) {
    if (column.defaultValue.isEmpty())
        return {};
    // Booleans are written "0" / "1" in the schema.
    if (column.type == FieldType::Boolean)
        return column.defaultValue == QLatin1String("1") ||
               column.defaultValue.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Booleans are handled above because toFieldValue throws for the text "1".
    return toFieldValue(column.defaultValue, column.type, column.name);
}

void DbDataSet::writeRowChange(TableWriter& writer, RowChange& change,
                               const std::optional<TableWriter::Column>& autoNumber,
                               const std::optional<TableWriter::Column>& storedOrder) {
    switch (change.kind) {
    case RowChange::Insert: {
        std::optional<TableWriter::Column> returning = storedOrder;
        // Only one column can be read back, so a missing auto-number takes precedence over the
        // stored-order key.
        if (autoNumber && !change.after[std::size_t(autoNumber->storeColumn)].isValid())
            returning = autoNumber;
        const std::optional<qint64> key =
            writer.insert(change.after, returning ? &*returning : nullptr);
        // toFieldValue narrows the key to the column's type, so a key of 40000 for a SmallInt
        // throws after the insert has run.
        if (key && returning)
            change.after[std::size_t(returning->storeColumn)] =
                toFieldValue(*key, returning->type, returning->name);
        break;
    }
    case RowChange::Update:
        writer.update(change.before, change.after);
        break;
    case RowChange::Delete:
        writer.remove(change.before);
        break;
    }
}

} // namespace fl
