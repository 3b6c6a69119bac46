#include "data/dataset.h"
#include "data/datatexts.h"

#include "core/displaypattern.h"
#include "core/error.h"
#include "core/progress.h"
#include "data/fieldconversion.h"
#include "data/fieldnames.h"
#include "data/filterexpression.h"

#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <tuple>

namespace fl {

namespace {

Error fieldNotFound(const QString& name) {
    return Error(datatexts::fieldNotFound(name));
}

Error notActive() {
    return Error(datatexts::closedDataSet);
}

struct Equality {
    int column;
    QVariant value;
};

// A field's value as a whole number of the given type; a float rounds half
// to even first.
QVariant wholeNumber(const QVariant& value, FieldType from, FieldType whole, const QString& name) {
    if (from == FieldType::Float)
        return toFieldValue(roundHalfEven(value.toDouble()), whole, name);
    return toFieldValue(value, whole, name);
}

} // namespace

// The state of one cursor: its fields, its view of the shared row store (the
// visible rows in order and the current one), the edit buffer, the filter and
// the master restriction.
//
// Visible rows: `view` holds the stored rows that pass the filter and the
// master, in stored order (or by the order fields). While inserting, the
// pending row is shown at `insertPos` without being in `view`; public row
// numbers count it. The view is rebuilt lazily after a filter or master
// change (`viewDirty`), so that switching a filter off and on around a
// lookup costs nothing.
struct DataSet::Impl : RowStore::Listener {
    explicit Impl(DataSet* owner)
        : q(owner)
        , shortDatePattern(QLocale().dateFormat(QLocale::ShortFormat)) {}

    ~Impl() {
        if (store)
            store->removeListener(this);
    }

    DataSet* q;
    std::shared_ptr<RowStore> store;
    QList<FieldDef> fields;
    std::vector<int> columns;                    // per field: store column, -1 for a lookup
    std::vector<std::vector<int>> lookupKeys;    // per field: the key fields of a lookup
    std::vector<QPointer<DataSet>> lookupTables; // per field: its lookup table while it lives
    QList<FieldDef> lookupDefs;                  // added by addLookupField
    QHash<QString, QString> labels;              // by lower-case field name, kept across reopen
    QHash<QString, QString> formats;
    DataSetState state = DataSetState::Inactive;
    bool readOnly = false;

    std::vector<RowId> view;
    bool viewDirty = true;
    int pos = -1;
    bool bof = true;
    bool eof = true;

    std::vector<QVariant> buffer;
    bool modified = false;
    int insertPos = -1;
    RowId editRow = 0;

    // While the data set applies its own change, the row it concerns.
    bool ownChange = false;
    RowId ownRow = 0;

    std::optional<FilterExpression> expression;
    QList<FieldCondition> conditions;
    std::vector<Equality> filterEqualities;
    bool filtered = false;

    QPointer<DataSet> master;
    QStringList masterFields;
    QStringList detailFields;
    std::vector<int> detailColumns;
    std::vector<QVariant> masterValues;
    bool masterBlocks = false;
    QList<QMetaObject::Connection> masterConnections;

    QStringList orderNames;
    std::vector<int> orderColumns;

    QHash<QString, DisplayPattern> patterns; // by pattern text, parsed once

    // A re-read in progress: the current row's key values and position.
    bool reloading = false;
    std::optional<std::vector<QVariant>> reloadKey;
    int reloadPos = -1;
    quint64 refreshes = 0;

    int disableCount = 0;
    bool activeAtDisable = false;
    DataSetState stateAtDisable = DataSetState::Inactive;
    QString shortDatePattern;

    bool active() const { return state != DataSetState::Inactive; }
    bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }
    bool quiet() const { return disableCount > 0; }

    void requireActive() const {
        if (!active())
            throw notActive();
    }

    void requireModifiable() const {
        if (readOnly || !q->isModifiable())
            throw Error(datatexts::readOnlyDataSet);
    }

    // ---- notifications
    void notifyState() {
        if (!quiet())
            emit q->stateChanged(state);
    }
    void notifyRows() {
        if (!quiet())
            emit q->rowsChanged();
    }
    void notifyMoved() {
        if (!quiet())
            emit q->currentRowMoved();
    }
    void notifyActive() {
        if (!quiet())
            emit q->activeChanged(active());
    }
    void notifyAboutToPost() {
        if (!quiet())
            emit q->aboutToPost();
    }
    void notifyField(int field) {
        if (quiet())
            return;
        emit q->fieldChanged(fields[field].name);
        for (int f = 0; f < fields.size(); ++f) {
            const auto& keys = lookupKeys[std::size_t(f)];
            if (std::find(keys.begin(), keys.end(), field) != keys.end())
                emit q->fieldChanged(fields[f].name);
        }
    }

