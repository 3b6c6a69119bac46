/*
 * Opens a schema table as an editable set of rows: openData turns the table definition into
 * fields, a select text and a TableWriter, and loads the rows. What ties these together is the
 * store column number: fields count from 0 in schema order, and a hidden stored-order key, if one
 * is needed, takes the number after the last field. loadSelected keeps the select text and its
 * column map so that reloadData can run the same query again. writeChange needs the writer, which
 * openData creates and closeData drops.
 */
#include "data/tableview.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/fieldnames.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tablewriter.h"

#include <optional>

namespace fl {

// The table name and key names outlast a close; the other members belong to one opening and are
// filled by openData. def points to the schema's definition and is not owned.
struct TableView::Impl {
    QString table;
    QStringList keyNames;
    const TableDef* def = nullptr;
    std::optional<TableWriter> writer;
    std::optional<TableWriter::Column> autoNumber;  // read back after an insert
    std::optional<TableWriter::Column> storedOrder; // the hidden key of a keyless table
    QString select;                                 // reads the rows in stored order
    std::vector<int> storeColumns;                  // per selected column
};

TableView::TableView(Connection& connection, const QString& tableName, QObject* parent)
    : DbDataSet(connection, parent)
    , m(std::make_unique<Impl>()) {
    // Only stored here: a name the schema lacks raises its Error in openData, not in the
    // constructor.
    m->table = tableName;
}

TableView::~TableView() = default;

const QString& TableView::tableName() const {
    return m->table;
}

void TableView::setKeyFields(const QString& fields) {
    // Rows are matched by these names only from the next openData on, and an empty list there
    // means the primary key.
    m->keyNames = splitFieldNames(fields);
}

QString TableView::keyFields() const {
    return m->keyNames.join(QLatin1Char(';'));
}

namespace {

// A stored table's fields, one per schema column, and the columns they are
// written to and selected from.
struct TableFields {
    QList<FieldDef> fields;
    QList<TableWriter::Column> columns;
    QStringList selected;
    std::optional<TableWriter::Column> autoNumber;
};

TableFields tableFields(const TableDef& def) {
    TableFields table;
    for (const ColumnDef& column : def.columns) {
        FieldDef field;
        field.name = column.name;
        field.type = column.type;
        field.size = column.length;
        field.autoNumber = column.autoNumber;
        field.readOnly = column.autoNumber;
        // The size is taken before the field is appended, so it is the field's own index: the
        // third column gets store column 2.
        const TableWriter::Column written{column.name, column.type, int(table.fields.size())};
        if (column.autoNumber)
            table.autoNumber = written;
        table.columns.append(written);
        table.selected.append(TableWriter::checkedName(column.name));
        table.fields.append(field);
    }
    return table;
}

// Whether the stored table has the column, as the engine's catalog lists it
// (names compared in lower case, as PostgreSQL folds plain names).
bool storedTableHasColumn(Connection& connection, const QString& table, const QString& column) {
    const QString sql =
        connection.backend() == Backend::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:TableName) "
                             "WHERE lower(name) = :ColumnName")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND "
                             "lower(table_name) = :TableName AND lower(column_name) = :ColumnName");
    Statement query(connection, sql);
    // Lower case on this side matches lower() in the SQL, so the two spellings may differ in case.
    query.bind(QStringLiteral("TableName"), table.toLower());
    query.bind(QStringLiteral("ColumnName"), column.toLower());
    const RowSet rows = query.open();
    return rows.recordCount() > 0 && rows.value(0, 0).toLongLong() > 0;
}

// An optional column the stored table lacks reads as null in every row and
// is never written.
void leaveOutAbsentColumns(Connection& connection, const TableDef& def, TableFields& table) {
    for (int c = 0; c < def.columns.size(); ++c) {
        const ColumnDef& column = def.columns[c];
        if (!column.optional || storedTableHasColumn(connection, def.name, column.name))
            continue;
        // The select list keeps its length: if column 2 is absent, NULL is still loaded into store
        // column 2 and later columns do not shift. The write list does shrink, which is why it is
        // searched by name and not by c.
        table.selected[c] = QStringLiteral("NULL AS ") + TableWriter::checkedName(column.name);
        table.columns.removeIf(
            [&](const TableWriter::Column& written) { return written.name == column.name; });
    }
}

