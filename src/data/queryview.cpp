/*
 * Fills a data set with the rows of one SQL statement and, when a base table is named, sends edits
 * back to that table. The setters only record what they are given; openData() applies it, binds
 * the result columns to the base table's schema, loads the rows and prepares the writer, the
 * auto-number column and the defaults that writeChange() and initNewRow() use. closeData() drops
 * those three but keeps the statement and its parameters for the next open. reloadData() runs the
 * kept statement again and accepts the result only if its columns are unchanged.
 */
#include "data/queryview.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/fieldnames.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tablewriter.h"

#include <optional>

namespace fl {

// The text, parameters, statement and update table last across closing; writer, autoNumber and
// defaults are set by openData() and cleared by closeData().
struct QueryView::Impl {
    QString sql;
    QList<QPair<QString, QVariant>> parameters;
    QList<QPair<QString, FieldType>> declared;
    std::unique_ptr<Statement> statement;

    QString baseTable;
    QStringList keyNames;
    std::optional<TableWriter> writer;
    std::optional<TableWriter::Column> autoNumber;
    std::vector<std::pair<int, QVariant>> defaults; // store column, default of its base column
};

QueryView::QueryView(Connection& connection, const QString& sql, QObject* parent)
    : DbDataSet(connection, parent)
    , m(std::make_unique<Impl>()) {
    m->sql = sql;
}

QueryView::~QueryView() = default;

void QueryView::setSql(const QString& sql) {
    if (sql == m->sql)
        return;
    m->sql = sql;
    // The next openCursor() makes a statement for the new text. Until then reloadData() has none
    // to run and throws.
    m->statement.reset();
}

const QString& QueryView::sql() const {
    return m->sql;
}

void QueryView::setParameter(const QString& name, const QVariant& value) {
    // Names match without regard to case, so setting "areaid" after "AreaID" replaces the value
    // instead of adding a second entry.
    for (auto& parameter : m->parameters)
        if (parameter.first.compare(name, Qt::CaseInsensitive) == 0) {
            parameter.second = value;
            return;
        }
    m->parameters.append({name, value});
}

void QueryView::declareParameter(const QString& name, FieldType type) {
    for (auto& declared : m->declared)
        if (declared.first.compare(name, Qt::CaseInsensitive) == 0) {
            declared.second = type;
            return;
        }
    m->declared.append({name, type});
}

void QueryView::clearParameters() {
    m->parameters.clear();
    m->declared.clear();
}

void QueryView::setUpdateTable(const QString& baseTable, const QString& keyFields) {
    m->baseTable = baseTable;
    m->keyNames = splitFieldNames(keyFields);
}

bool QueryView::isModifiable() const {
    return !m->baseTable.isEmpty();
}

namespace {

// The column of the base table a result column comes from; none when it
// comes from another table or from an expression.
const ColumnDef* baseColumnOf(const ColumnInfo& column, const TableDef& base) {
    // Where the origin is known it decides alone: a column of another table is refused even if the
    // base table has a column of that name.
    if (!column.baseTable.isEmpty())
        return column.baseTable.compare(base.name, Qt::CaseInsensitive) == 0
                   ? base.column(column.baseColumn.isEmpty() ? column.name : column.baseColumn)
                   : nullptr;
    // With no known origin the name has to do. A dotted name, the form qualifyDuplicates() gives,
    // is not looked up.
    return column.name.contains(QLatin1Char('.')) ? nullptr : base.column(column.name);
}

// The fields of a query's columns and, with a base table, what of them is
// written back to it.
struct BaseBinding {
    QList<FieldDef> fields;
    QList<TableWriter::Column> written;
    std::optional<TableWriter::Column> autoNumber;
    std::vector<std::pair<int, const ColumnDef*>> baseColumns; // store column, its base column
};

BaseBinding bindToBase(const QList<ColumnInfo>& columns, const TableDef* base) {
    BaseBinding binding;
    for (int c = 0; c < columns.size(); ++c) {
        FieldDef field;
        field.name = columns[c].name;
        field.type = columns[c].type;
        if (base) {
            const ColumnDef* from = baseColumnOf(columns[c], *base);
            // With a base table, fields from elsewhere and the auto-number are read-only. Without
            // one the flag keeps its default, and isModifiable() is what makes the view read-only.
            field.readOnly = !from || from->autoNumber;
            if (from) {
                field.size = from->length;
                field.autoNumber = from->autoNumber;
                // The auto-number column is listed among the written ones although its field is
                // read-only, so that keyColumnsOf() can find it as a key.
                const TableWriter::Column column{from->name, from->type, c};
                binding.written.append(column);
                if (from->autoNumber)
                    binding.autoNumber = column;
                binding.baseColumns.emplace_back(c, from);
            }
        }
        binding.fields.append(field);
    }
    return binding;
}

// The written columns of the key fields named; each must come from the base table.
QList<TableWriter::Column> keyColumnsOf(const QStringList& keyNames, const BaseBinding& binding,
                                        const QString& baseTable) {
    QList<TableWriter::Column> keys;
    for (const QString& name : keyNames) {
        // Keys are sought by the view's field names, so a column that was qualified as
        // "Areas.AreaID" must be named that way; "AreaID" would not be found.
        const auto found =
            std::find_if(binding.fields.begin(), binding.fields.end(), [&](const FieldDef& f) {
                return f.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (found == binding.fields.end())
            throw Error(datatexts::fieldNotFound(name));
        // bindToBase() appends one field for each result column, so a field's position is also its
        // store column.
        const int index = int(found - binding.fields.begin());
        const auto column = std::find_if(binding.written.begin(), binding.written.end(),
                                         [&](const auto& w) { return w.storeColumn == index; });
        if (column == binding.written.end())
            throw Error(datatexts::keyFieldNotFromTable(name, baseTable));
        keys.append(*column);
    }
    return keys;
}

} // namespace

void QueryView::openData() {
    // The base table and the keys are resolved before createStore(), so an unknown table or key
    // field throws before the store is set up.
    Cursor cursor = openCursor();
    const QList<ColumnInfo>& columns = cursor.columns();
    const TableDef* base = baseTableDef();
    BaseBinding binding = bindToBase(columns, base);
    const QList<TableWriter::Column> keys = keyColumnsOf(m->keyNames, binding, m->baseTable);

    createStore(binding.fields);
    store().setKeyColumns(TableWriter::storeColumnsOf(keys));
    // Result column c goes to store column c; the writer, the keys and the defaults all count on
    // this numbering.
    std::vector<int> storeColumns;
    for (int c = 0; c < columns.size(); ++c)
        storeColumns.push_back(c);
    loadRows(cursor, storeColumns);

    if (base)
        m->writer.emplace(connection(), base->name, binding.written, keys);
    m->autoNumber = binding.autoNumber;
    m->defaults.clear();
    // The defaults are worked out once here, so that initNewRow() needs no schema lookup.
    for (const auto& [column, from] : binding.baseColumns)
        m->defaults.emplace_back(column, columnDefault(*from));
}

Cursor QueryView::openCursor() {
    if (!m->statement)
        m->statement = std::make_unique<Statement>(connection(), m->sql);
    Statement& statement = *m->statement;
    // The statement outlives an open, so what was bound before is cleared first; otherwise a
    // parameter dropped by clearParameters() would still be bound.
    statement.clearParameters();
    for (const auto& [name, type] : m->declared)
        statement.declareParameter(name, type);
    for (const auto& [name, value] : m->parameters)
        statement.bind(name, value);
    return statement.openCursor();
}

const TableDef* QueryView::baseTableDef() const {
    if (m->baseTable.isEmpty())
        return nullptr;
    // Null is kept for the view without a base table; a name the schema lacks throws, so a
    // mistyped table does not quietly give a read-only view.
    const TableDef* base = Schema::furrowline().table(m->baseTable);
    if (!base)
        throw Error(datatexts::tableNotInSchema(m->baseTable));
    return base;
}

void QueryView::closeData() {
    m->writer.reset();
    m->autoNumber.reset();
    m->defaults.clear();
}

void QueryView::writeChange(RowChange& change) {
    if (!m->writer)
        throw Error(datatexts::readOnlyDataSet);
    writeRowChange(*m->writer, change, m->autoNumber);
}

void QueryView::reloadData() {
    const auto changed = [] { return Error(datatexts::queryColumnsChanged); };
    if (!m->statement)
        throw changed();
    // Goes to the statement directly, not through openCursor(), so parameters set since the view
    // was opened are not applied here.
    Cursor cursor = m->statement->openCursor();
    const QList<ColumnInfo>& columns = cursor.columns();
    // The count is compared first, which keeps store().column(c) below within range.
    if (columns.size() != store().columnCount())
        throw changed();
    // The writer, keys and defaults refer to columns by position, so each position must keep its
    // name and type. The checks come before replaceRows(), so a mismatch leaves the present rows
    // in place.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].name.compare(store().column(c).name, Qt::CaseInsensitive) != 0 ||
            columns[c].type != store().column(c).type)
            throw changed();
    std::vector<int> storeColumns;
    for (int c = 0; c < columns.size(); ++c)
        storeColumns.push_back(c);
    replaceRows([&] { loadRows(cursor, storeColumns); });
}

void QueryView::initNewRow(std::vector<QVariant>& values) {
    // Values are indexed by store column and must have a place for each. Fields that do not come
    // from the base table are left as they are.
    for (const auto& [column, value] : m->defaults)
        values[std::size_t(column)] = value;
}

} // namespace fl