    // ---- fields
    int fieldIndex(const QString& name) const {
        for (int f = 0; f < fields.size(); ++f)
            if (fields[f].name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return -1;
    }

    int requireField(const QString& name) const {
        const int f = fieldIndex(name);
        if (f < 0)
            throw fieldNotFound(name);
        return f;
    }

    int requireStoredField(const QString& name) const {
        const int f = requireField(name);
        if (columns[std::size_t(f)] < 0)
            throw Error(datatexts::lookupFieldNotSearchable(fields[f].name));
        return f;
    }

    void installFields(QList<FieldDef> defs, std::vector<int> defColumns) {
        fields = std::move(defs);
        columns = std::move(defColumns);
        lookupKeys.assign(std::size_t(fields.size()), {});
        lookupTables.assign(std::size_t(fields.size()), {});
        for (FieldDef& def : fields) {
            const QString key = def.name.toLower();
            if (labels.contains(key))
                def.displayLabel = labels.value(key);
            if (formats.contains(key))
                def.displayFormat = formats.value(key);
        }
        for (int f = 0; f < fields.size(); ++f) {
            if (!fields[f].isLookup())
                continue;
            lookupTables[std::size_t(f)] = fields[f].lookupDataSet;
            for (const QString& key : splitFieldNames(fields[f].keyFields))
                lookupKeys[std::size_t(f)].push_back(requireStoredField(key));
        }
    }

    void attach(std::shared_ptr<RowStore> rows) {
        release();
        store = std::move(rows);
        store->addListener(this);
    }

    void release() {
        if (store)
            store->removeListener(this);
        store.reset();
        view.clear();
        viewDirty = true;
        pos = -1;
    }

    // ---- values
    QVariant lookupValue(int field, const std::function<QVariant(int)>& valueOf) const {
        const FieldDef& def = fields[field];
        DataSet* table = lookupTables[std::size_t(field)];
        if (!table || !table->isActive())
            return {};
        QVariantList keys;
        for (int key : lookupKeys[std::size_t(field)]) {
            keys.append(valueOf(key));
            if (!keys.back().isValid())
                return {};
        }
        return table->lookup(def.lookupKeyFields, keys, def.lookupResultField);
    }

    QVariant storedValue(RowId row, int field) const {
        const int column = columns[std::size_t(field)];
        if (column >= 0)
            return store->value(row, column);
        return lookupValue(field, [&](int key) { return storedValue(row, key); });
    }

    QVariant bufferValue(int field) const {
        const int column = columns[std::size_t(field)];
        if (column >= 0)
            return buffer[std::size_t(column)];
        return lookupValue(field, [&](int key) { return bufferValue(key); });
    }

    std::vector<QVariant> storedRow(RowId row) const {
        std::vector<QVariant> values(std::size_t(store->columnCount()));
        for (int c = 0; c < store->columnCount(); ++c)
            values[std::size_t(c)] = store->value(row, c);
        return values;
    }

    // ---- the view
    int visibleCount() {
        ensureView();
        return int(view.size()) + (state == DataSetState::Insert ? 1 : 0);
    }

    int currentVisible() const { return state == DataSetState::Insert ? insertPos : pos; }

    // The stored row at a visible position; none for the pending insert.
    std::optional<RowId> rowAt(int visible) const {
        if (state == DataSetState::Insert) {
            if (visible == insertPos)
                return std::nullopt;
            if (visible > insertPos)
                --visible;
        }
        if (visible < 0 || visible >= int(view.size()))
            return std::nullopt;
        return view[std::size_t(visible)];
    }

    bool orderLess(RowId a, RowId b) const {
        for (int column : orderColumns) {
            const int order = store->compare(a, b, column);
            if (order != 0)
                return order < 0;
        }
        return store->rank(a) < store->rank(b);
    }

    bool before(RowId a, RowId b) const {
        return orderColumns.empty() ? store->rank(a) < store->rank(b) : orderLess(a, b);
    }

    int findInView(RowId row) const {
        if (!orderColumns.empty()) {
            // An edit may have moved the row's order values: search by id.
            const auto found = std::find(view.begin(), view.end(), row);
            return found == view.end() ? -1 : int(found - view.begin());
        }
        const qint64 rank = store->rank(row);
        const auto found =
            std::lower_bound(view.begin(), view.end(), rank,
                             [this](RowId r, qint64 value) { return store->rank(r) < value; });
        return found != view.end() && *found == row ? int(found - view.begin()) : -1;
    }

    void insertSorted(RowId row) {
        const auto at = std::lower_bound(view.begin(), view.end(), row,
                                         [this](RowId a, RowId b) { return before(a, b); });
        view.insert(at, row);
    }

    bool hasMaster() const { return !detailColumns.empty(); }

    // Whether a stored row passes the master restriction and the filter.
    bool matches(RowId row) const {
        if (hasMaster()) {
            if (masterBlocks)
                return false;
            for (std::size_t i = 0; i < detailColumns.size(); ++i)
                if (!store->equals(row, detailColumns[i], masterValues[i]))
                    return false;
        }
        if (filtered) {
            for (const Equality& equality : filterEqualities)
                if (!store->equals(row, equality.column, equality.value))
                    return false;
            if (expression && !expression->matches(*store, row))
                return false;
        }
        return true;
    }

    void rebuildView() {
        view.clear();
        viewDirty = false;
        if (!store || (hasMaster() && masterBlocks))
            return;
        std::optional<Equality> indexed;
        if (hasMaster())
            indexed = Equality{detailColumns.front(), masterValues.front()};
        else if (filtered && !filterEqualities.empty())
            indexed = filterEqualities.front();
        if (indexed) {
            // The equality is answered from the store's hash index.
            std::vector<RowId> candidates = store->matching(indexed->column, indexed->value);
            std::sort(candidates.begin(), candidates.end(),
                      [this](RowId a, RowId b) { return store->rank(a) < store->rank(b); });
            for (RowId row : candidates)
                if (matches(row))
                    view.push_back(row);
        } else if (!hasMaster() && !filtered) {
            view = store->rows();
        } else {
            for (RowId row : store->rows())
                if (matches(row))
                    view.push_back(row);
        }
        if (!orderColumns.empty())
            std::stable_sort(view.begin(), view.end(),
                             [this](RowId a, RowId b) { return orderLess(a, b); });
    }

    // After a filter or master change the view starts again on its first row.
    void ensureView() {
        if (!viewDirty || !active())
            return;
        rebuildView();
        pos = view.empty() ? -1 : 0;
        bof = true;
        eof = view.empty();
    }

    void markDirty() {
        viewDirty = true;
        if (state == DataSetState::Insert)
            insertPos = 0;
    }

    void clampPosition(int old) {
        if (view.empty()) {
            pos = -1;
            bof = eof = true;
            return;
        }
        pos = std::clamp(old, 0, int(view.size()) - 1);
    }

    // ---- RowStore::Listener
    void rowStored(RowId row, bool isNew) override {
        if (viewDirty)
            return;
        const bool mine = ownChange && row == ownRow;
        const int old = pos;
        const bool hadCurrent = old >= 0;
        const RowId current = hadCurrent ? view[std::size_t(old)] : 0;
        const int at = isNew ? -1 : findInView(row);
        const bool passes = matches(row);
        const bool ordered = !orderColumns.empty();
        if (at >= 0 && (!passes || ordered))
            view.erase(view.begin() + at);
        if (passes && (at < 0 || ordered))
            insertSorted(row);
        if (mine && passes) {
            pos = findInView(row);
            bof = eof = false;
        } else if (!mine && hadCurrent && store->contains(current) && findInView(current) >= 0) {
            pos = findInView(current);
        } else {
            clampPosition(old < 0 ? 0 : old);
            if (!hadCurrent && !view.empty()) { // the first row arrived: it is current
                bof = true;
                eof = false;
            }
        }
        if (state == DataSetState::Insert)
            insertPos = std::min(insertPos, int(view.size()));
        if (!mine)
            notifyRows();
    }

    void rowRemoved(RowId row) override {
        if (viewDirty)
            return;
        const bool mine = ownChange && row == ownRow;
        const int at = findInView(row);
        if (at < 0)
            return;
        view.erase(view.begin() + at);
        if (at < pos)
            --pos;
        clampPosition(pos);
        if (state == DataSetState::Insert && at < insertPos)
            --insertPos;
        if (!mine)
            notifyRows();
    }

    // The columns that tell one row from another: the key, else all.
    std::vector<int> identityColumns() const {
        std::vector<int> columns = store->keyColumns();
        if (columns.empty())
            for (int c = 0; c < store->columnCount(); ++c)
                columns.push_back(c);
        return columns;
    }

    void rowsAboutToReload() override {
        reloading = true;
        reloadKey.reset();
        reloadPos = -1;
        if (!active())
            return;
        ensureView();
        if (pos < 0)
            return;
        const RowId row = view[std::size_t(pos)];
        std::vector<QVariant> key;
        for (int column : identityColumns())
            key.push_back(store->value(row, column));
        reloadKey = std::move(key);
        reloadPos = pos;
    }

    void rowsReloaded() override {
        reloading = false;
        ++refreshes;
        rebuildView();
        std::optional<RowId> same;
        if (reloadKey) {
            std::vector<Equality> wanted;
            const std::vector<int> columns = identityColumns();
            for (std::size_t i = 0; i < columns.size(); ++i)
                wanted.push_back({columns[i], (*reloadKey)[i]});
            same = firstMatching(wanted);
        }
        if (same && findInView(*same) >= 0) {
            pos = findInView(*same);
            bof = eof = false;
        } else if (view.empty()) {
            pos = -1;
            bof = eof = true;
        } else {
            pos = std::clamp(reloadPos, 0, int(view.size()) - 1);
            bof = reloadPos < 0;
            eof = false;
        }
        reloadKey.reset();
    }

    void reloadFinished() override { notifyRows(); }

    void rowsReset() override {
        if (reloading)
            return;
        const bool mine = ownChange;
        view.clear();
        viewDirty = false;
        pos = -1;
        bof = eof = true;
        if (state == DataSetState::Insert)
            insertPos = 0;
        if (!mine)
            notifyRows();
    }

    // ---- filter and master bindings (throw for unknown fields)
    // "field = value", the value converted to the field's type.
    Equality bindEquality(const QString& name, const QVariant& value) const {
        const int f = requireStoredField(name);
        return {columns[std::size_t(f)], toFieldValue(value, fields[f].type, fields[f].name)};
    }

    std::vector<Equality> bindConditions(const QList<FieldCondition>& list) const {
        std::vector<Equality> bound;
        for (const FieldCondition& condition : list)
            bound.push_back(bindEquality(condition.field, condition.value));
        return bound;
    }

    // The equalities of a locate or lookup: one value per name of the list.
    std::vector<Equality> bindSearch(const QString& names, const QVariantList& values,
                                     const QString& operation) const {
        const QStringList list = splitFieldNames(names);
        if (list.isEmpty() || list.size() != values.size())
            throw Error(datatexts::oneValuePerField(operation, names));
        std::vector<Equality> wanted;
        for (int i = 0; i < list.size(); ++i)
            wanted.push_back(bindEquality(list[i], values[i]));
        return wanted;
    }

    // The first visible stored row, in view order, that holds every equality;
    // the first equality is answered from the store's index.
    std::optional<RowId> firstMatching(const std::vector<Equality>& wanted) const {
        std::optional<RowId> best;
        for (RowId row : store->matching(wanted.front().column, wanted.front().value)) {
            if (!matches(row))
                continue;
            bool all = true;
            for (std::size_t i = 1; i < wanted.size() && all; ++i)
                all = store->equals(row, wanted[i].column, wanted[i].value);
            if (all && (!best || before(row, *best)))
                best = row;
        }
        return best;
    }

    void bindExpression(FilterExpression& filter) const {
        filter.bind(*store, [this](const QString& name) {
            const int f = fieldIndex(name);
            return f < 0 ? -1 : columns[std::size_t(f)];
        });
    }

    std::vector<int> bindColumns(const QStringList& names) const {
        std::vector<int> bound;
        for (const QString& name : names)
            bound.push_back(columns[std::size_t(requireStoredField(name))]);
        return bound;
    }

    // The master's current key values; none (blocks) when it has no current
    // row or a key is null, so that the detail shows no rows.
    std::pair<bool, std::vector<QVariant>> masterKey() const {
        std::vector<QVariant> values;
        if (!master || !master->isActive() || master->isEmpty())
            return {true, values};
        for (std::size_t i = 0; i < detailColumns.size(); ++i) {
            const QVariant value = master->value(masterFields[int(i)]);
            if (!value.isValid())
                return {true, {}};
            values.push_back(
                toFieldValue(value, store->column(detailColumns[i]).type, detailFields[int(i)]));
        }
        return {false, values};
    }

    void readMaster() {
        if (!hasMaster())
            return;
        std::tie(masterBlocks, masterValues) = masterKey();
    }

    void masterMoved() {
        if (!active() || !hasMaster())
            return;
        auto [blocks, values] = masterKey();
        if (blocks == masterBlocks && values == masterValues)
            return;
        checkBrowseMode();
        masterBlocks = blocks;
        masterValues = std::move(values);
        markDirty();
        notifyRows();
    }

    // ---- editing
    void checkBrowseMode() {
        if (!editing())
            return;
        notifyAboutToPost();
        if (modified)
            storePending();
        else
            cancel();
    }

    void startInsert(bool atEnd) {
        requireActive();
        checkBrowseMode();
        requireModifiable();
        ensureView();
        buffer.assign(std::size_t(store->columnCount()), QVariant());
        q->initNewRow(buffer);
        if (hasMaster() && !masterBlocks)
            for (std::size_t i = 0; i < detailColumns.size(); ++i)
                buffer[std::size_t(detailColumns[i])] = masterValues[i];
        insertPos = atEnd || pos < 0 ? int(view.size()) : pos;
        modified = false;
        state = DataSetState::Insert;
        bof = eof = false;
        notifyState();
        notifyMoved();
    }

    void storePending() {
        RowChange change;
        const bool inserting = state == DataSetState::Insert;
        if (inserting) {
            change.kind = RowChange::Insert;
            change.after = buffer;
        } else {
            change.kind = RowChange::Update;
            change.row = editRow;
            change.before = storedRow(editRow);
            change.after = buffer;
            if (change.before == change.after) {
                finishEdit();
                notifyRows();
                return;
            }
        }
        q->writeChange(change);

        RowId row = editRow;
        if (inserting) {
            const std::optional<RowId> next =
                insertPos < int(view.size()) ? std::optional<RowId>(view[std::size_t(insertPos)])
                                             : std::nullopt;
            row = next ? store->insertRowBefore(*next) : store->appendRow();
        }
        for (int c = 0; c < store->columnCount(); ++c)
            if (inserting || change.changes(c))
                store->setValue(row, c, change.after[std::size_t(c)]);
        finishEdit();
        ownChange = true;
        ownRow = row;
        store->notifyStored(row, inserting);
        ownChange = false;
        q->changeApplied(change, row);
        notifyRows();
    }

    void finishEdit() {
        state = DataSetState::Browse;
        buffer.clear();
        modified = false;
        insertPos = -1;
        notifyState();
    }

    void cancel() {
        if (!editing())
            return;
        finishEdit();
        notifyRows();
    }

    void setFieldValue(int field, const QVariant& value) {
        if (!editing())
            throw Error(datatexts::notEditing);
        const FieldDef& def = fields[field];
        if (def.readOnly)
            throw Error(datatexts::fieldReadOnly(def.name));
        const int column = columns[std::size_t(field)];
        if (column < 0) {
            setLookupValue(field, value);
            return;
        }
        buffer[std::size_t(column)] = toFieldValue(value, def.type, def.name);
        modified = true;
        notifyField(field);
    }

    // A lookup field is set by storing the key of the lookup row whose result
    // field holds the value.
    void setLookupValue(int field, const QVariant& value) {
        const FieldDef& def = fields[field];
        const auto& keys = lookupKeys[std::size_t(field)];
        const QStringList lookupKeyNames = splitFieldNames(def.lookupKeyFields);
        std::vector<QVariant> keyValues(keys.size());
        if (value.isValid()) {
            DataSet* table = lookupTables[std::size_t(field)];
            if (!table || !table->isActive())
                throw notActive();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                keyValues[i] =
                    table->lookup(def.lookupResultField, {value}, lookupKeyNames.value(int(i)));
                if (!keyValues[i].isValid())
                    throw Error(datatexts::notValidValue(value.toString(), def.name));
            }
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const FieldDef& key = fields[keys[i]];
            buffer[std::size_t(columns[std::size_t(keys[i])])] =
                toFieldValue(keyValues[i], key.type, key.name);
        }
        modified = true;
        for (int key : keys)
            notifyField(key);
    }

