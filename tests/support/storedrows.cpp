/*
 * Runs a query and copies its result into plain Qt lists that a test can compare; a query without
 * rows gives an empty list. storedRows() reads by row and column index, storedColumn() moves the
 * row set's cursor.
 */
#include "support/storedrows.h"

#include "data/rowset.h"
#include "data/statement.h"

namespace fl::test {

QList<QVariantList> storedRows(Connection& connection, const QString& sql) {
    const RowSet set = Statement(connection, sql).open();
    QList<QVariantList> values;
    for (int r = 0; r < set.recordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < set.columns().size(); ++c)
            row.append(set.value(r, c));
        values.append(row);
    }
    return values;
}

QVariantList storedColumn(Connection& connection, const QString& sql) {
    Statement statement(connection, sql);
    RowSet rows = statement.open();
    QVariantList values;
    for (rows.first(); !rows.eof(); rows.next())
        values.append(rows.field(0).variant());
    return values;
}

} // namespace fl::test
