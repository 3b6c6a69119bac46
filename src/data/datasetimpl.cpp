/*
 * Keeps a cursor in step with the row store it shares, and resolves its field values. Once attach
 * has registered it, the store's calls patch view and pos so that the current row stays current
 * where possible; single-row changes to a dirty view are left to its next rebuild. The current row
 * is remembered by id across a single change and by column values across a reload. Values come
 * from the store or the edit buffer by column, and lookup fields go through their key fields.
 */
#include "data/dataset.h"

#include "data/datasetimpl.h"

namespace fl {

// ---------------------------------------------------------------- DataSet::Impl

void DataSet::Impl::requireActive() const {
    if (!active())
        throw notActive();
}

void DataSet::Impl::requireModifiable() const {
    if (readOnly || !q->isModifiable())
        throw Error(datatexts::readOnlyDataSet);
}

// ---- notifications

void DataSet::Impl::notifyState() {
    // While quiet the signal is dropped, not queued; the other notifications here follow the same
    // rule.
    if (!quiet())
        emit q->stateChanged(state);
}

void DataSet::Impl::notifyRows() {
    if (!quiet())
        emit q->rowsChanged();
}

void DataSet::Impl::notifyMoved() {
    if (!quiet())
        emit q->currentRowMoved();
}

void DataSet::Impl::notifyActive() {
    if (!quiet())
        emit q->activeChanged(active());
}

void DataSet::Impl::notifyAboutToPost() {
    if (!quiet())
        emit q->aboutToPost();
}

void DataSet::Impl::notifyField(int field) {
    if (quiet())
        return;
    emit q->fieldChanged(fields[field].name);
    // Lookup fields that use this field as a key may show a new value too, so they are announced
    // as well.
    for (int f = 0; f < fields.size(); ++f) {
        const auto& keys = lookupKeys[std::size_t(f)];
        if (std::find(keys.begin(), keys.end(), field) != keys.end())
            emit q->fieldChanged(fields[f].name);
    }
}

// ---- fields

int DataSet::Impl::fieldIndex(const QString& name) const {
    for (int f = 0; f < fields.size(); ++f)
        if (fields[f].name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return -1;
}

int DataSet::Impl::requireField(const QString& name) const {
    const int f = fieldIndex(name);
    if (f < 0)
        throw fieldNotFound(name);
    return f;
}

int DataSet::Impl::requireStoredField(const QString& name) const {
    const int f = requireField(name);
    if (columns[std::size_t(f)] < 0)
        throw Error(datatexts::lookupFieldNotSearchable(fields[f].name));
    return f;
}

void DataSet::Impl::installFields(QList<FieldDef> defs, std::vector<int> defColumns) {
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
    // A second pass, since requireStoredField may need a field that comes later in the list.
    // Insisting on stored keys also ends the recursion in storedValue and bufferValue after one
    // step.
    for (int f = 0; f < fields.size(); ++f) {
        if (!fields[f].isLookup())
            continue;
        lookupTables[std::size_t(f)] = fields[f].lookupDataSet;
        for (const QString& key : splitFieldNames(fields[f].keyFields))
            lookupKeys[std::size_t(f)].push_back(requireStoredField(key));
    }
}

void DataSet::Impl::attach(std::shared_ptr<RowStore> rows) {
    // Leaves the previous store before joining the new one, so news arrives from one store at a
    // time; rows must not be null.
    release();
    store = std::move(rows);
    store->addListener(this);
}

void DataSet::Impl::release() {
    if (store)
        store->removeListener(this);
    store.reset();
    view.clear();
    viewDirty = true;
    pos = -1;
}

// ---- values

QVariant DataSet::Impl::lookupValue(int field, const std::function<QVariant(int)>& valueOf) const {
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

QVariant DataSet::Impl::storedValue(RowId row, int field) const {
    const int column = columns[std::size_t(field)];
    if (column >= 0)
        return store->value(row, column);
    return lookupValue(field, [&](int key) { return storedValue(row, key); });
}

QVariant DataSet::Impl::bufferValue(int field) const {
    const int column = columns[std::size_t(field)];
    if (column >= 0)
        return buffer[std::size_t(column)];
    return lookupValue(field, [&](int key) { return bufferValue(key); });
}

std::vector<QVariant> DataSet::Impl::storedRow(RowId row) const {
    std::vector<QVariant> values(std::size_t(store->columnCount()));
    for (int c = 0; c < store->columnCount(); ++c)
        values[std::size_t(c)] = store->value(row, c);
    return values;
}

// ---- RowStore::Listener

void DataSet::Impl::rowStored(RowId row, bool isNew) {
    if (viewDirty)
        return;
    const bool mine = ownChange && row == ownRow;
    const int old = pos;
    const bool hadCurrent = old >= 0;
    // Positions shift below, so the current row is kept by id; 0 is a filler that hadCurrent
    // guards.
    const RowId current = hadCurrent ? view[std::size_t(old)] : 0;
    const int at = isNew ? -1 : findInView(row);
    const bool passes = matches(row);
    const bool ordered = !orderColumns.empty();
    // In an ordered view the row is taken out and put back even if it still passes, because its
    // order value may have changed.
    if (at >= 0 && (!passes || ordered))
        view.erase(view.begin() + at);
    if (passes && (at < 0 || ordered))
        insertSorted(row);
    // The cursor follows a row it stored itself. Otherwise it stays where it was: in A, B, C with
    // pos 1, a row another cursor adds before B makes pos 2.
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

void DataSet::Impl::rowRemoved(RowId row) {
    if (viewDirty)
        return;
    const bool mine = ownChange && row == ownRow;
    const int at = findInView(row);
    if (at < 0)
        return;
    view.erase(view.begin() + at);
    // With pos 2, removing position 0 makes pos 1, which is the same row. Removing position 2
    // keeps the number, which now means the following row if there is one.
    if (at < pos)
        --pos;
    clampPosition(pos);
    if (state == DataSetState::Insert && at < insertPos)
        --insertPos;
    if (!mine)
        notifyRows();
}

std::vector<int> DataSet::Impl::identityColumns() const {
    std::vector<int> columns = store->keyColumns();
    if (columns.empty())
        for (int c = 0; c < store->columnCount(); ++c)
            columns.push_back(c);
    return columns;
}

void DataSet::Impl::rowsAboutToReload() {
    // Set before the early returns, so that a rowsReset during the reload is ignored and does not
    // empty the view.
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

void DataSet::Impl::rowsReloaded() {
    reloading = false;
    ++refreshes;
    rebuildView();
    std::optional<RowId> same;
    if (reloadKey) {
        std::vector<Equality> wanted;
        const std::vector<int> columns = identityColumns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            wanted.push_back({columns[i], (*reloadKey)[i]});
        // Without key columns, fully identical rows cannot be told apart and the first visible one
        // is taken.
        same = firstMatching(wanted);
    }
    if (same && findInView(*same) >= 0) {
        pos = findInView(*same);
        bof = eof = false;
    } else if (view.empty()) {
        pos = -1;
        bof = eof = true;
    } else {
        // If the row is gone its old position is used: 4 with three rows left becomes 2. A
        // reloadPos of -1 becomes 0, with bof set.
        pos = std::clamp(reloadPos, 0, int(view.size()) - 1);
        bof = reloadPos < 0;
        eof = false;
    }
    reloadKey.reset();
}

void DataSet::Impl::rowsReset() {
    if (reloading)
        return;
    const bool mine = ownChange;
    view.clear();
    // The empty view is already up to date, so it is not marked for a rebuild.
    viewDirty = false;
    pos = -1;
    bof = eof = true;
    if (state == DataSetState::Insert)
        insertPos = 0;
    if (!mine)
        notifyRows();
}

} // namespace fl