    // ---- moving
    void moveToPosition(int position) {
        const int old = pos;
        pos = position;
        if (pos != old)
            notifyMoved();
    }
};

// ---------------------------------------------------------------- RowChange

bool DataSet::RowChange::changes(int column) const {
    const auto c = std::size_t(column);
    return c >= before.size() || before[c] != after[c] || before[c].isValid() != after[c].isValid();
}

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>(this)) {}

DataSet::~DataSet() {
    for (const auto& connection : d->masterConnections)
        disconnect(connection);
}

void DataSet::open() {
    if (d->active())
        return;
    try {
        openData();
        if (!d->store)
            throw Error(datatexts::noFieldsDefined);
        if (d->expression)
            d->bindExpression(*d->expression);
        d->filterEqualities = d->bindConditions(d->conditions);
        d->detailColumns = d->bindColumns(d->detailFields);
        d->orderColumns = d->bindColumns(d->orderNames);
        d->readMaster();
    } catch (...) {
        d->release();
        d->fields.clear();
        d->columns.clear();
        d->detailColumns.clear();
        throw;
    }
    d->state = DataSetState::Browse;
    d->viewDirty = true;
    d->ensureView();
    d->notifyState();
    d->notifyActive();
}

void DataSet::close() {
    if (!d->active())
        return;
    d->buffer.clear();
    d->modified = false;
    d->insertPos = -1;
    d->release();
    d->fields.clear();
    d->columns.clear();
    d->lookupKeys.clear();
    d->detailColumns.clear();
    d->orderColumns.clear();
    d->filterEqualities.clear();
    d->state = DataSetState::Inactive;
    closeData();
    d->notifyState();
    d->notifyActive();
}

