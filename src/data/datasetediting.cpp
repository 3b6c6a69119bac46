/*
 * Takes a row from browsing through an edit or insert into the row store, or deletes it. The
 * pending row lives in buffer, indexed by store column, and reaches the store through
 * storePending. Storing a changed row and deleting one both call writeChange first, then alter the
 * store with ownChange and ownRow set so that the cursor's listener recognises its own work, then
 * call changeApplied and announce the rows. Starting an insert and refreshing first settle pending
 * work through checkBrowseMode.
 */
#include "data/dataset.h"

#include "data/datasetimpl.h"

namespace fl {

// ---------------------------------------------------------------- DataSet::Impl

// ---- editing

void DataSet::Impl::checkBrowseMode() {
    // The signal goes out before modified is read, so a listener that sets a field at this moment
    // still gets its value stored. An untouched edit or insert is dropped.
    if (!editing())
        return;
    notifyAboutToPost();
    if (modified)
        storePending();
    else
        cancel();
}

void DataSet::Impl::startInsert(bool atEnd) {
    requireActive();
    checkBrowseMode();
    requireModifiable();
    ensureView();
    buffer.assign(std::size_t(store->columnCount()), QVariant());
    q->initNewRow(buffer);
    // Written after initNewRow, so the master's key wins over a default in the same column.
    if (hasMaster() && !masterBlocks)
        for (std::size_t i = 0; i < detailColumns.size(); ++i)
            buffer[std::size_t(detailColumns[i])] = masterValues[i];
    // With five visible rows and pos 2, insert gives 2 and append gives 5.
    insertPos = atEnd || pos < 0 ? int(view.size()) : pos;
    // Defaults and master keys do not count as modifications: checkBrowseMode drops such a row,
    // while post stores it.
    modified = false;
    state = DataSetState::Insert;
    bof = eof = false;
    notifyState();
    notifyMoved();
}

void DataSet::Impl::storePending() {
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
        // An edit that changed nothing ends without calling writeChange or touching the store.
        if (change.before == change.after) {
            finishEdit();
            notifyRows();
            return;
        }
    }
    // If this throws, state and buffer are still as they were and the edit stays open.
    q->writeChange(change);

    RowId row = editRow;
    if (inserting) {
        // insertPos counts visible rows, so it is turned into the stored row standing there; at
        // the end of the view the row is appended.
        const std::optional<RowId> next = insertPos < int(view.size())
                                              ? std::optional<RowId>(view[std::size_t(insertPos)])
                                              : std::nullopt;
        row = next ? store->insertRowBefore(*next) : store->appendRow();
    }
    for (int c = 0; c < store->columnCount(); ++c)
        if (inserting || change.changes(c))
            store->setValue(row, c, change.after[std::size_t(c)]);
    // Leaving the Insert state first keeps rowStored from adjusting insertPos for a row no longer
    // pending. The values survive in change.
    finishEdit();
    ownChange = true;
    ownRow = row;
    store->notifyStored(row, inserting);
    ownChange = false;
    q->changeApplied(change, row);
    notifyRows();
}

void DataSet::Impl::finishEdit() {
    state = DataSetState::Browse;
    buffer.clear();
    modified = false;
    insertPos = -1;
    notifyState();
}

void DataSet::Impl::cancel() {
    if (!editing())
        return;
    finishEdit();
    notifyRows();
}

void DataSet::Impl::setFieldValue(int field, const QVariant& value) {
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

void DataSet::Impl::setLookupValue(int field, const QVariant& value) {
    const FieldDef& def = fields[field];
    const auto& keys = lookupKeys[std::size_t(field)];
    const QStringList lookupKeyNames = splitFieldNames(def.lookupKeyFields);
    std::vector<QVariant> keyValues(keys.size());
    if (value.isValid()) {
        DataSet* table = lookupTables[std::size_t(field)];
        if (!table || !table->isActive())
            throw notActive();
        // Each key is found before the buffer is touched, so a value missing from the lookup table
        // leaves the pending row unchanged.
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

// ---------------------------------------------------------------- DataSet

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
    // Held by row id, since positions shift when another cursor changes the store.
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
    // Copied while the row still exists, because changeApplied receives it after the removal.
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

// Re-reads nothing itself: it counts the refresh and announces the rows.
void DataSet::reloadData() {
    ++d->refreshes;
    d->notifyRows();
}

void DataSet::setReadOnly(bool readOnly) {
    // Checked when an edit starts, not in post, so an edit already open can still be stored.
    d->readOnly = readOnly;
}

} // namespace fl
