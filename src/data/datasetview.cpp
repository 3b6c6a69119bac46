/*
 * Keeps a data set's view, the ordered list of store rows that pass its master binding and its
 * filter, and the cursor that moves over it. A change of filter or master only marks the view
 * dirty; the next access through ensureView rebuilds it and puts the cursor on the first row. The
 * cursor moves call checkBrowseMode, bring the view up to date and then set the position together
 * with the bof and eof flags. A pending insert has no stored row and shows as one extra row, so
 * visible indexes and view indexes differ while it lasts.
 */
#include "data/dataset.h"

#include "data/datasetimpl.h"

namespace fl {

// ---------------------------------------------------------------- DataSet::Impl

// ---- the view

int DataSet::Impl::visibleCount() {
    ensureView();
    return int(view.size()) + (state == DataSetState::Insert ? 1 : 0);
}

// A pending insert takes a visible place without a RowId, so the rows after it shift by one. With
// view {10, 11, 12} and insertPos 1, visible 0 to 3 give 10, nothing, 11 and 12. The view is not
// rebuilt here: moveTo and valueAt bring it up to date first through visibleCount.
std::optional<RowId> DataSet::Impl::rowAt(int visible) const {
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

// Rows equal in every order column fall back to their rank in the store, so equal keys keep a
// fixed order between rebuilds.
bool DataSet::Impl::orderLess(RowId a, RowId b) const {
    for (int column : orderColumns) {
        const int order = store->compare(a, b, column);
        if (order != 0)
            return order < 0;
    }
    return store->rank(a) < store->rank(b);
}

bool DataSet::Impl::before(RowId a, RowId b) const {
    return orderColumns.empty() ? store->rank(a) < store->rank(b) : orderLess(a, b);
}

int DataSet::Impl::findInView(RowId row) const {
    if (!orderColumns.empty()) {
        // An edit may have moved the row's order values: search by id.
        const auto found = std::find(view.begin(), view.end(), row);
        return found == view.end() ? -1 : int(found - view.begin());
    }
    const qint64 rank = store->rank(row);
    const auto found =
        std::lower_bound(view.begin(), view.end(), rank,
                         [this](RowId r, qint64 value) { return store->rank(r) < value; });
    // Without order columns the view runs by ascending rank. lower_bound stops at the first rank
    // that is not lower, which for a row outside the view is a neighbour: with ranks 2, 5 and 9,
    // rank 6 stops at 9, and the id test turns that into -1.
    return found != view.end() && *found == row ? int(found - view.begin()) : -1;
}

void DataSet::Impl::insertSorted(RowId row) {
    const auto at = std::lower_bound(view.begin(), view.end(), row,
                                     [this](RowId a, RowId b) { return before(a, b); });
    view.insert(at, row);
}

bool DataSet::Impl::matches(RowId row) const {
    if (hasMaster()) {
        // A blocking master can leave masterValues empty, so this return has to come before the
        // loop that indexes it.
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

void DataSet::Impl::rebuildView() {
    view.clear();
    // Cleared ahead of the early return, so a blocked detail counts as up to date with no rows.
    viewDirty = false;
    if (!store || (hasMaster() && masterBlocks))
        return;
    // One equality narrows the rows through the index, a master value ahead of a filter condition.
    // front() has an element because setMaster refuses an empty field list and a blocked master
    // has returned above.
    std::optional<Equality> indexed;
    if (hasMaster())
        indexed = Equality{detailColumns.front(), masterValues.front()};
    else if (filtered && !filterEqualities.empty())
        indexed = filterEqualities.front();
    if (indexed) {
        // The equality is answered from the store's hash index.
        std::vector<RowId> candidates = store->matching(indexed->column, indexed->value);
        // findInView's binary search relies on rank order when there are no order columns.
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

// A rebuild puts the cursor on the first row and sends no notification from here; code that must
// keep its row has to remember the id and look it up again.
void DataSet::Impl::ensureView() {
    if (!viewDirty || !active())
        return;
    rebuildView();
    pos = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
}

// insertPos counts places in the old view and could lie past the end of the new one, so a pending
// insert moves to the top.
void DataSet::Impl::markDirty() {
    viewDirty = true;
    if (state == DataSetState::Insert)
        insertPos = 0;
}

void DataSet::Impl::clampPosition(int old) {
    if (view.empty()) {
        pos = -1;
        bof = eof = true;
        return;
    }
    pos = std::clamp(old, 0, int(view.size()) - 1);
}

// ---- filter and master bindings

Equality DataSet::Impl::bindEquality(const QString& name, const QVariant& value) const {
    const int f = requireStoredField(name);
    // f counts the data set's fields, columns[f] gives the store's column. The value takes on the
    // field's type before it is compared.
    return {columns[std::size_t(f)], toFieldValue(value, fields[f].type, fields[f].name)};
}

std::vector<Equality> DataSet::Impl::bindConditions(const QList<FieldCondition>& list) const {
    std::vector<Equality> bound;
    for (const FieldCondition& condition : list)
        bound.push_back(bindEquality(condition.field, condition.value));
    return bound;
}

// Needs at least one equality. The first is looked up through the index, the others are compared
// row by row, and the match that sorts first wins. The view is not read, so it may be dirty.
std::optional<RowId> DataSet::Impl::firstMatching(const std::vector<Equality>& wanted) const {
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

void DataSet::Impl::bindExpression(FilterExpression& filter) const {
    filter.bind(*store, [this](const QString& name) {
        const int f = fieldIndex(name);
        return f < 0 ? -1 : columns[std::size_t(f)];
    });
}

std::vector<int> DataSet::Impl::bindColumns(const QStringList& names) const {
    std::vector<int> bound;
    for (const QString& name : names)
        bound.push_back(columns[std::size_t(requireStoredField(name))]);
    return bound;
}

// The first part is true when the detail must show no rows: no master, a closed or empty one, or a
// key field without a value. Otherwise the values stand in the order of detailColumns, converted
// to those columns' types.
std::pair<bool, std::vector<QVariant>> DataSet::Impl::masterKey() const {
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

void DataSet::Impl::readMaster() {
    if (!hasMaster())
        return;
    std::tie(masterBlocks, masterValues) = masterKey();
}

void DataSet::Impl::masterMoved() {
    if (!active() || !hasMaster())
        return;
    auto [blocks, values] = masterKey();
    // Several master signals can arrive for one key. An unchanged key returns here and leaves the
    // detail's cursor and pending edit alone.
    if (blocks == masterBlocks && values == masterValues)
        return;
    // Runs while masterValues still hold the old key, so a pending edit is dealt with under the
    // master row it belongs to.
    checkBrowseMode();
    masterBlocks = blocks;
    masterValues = std::move(values);
    markDirty();
    notifyRows();
}

// ---- moving

void DataSet::Impl::moveToPosition(int position) {
    const int old = pos;
    pos = position;
    if (pos != old)
        notifyMoved();
}

// ---------------------------------------------------------------- DataSet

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
        // The cursor stays on the last row: with 3 rows, the call at pos 2 sets eof and keeps pos
        // 2, so a loop until eof visits that row too.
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
    // The id is taken before checkBrowseMode, since ending an edit can move or drop rows; the
    // place is then looked up afresh. As the range was tested above, no id can only mean the
    // pending insert.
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

// ---- search

bool DataSet::locate(const QString& fields, const QVariantList& values) {
    d->requireActive();
    // Binding comes before checkBrowseMode, so a bad field list fails while a pending edit is
    // still untouched.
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
    // A pending insert has no id to remember, and a row in edit is known from editRow. Because the
    // id is kept and not the position, a bookmark still finds its row in a re-sorted view.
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
    // findInView may ask the store for the row's rank, so a row no longer stored is caught first.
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
    // Parsed and bound in a local first, so a failure in either leaves the old filter in force.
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
    // Tested before any member changes, so a refused call leaves the old binding whole.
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
        // The key has to be read before notifyRows, as a listener may ask for rows at once and so
        // trigger the rebuild.
        d->readMaster();
        d->markDirty();
        d->notifyRows();
    }
}

} // namespace fl