bool DataSet::isActive() const {
    return d->active();
}

void DataSet::setActive(bool active) {
    if (active)
        open();
    else
        close();
}

DataSetState DataSet::state() const {
    return d->state;
}

// ---- fields

int DataSet::fieldCount() const {
    return int(d->fields.size());
}

const FieldDef& DataSet::fieldDef(int index) const {
    return d->fields[index];
}

int DataSet::fieldIndex(const QString& name) const {
    return d->fieldIndex(name);
}

Field DataSet::field(const QString& name) {
    return Field(*this, d->requireField(name));
}

QVariant DataSet::value(const QString& name) const {
    const int f = d->requireField(name);
    if (d->editing())
        return d->bufferValue(f);
    if (!d->active())
        return {};
    d->ensureView();
    if (d->pos < 0)
        return {};
    return d->storedValue(d->view[std::size_t(d->pos)], f);
}

void DataSet::setValue(const QString& name, const QVariant& value) {
    d->setFieldValue(d->requireField(name), value);
}

void DataSet::setDisplayLabel(const QString& field, const QString& label) {
    const int f = d->fieldIndex(field);
    if (f < 0 && d->active())
        throw fieldNotFound(field);
    d->labels.insert(field.toLower(), label);
    if (f >= 0)
        d->fields[f].displayLabel = label;
}