// Returns the keys in the order of keyNames, each a copy of the table's own column with its
// spelling and store column. An optional column already left out as absent throws here like an
// unknown name.
QList<TableWriter::Column> namedKeys(const QStringList& keyNames,
                                     const QList<TableWriter::Column>& columns) {
    QList<TableWriter::Column> keys;
    for (const QString& name : keyNames) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.end())
            throw Error(datatexts::fieldNotFound(name));
        keys.append(*found);
    }
    return keys;
}

} // namespace

void TableView::openData() {
    const Schema& schema = Schema::furrowline();
    const TableDef* def = schema.table(m->table);
    if (!def)
        throw Error(datatexts::tableNotInSchema(m->table));
    const QString table = TableWriter::checkedName(def->name);
    TableFields layout = tableFields(*def);
    leaveOutAbsentColumns(connection(), *def, layout);

    // Rows are found by the key fields given, else the primary key, else the
    // stored-order key, which is read as a hidden column.
    const QString orderKey = schema.storedOrderKey(*def, connection().backend());
    QList<TableWriter::Column> keys =
        namedKeys(m->keyNames.isEmpty() ? def->primaryKey : m->keyNames, layout.columns);
    std::optional<TableWriter::Column> storedOrder;
    QList<RowStore::Column> hidden;
    if (keys.isEmpty()) {
        // With 5 fields in store columns 0 to 4, this key gets store column 5. It joins keys but
        // not layout.columns, so the writer finds rows by it without writing it as a column.
        storedOrder = TableWriter::Column{TableWriter::checkedName(orderKey), FieldType::Int64,
                                          int(layout.fields.size())};
        keys.append(*storedOrder);
        hidden.append({orderKey, FieldType::Int64});
        layout.selected.prepend(orderKey + QStringLiteral(" AS fl_storedorder"));
    }

    createStore(layout.fields, hidden);
    store().setKeyColumns(TableWriter::storeColumnsOf(keys));
    const QString selectText = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(layout.selected.join(QLatin1String(", ")), table,
                                        TableWriter::checkedName(orderKey));
    // Must follow the order of the select list, where the hidden key comes first although it is
    // last in the store: for 5 fields the map is 5, 0, 1, 2, 3, 4.
    std::vector<int> storeColumns;
    if (storedOrder)
        storeColumns.push_back(storedOrder->storeColumn);
    for (int f = 0; f < layout.fields.size(); ++f)
        storeColumns.push_back(f);
    loadSelected(selectText, std::move(storeColumns));

    m->def = def;
    m->writer.emplace(connection(), table, layout.columns, keys);
    m->autoNumber = layout.autoNumber;
    m->storedOrder = storedOrder;
}

void TableView::loadSelected(const QString& selectText, std::vector<int> storeColumns) {
    Statement select(connection(), selectText);
    Cursor cursor = select.openCursor();
    loadRows(cursor, storeColumns);
    // Kept only once the rows have loaded; the map is moved last because loadRows still reads it.
    m->select = selectText;
    m->storeColumns = std::move(storeColumns);
}

void TableView::closeData() {
    m->writer.reset();
    m->select.clear();
    m->storeColumns.clear();
    m->def = nullptr;
}

void TableView::writeChange(RowChange& change) {
    writeRowChange(*m->writer, change, m->autoNumber, m->storedOrder);
}

void TableView::reloadData() {
    // The query is opened before replaceRows is called, so a failure to open it throws before any
    // row is replaced.
    Statement select(connection(), m->select);
    Cursor cursor = select.openCursor();
    replaceRows([&] { loadRows(cursor, m->storeColumns); });
}

void TableView::initNewRow(std::vector<QVariant>& values) {
    if (!m->def)
        return;
    // Field and schema column share an index, so values needs at least one entry per schema
    // column; a hidden key lies behind them and is left alone.
    for (int c = 0; c < m->def->columns.size(); ++c)
        values[std::size_t(c)] = columnDefault(m->def->columns[c]);
}

} // namespace fl
