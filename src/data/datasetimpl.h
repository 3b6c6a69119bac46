#pragma once

// The inside of a DataSet, shared by the files that implement it:
// dataset.cpp (opening, fields, the kinds' hooks), datasetimpl.cpp (the
// cursor's fields, values and the row store's news), datasetview.cpp (the
// visible rows: navigation, search, bookmarks, filter, master),
// datasetediting.cpp (edit, insert, post, delete, re-reading) and field.cpp.
// Not for use outside them.

#include "core/displaypattern.h"
#include "core/error.h"
#include "core/progress.h"
#include "data/dataset.h"
#include "data/datatexts.h"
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

namespace datasetinternal {

inline Error fieldNotFound(const QString& name) {
    return Error(datatexts::fieldNotFound(name));
}

inline Error notActive() {
    return Error(datatexts::closedDataSet);
}

struct Equality {
    int column;
    QVariant value;
};

// A field's value as a whole number of the given type; a float rounds half
// to even first.
inline QVariant wholeNumber(const QVariant& value, FieldType from, FieldType whole,
                            const QString& name) {
    if (from == FieldType::Float)
        return toFieldValue(roundHalfEven(value.toDouble()), whole, name);
    return toFieldValue(value, whole, name);
}

} // namespace datasetinternal

using namespace datasetinternal;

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

    void requireActive() const;
    void requireModifiable() const;

    // ---- notifications
    void notifyState();
    void notifyRows();
    void notifyMoved();
    void notifyActive();
    void notifyAboutToPost();
    void notifyField(int field);

    // ---- fields
    int fieldIndex(const QString& name) const;
    int requireField(const QString& name) const;
    int requireStoredField(const QString& name) const;
    void installFields(QList<FieldDef> defs, std::vector<int> defColumns);
    void attach(std::shared_ptr<RowStore> rows);
    void release();

    // ---- values
    QVariant lookupValue(int field, const std::function<QVariant(int)>& valueOf) const;
    QVariant storedValue(RowId row, int field) const;
    QVariant bufferValue(int field) const;
    std::vector<QVariant> storedRow(RowId row) const;

    // ---- the view
    int visibleCount();

    int currentVisible() const { return state == DataSetState::Insert ? insertPos : pos; }

    // The stored row at a visible position; none for the pending insert.
    std::optional<RowId> rowAt(int visible) const;
    bool orderLess(RowId a, RowId b) const;
    bool before(RowId a, RowId b) const;
    int findInView(RowId row) const;
    void insertSorted(RowId row);

    bool hasMaster() const { return !detailColumns.empty(); }

    // Whether a stored row passes the master restriction and the filter.
    bool matches(RowId row) const;
    void rebuildView();

    // After a filter or master change the view starts again on its first row.
    void ensureView();
    void markDirty();
    void clampPosition(int old);

    // ---- RowStore::Listener
    void rowStored(RowId row, bool isNew) override;
    void rowRemoved(RowId row) override;

    // The columns that tell one row from another: the key, else all.
    std::vector<int> identityColumns() const;
    void rowsAboutToReload() override;
    void rowsReloaded() override;

    void reloadFinished() override { notifyRows(); }

    void rowsReset() override;

    // ---- filter and master bindings (throw for unknown fields)
    // "field = value", the value converted to the field's type.
    Equality bindEquality(const QString& name, const QVariant& value) const;
    std::vector<Equality> bindConditions(const QList<FieldCondition>& list) const;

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
    std::optional<RowId> firstMatching(const std::vector<Equality>& wanted) const;
    void bindExpression(FilterExpression& filter) const;
    std::vector<int> bindColumns(const QStringList& names) const;

    // The master's current key values; none (blocks) when it has no current
    // row or a key is null, so that the detail shows no rows.
    std::pair<bool, std::vector<QVariant>> masterKey() const;
    void readMaster();
    void masterMoved();

    // ---- editing
    void checkBrowseMode();
    void startInsert(bool atEnd);
    void storePending();
    void finishEdit();
    void cancel();
    void setFieldValue(int field, const QVariant& value);

    // A lookup field is set by storing the key of the lookup row whose result
    // field holds the value.
    void setLookupValue(int field, const QVariant& value);

    // ---- moving
    void moveToPosition(int position);
};

} // namespace fl