void DataSet::setDisplayFormat(const QString& field, const QString& format) {
    if (!format.isEmpty() && !d->patterns.contains(format))
        d->patterns.insert(format, DisplayPattern(format)); // refuses a bad pattern
    const int f = d->fieldIndex(field);
    if (f < 0 && d->active())
        throw fieldNotFound(field);
    d->formats.insert(field.toLower(), format);
    if (f >= 0)
        d->fields[f].displayFormat = format;
}

void DataSet::addLookupField(const QString& name, FieldType type, int size,
                             const QString& keyFields, DataSet* lookupDataSet,
                             const QString& lookupKeyFields, const QString& lookupResultField) {
    if (d->active())
        throw Error(datatexts::lookupFieldTooLate(name));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.keyFields = keyFields;
    def.lookupDataSet = lookupDataSet;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = lookupResultField;
    d->lookupDefs.append(def);
}

// ---- navigation

void DataSet::first() {
    d->requireActive();
    d->checkBrowseMode();
    d->ensureView();
    d->moveToPosition(d->view.empty() ? -1 : 0);
    d->bof = true;
    d->eof = d->view.empty();
}

void DataSet::last() {
    d->requireActive();
    d->checkBrowseMode();
    d->ensureView();
    d->moveToPosition(int(d->view.size()) - 1);
    d->eof = true;
    d->bof = d->view.empty();
}

