/*
 * Keeps a table's field definitions, its sum aggregates and a log of edited rows on top of the row
 * store it gets from DataSet. Opening builds the store from the definitions and empties the log;
 * changeApplied() then updates the log from the row changes it is handed. Aggregates are computed
 * from the rows on each request, so nothing has to be kept in step with edits.
 */
#include "data/memtable.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/clonedataset.h"

#include <QHash>
#include <QRegularExpression>

namespace fl {

namespace {

enum class RowStatus : quint8 { Inserted, Modified };

struct Aggregate {
    QString name;
    QString field;
};

} // namespace

// Deleted rows leave the map, so loaded ones among them are only counted. Deleting a loaded row
// that was modified moves it from the map to the counter, and changeCount() stays at 1.
struct MemTable::Impl {
    QList<FieldDef> fields;
    QList<Aggregate> aggregates;
    QHash<RowId, RowStatus> changed; // rows appended or stored since loading
    int deletedLoadedRows = 0;
};

MemTable::MemTable(QObject* parent)
    : DataSet(parent)
    , m(std::make_unique<Impl>()) {}

MemTable::~MemTable() = default;

void MemTable::addField(const QString& name, FieldType type, int size) {
    // The store takes its columns from this list when the table opens, so a field added later
    // would have no column.
    if (isActive())
        throw Error(datatexts::fieldTooLate(name));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    m->fields.append(def);
}

void MemTable::createDataSet() {
    close();
    open();
}

void MemTable::openData() {
    // The log is keyed by row ids of the previous store, so it must not outlive that store.
    createStore(m->fields);
    clearChangeLog();
}

void MemTable::emptyTable() {
    if (!isActive())
        return;
    // Ends an edit in progress before the row it belongs to disappears.
    cancel();
    store().clear();
    clearChangeLog();
}

int MemTable::changeCount() const {
    return int(m->changed.size()) + m->deletedLoadedRows;
}

void MemTable::clearChangeLog() {
    m->changed.clear();
    m->deletedLoadedRows = 0;
}

void MemTable::changeApplied(const RowChange& change, RowId row) {
    switch (change.kind) {
    case RowChange::Insert:
        m->changed.insert(row, RowStatus::Inserted);
        break;
    case RowChange::Update:
        // An appended row must stay Inserted when it is edited; as Modified, its deletion would
        // count as that of a loaded row.
        if (!m->changed.contains(row))
            m->changed.insert(row, RowStatus::Modified);
        break;
    case RowChange::Delete: {
        const auto found = m->changed.find(row);
        const bool appendedSinceLoad = found != m->changed.end() && *found == RowStatus::Inserted;
        if (found != m->changed.end())
            m->changed.erase(found);
        if (!appendedSinceLoad)
            ++m->deletedLoadedRows;
        break;
    }
    }
}

void MemTable::setIndexFieldNames(const QString& fields) {
    setOrderFields(fields);
}

QString MemTable::indexFieldNames() const {
    return orderFields();
}

void MemTable::addAggregate(const QString& name, const QString& expression) {
    // Only a sum of one field is understood, with or without brackets: "Sum([Crop Area])" yields
    // "Crop Area". The field itself is looked up in aggregateValue(), so it may be added
    // afterwards.
    static const QRegularExpression sum(
        QStringLiteral(R"(^\s*sum\s*\(\s*\[?([^\[\]()]+?)\]?\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = sum.match(expression);
    if (!match.hasMatch())
        throw Error(datatexts::unsupportedAggregate(name, expression));
    m->aggregates.append({name, match.captured(1).trimmed()});
}

QVariant MemTable::aggregateValue(const QString& name) const {
    const auto found =
        std::find_if(m->aggregates.begin(), m->aggregates.end(), [&](const Aggregate& a) {
            return a.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    if (found == m->aggregates.end())
        throw Error(datatexts::aggregateNotFound(name));
    if (!isActive())
        return {};
    const int field = fieldIndex(found->field);
    if (field < 0 || storeColumn(field) < 0)
        throw Error(datatexts::fieldNotFound(found->field));
    const int column = storeColumn(field);
    const FieldType type = fieldDef(field).type;
    if (!isNumeric(type))
        throw Error(datatexts::aggregateNotNumber(name, found->field));

    // Over every row in stored order; the row being edited counts with the
    // values being typed, so that a shown total follows them at once.
    const std::vector<QVariant>* pending = editBuffer();
    const std::optional<RowId> edited = editedRow();
    double realSum = 0;
    qlonglong wholeSum = 0;
    bool any = false;
    auto add = [&](const QVariant& value) {
        if (!value.isValid())
            return;
        any = true;
        if (type == FieldType::Float)
            realSum += value.toDouble();
        else
            wholeSum += value.toLongLong();
    };
    // With stored values 10, 20 and 30 and the second being edited to 25, the sum is 65.
    for (RowId row : store().rows())
        add(edited && *edited == row ? (*pending)[std::size_t(column)]
                                     : store().value(row, column));
    // Pending values without an edited row belong to a row not yet in the store, so the loop has
    // not counted them.
    if (pending && !edited)
        add((*pending)[std::size_t(column)]);
    // Keeps a sum of zero apart from having no values at all: a column holding only nulls gives
    // null.
    if (!any)
        return {};
    return type == FieldType::Float ? QVariant(realSum) : QVariant(wholeSum);
}

bool MemTable::canClone() const {
    return true;
}

std::unique_ptr<DataSet> MemTable::createClone(QObject* parent) {
    return std::make_unique<CloneDataSet>(*this, parent);
}

} // namespace fl