void DataSet::next() {
    d->requireActive();
    d->checkBrowseMode();
    d->ensureView();
    if (d->pos + 1 < int(d->view.size())) {
        d->bof = d->eof = false;
        d->moveToPosition(d->pos + 1);
    } else {
        d->eof = true;
        d->bof = d->view.empty();
    }
}

void DataSet::prior() {
    d->requireActive();
    d->checkBrowseMode();
    d->ensureView();
    if (d->pos > 0) {
        d->bof = d->eof = false;
        d->moveToPosition(d->pos - 1);
    } else {
        d->bof = true;
        d->eof = d->view.empty();
    }
}

bool DataSet::eof() const {
    if (!d->active())
        return true;
    d->ensureView();
    return d->eof;
}

bool DataSet::bof() const {
    if (!d->active())
        return true;
    d->ensureView();
    return d->bof;
}

int DataSet::recordCount() const {
    return d->active() ? d->visibleCount() : 0;
}

int DataSet::currentRow() const {
    if (!d->active())
        return -1;
    d->ensureView();
    return d->currentVisible();
}

void DataSet::moveTo(int row) {
    d->requireActive();
    if (row < 0 || row >= d->visibleCount())
        throw Error(datatexts::rowOutOfRange(row));
    const std::optional<RowId> target = d->rowAt(row);
    if (!target)
        return; // the pending insert is current already
    if (d->editing() && d->state == DataSetState::Edit && *target == d->editRow)
        return;
    d->checkBrowseMode();
    d->ensureView();
    const int at = d->findInView(*target);
    if (at < 0)
        return;
    d->bof = d->eof = false;
    d->moveToPosition(at);
}

QVariant DataSet::valueAt(int row, int field) const {
    if (!d->active() || field < 0 || field >= d->fields.size() || row < 0 ||
        row >= d->visibleCount())
        return {};
    if (d->editing() && row == d->currentVisible())
        return d->bufferValue(field);
    const std::optional<RowId> stored = d->rowAt(row);
    return stored ? d->storedValue(*stored, field) : QVariant();
}

// ---- changes

void DataSet::edit() {
    d->requireActive();
    if (d->editing())
        return;
    d->requireModifiable();
    d->ensureView();
    if (d->view.empty()) {
        d->startInsert(true);
        return;
    }
    d->editRow = d->view[std::size_t(d->pos)];
    d->buffer = d->storedRow(d->editRow);
    d->modified = false;
    d->state = DataSetState::Edit;
    d->notifyState();
}

void DataSet::insert() {
    d->startInsert(false);
}

void DataSet::append() {
    d->startInsert(true);
}

void DataSet::post() {
    d->requireActive();
    if (!d->editing())
        return;
    d->notifyAboutToPost();
    d->storePending();
}

void DataSet::cancel() {
    d->cancel();
}

void DataSet::remove() {
    d->requireActive();
    d->requireModifiable();
    if (d->state == DataSetState::Insert) {
        d->cancel();
        return;
    }
    if (d->state == DataSetState::Edit)
        d->finishEdit();
    d->ensureView();
    if (d->view.empty())
        throw Error(datatexts::emptyDataSet);
    RowChange change;
    change.kind = RowChange::Delete;
    change.row = d->view[std::size_t(d->pos)];
    change.before = d->storedRow(change.row);
    writeChange(change);
    d->ownChange = true;
    d->ownRow = change.row;
    d->store->removeRow(change.row);
    d->ownChange = false;
    if (!d->view.empty())
        d->bof = d->eof = false;
    changeApplied(change, change.row);
    d->notifyRows();
}

bool DataSet::isReadOnly() const {
    return d->readOnly || !isModifiable();
}

// ---- re-reading

void DataSet::refresh() {
    d->requireActive();
    d->checkBrowseMode();
    reloadData();
}

quint64 DataSet::refreshCount() const {
    return d->refreshes;
}

void DataSet::reloadData() {
    ++d->refreshes;
    d->notifyRows();
}

void DataSet::setReadOnly(bool readOnly) {
    d->readOnly = readOnly;
}

// ---- search

bool DataSet::locate(const QString& fields, const QVariantList& values) {
    d->requireActive();
    const std::vector<Equality> wanted = d->bindSearch(fields, values, QStringLiteral("Locate"));
    d->checkBrowseMode();
    d->ensureView();
    const std::optional<RowId> best = d->firstMatching(wanted);
    if (!best)
        return false;
    const int at = d->findInView(*best);
    if (at < 0)
        return false;
    d->bof = d->eof = false;
    d->moveToPosition(at);
    return true;
}

QVariant DataSet::lookup(const QString& keyFields, const QVariantList& keyValues,
                         const QString& resultField) const {
    if (!d->active())
        return {};
    const std::vector<Equality> wanted =
        d->bindSearch(keyFields, keyValues, QStringLiteral("Lookup"));
    const int result = d->requireField(resultField);
    const std::optional<RowId> best = d->firstMatching(wanted);
    return best ? d->storedValue(*best, result) : QVariant();
}

// ---- bookmarks

Bookmark DataSet::bookmark() const {
    if (!d->active() || d->state == DataSetState::Insert)
        return {};
    if (d->state == DataSetState::Edit)
        return {qint64(d->editRow)};
    d->ensureView();
    if (d->pos < 0)
        return {};
    return {qint64(d->view[std::size_t(d->pos)])};
}

bool DataSet::gotoBookmark(const Bookmark& bookmark) {
    d->requireActive();
    if (!bookmark.isValid())
        return false;
    d->checkBrowseMode();
    d->ensureView();
    const auto row = RowId(bookmark.rowId);
    if (!d->store->contains(row))
        return false;
    const int at = d->findInView(row);
    if (at < 0)
        return false;
    d->bof = d->eof = false;
    d->moveToPosition(at);
    return true;
}

// ---- filter

void DataSet::setFilterText(const QString& expression) {
    std::optional<FilterExpression> parsed;
    if (!expression.trimmed().isEmpty()) {
        parsed.emplace(expression);
        if (d->active())
            d->bindExpression(*parsed);
    }
    if (d->active() && d->filtered)
        d->checkBrowseMode();
    d->expression = std::move(parsed);
    if (d->active() && d->filtered) {
        d->markDirty();
        d->notifyRows();
    }
}

QString DataSet::filterText() const {
    return d->expression ? d->expression->text() : QString();
}

void DataSet::setFilterConditions(const QList<FieldCondition>& conditions) {
    std::vector<Equality> bound;
    if (d->active())
        bound = d->bindConditions(conditions);
    if (d->active() && d->filtered)
        d->checkBrowseMode();
    d->conditions = conditions;
    d->filterEqualities = std::move(bound);
    if (d->active() && d->filtered) {
        d->markDirty();
        d->notifyRows();
    }
}

QList<FieldCondition> DataSet::filterConditions() const {
    return d->conditions;
}

void DataSet::setFiltered(bool filtered) {
    if (filtered == d->filtered)
        return;
    if (d->active())
        d->checkBrowseMode();
    d->filtered = filtered;
    if (d->active()) {
        d->markDirty();
        d->notifyRows();
    }
}

bool DataSet::isFiltered() const {
    return d->filtered;
}

// ---- master and detail

void DataSet::setMaster(DataSet* master, const QString& masterFields, const QString& detailFields) {
    const QStringList masterNames = splitFieldNames(masterFields);
    const QStringList detailNames = splitFieldNames(detailFields);
    if (master && (masterNames.isEmpty() || masterNames.size() != detailNames.size()))
        throw Error(datatexts::masterDetailMismatch(masterFields, detailFields));
    std::vector<int> bound;
    if (master && d->active())
        bound = d->bindColumns(detailNames);
    if (d->active())
        d->checkBrowseMode();
    for (const auto& connection : d->masterConnections)
        disconnect(connection);
    d->masterConnections.clear();
    d->master = master;
    d->masterFields = master ? masterNames : QStringList();
    d->detailFields = master ? detailNames : QStringList();
    d->detailColumns = std::move(bound);
    d->masterValues.clear();
    d->masterBlocks = false;
    if (master) {
        auto follow = [this] { d->masterMoved(); };
        d->masterConnections = {
            connect(master, &DataSet::currentRowMoved, this, follow),
            connect(master, &DataSet::rowsChanged, this, follow),
            connect(master, &DataSet::activeChanged, this, follow),
            connect(master, &DataSet::stateChanged, this, follow),
            connect(master, &DataSet::fieldChanged, this,
                    [this](const QString& name) {
                        if (d->masterFields.contains(name, Qt::CaseInsensitive))
                            d->masterMoved();
                    }),
            connect(master, &QObject::destroyed, this, [this] { setMaster(nullptr, {}, {}); }),
        };
    }
    if (d->active()) {
        d->readMaster();
        d->markDirty();
        d->notifyRows();
    }
}

// ---- bound controls

void DataSet::disableControls() {
    if (d->disableCount++ == 0) {
        d->activeAtDisable = d->active();
        d->stateAtDisable = d->state;
    }
}

void DataSet::enableControls() {
    if (d->disableCount == 0 || --d->disableCount > 0)
        return;
    if (d->active() != d->activeAtDisable)
        emit activeChanged(d->active());
    if (d->state != d->stateAtDisable)
        emit stateChanged(d->state);
    if (d->active())
        emit rowsChanged();
}

bool DataSet::controlsDisabled() const {
    return d->disableCount > 0;
}

// ---- second cursor

bool DataSet::canClone() const {
    return false;
}

std::unique_ptr<DataSet> DataSet::createClone(QObject*) {
    throw Error(datatexts::noSecondCursor);
}

// ---- text conversions

QString DataSet::shortDatePattern() const {
    return d->shortDatePattern;
}

void DataSet::setShortDatePattern(const QString& pattern) {
    d->shortDatePattern = pattern;
}

// ---- for the kinds

void DataSet::writeChange(RowChange&) {}

void DataSet::changeApplied(const RowChange&, RowId) {}

void DataSet::initNewRow(std::vector<QVariant>&) {}

void DataSet::createStore(const QList<FieldDef>& fields, const QList<RowStore::Column>& hidden) {
    QList<RowStore::Column> storeColumns;
    QList<FieldDef> defs;
    std::vector<int> defColumns;
    for (const FieldDef& def : fields) {
        storeColumns.append({def.name, def.type});
        defColumns.push_back(int(defs.size()));
        defs.append(def);
    }
    storeColumns.append(hidden);
    for (const FieldDef& def : d->lookupDefs) {
        defs.append(def);
        defColumns.push_back(-1);
    }
    d->attach(std::make_shared<RowStore>(storeColumns));
    d->installFields(defs, defColumns);
}

void DataSet::shareStore(const DataSet& origin) {
    if (!origin.d->active())
        throw notActive();
    d->attach(origin.d->store);
    d->installFields(origin.d->fields, origin.d->columns);
}

RowStore& DataSet::store() {
    return *d->store;
}

const RowStore& DataSet::store() const {
    return *d->store;
}

void DataSet::replaceRows(const std::function<void()>& fill) {
    d->store->reload(fill);
}

int DataSet::storeColumn(int field) const {
    return d->columns[std::size_t(field)];
}

const std::vector<QVariant>* DataSet::editBuffer() const {
    return d->editing() ? &d->buffer : nullptr;
}

std::optional<RowId> DataSet::editedRow() const {
    if (d->state == DataSetState::Edit)
        return d->editRow;
    return std::nullopt;
}

void DataSet::setOrderFields(const QString& fields) {
    const QStringList names = splitFieldNames(fields);
    std::vector<int> bound;
    if (d->active())
        bound = d->bindColumns(names);
    d->orderNames = names;
    d->orderColumns = std::move(bound);
    if (!d->active() || d->viewDirty)
        return;
    const std::optional<RowId> current =
        d->pos >= 0 ? std::optional<RowId>(d->view[std::size_t(d->pos)]) : std::nullopt;
    d->rebuildView();
    if (current && d->findInView(*current) >= 0)
        d->pos = d->findInView(*current);
    else
        d->clampPosition(0);
    d->notifyRows();
}

QString DataSet::orderFields() const {
    return d->orderNames.join(QLatin1Char(';'));
}

// ---------------------------------------------------------------- Field

const FieldDef& Field::def() const {
    return m_dataSet->d->fields[m_index];
}

bool Field::isNull() const {
    return !value().isValid();
}

QVariant Field::value() const {
    return m_dataSet->valueAt(m_dataSet->currentRow(), m_index);
}

int Field::asInteger() const {
    const QVariant v = value();
    return v.isValid() ? wholeNumber(v, type(), FieldType::Integer, name()).toInt() : 0;
}

qint64 Field::asInt64() const {
    const QVariant v = value();
    return v.isValid() ? wholeNumber(v, type(), FieldType::Int64, name()).toLongLong() : 0;
}

double Field::asFloat() const {
    const QVariant v = value();
    return v.isValid() ? toFieldValue(v, FieldType::Float, name()).toDouble() : 0.0;
}

bool Field::asBoolean() const {
    const QVariant v = value();
    return v.isValid() && toFieldValue(v, FieldType::Boolean, name()).toBool();
}

QString Field::asString() const {
    return fieldValueText(value(), type(), m_dataSet->shortDatePattern());
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    return v.isValid() ? toFieldValue(v, FieldType::DateTime, name()).toDateTime() : QDateTime();
}

void Field::setValue(const QVariant& value) {
    m_dataSet->d->setFieldValue(m_index, value);
}

void Field::clear() {
    setValue(QVariant());
}

void Field::setAsString(const QString& text) {
    setValue(fieldValueFromText(text, type(), name(), m_dataSet->shortDatePattern()));
}

QString Field::displayText() const {
    const FieldDef& field = def();
    if (field.displayFormat.isEmpty() || !isNumeric(field.type))
        return asString();
    auto& patterns = m_dataSet->d->patterns;
    auto found = patterns.find(field.displayFormat);
    if (found == patterns.end())
        found = patterns.insert(field.displayFormat, DisplayPattern(field.displayFormat));
    return found->format(value());
}

} // namespace fl
