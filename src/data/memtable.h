#pragma once

#include "data/dataset.h"

namespace fl {

/// An in-memory table: typed fields, rows kept in the order they were added
/// (or by an index field), restriction by field values (the filter
/// conditions), running sum aggregates, and a log of the edits made since
/// loading, whose count decides whether anything is written back.
///
/// open() (or createDataSet()) starts with no rows; close() drops them.
/// The edit log counts rows, as a change log does: an appended row counts
/// once however often it is edited, and deleting it again takes it out of
/// the log; a loaded row counts once when stored with other values and once
/// when deleted. A store that changes no value is not logged.
class MemTable : public DataSet {
    Q_OBJECT

public:
    explicit MemTable(QObject* parent = nullptr);
    ~MemTable() override;

    /// Fields are added before createDataSet().
    void addField(const QString& name, FieldType type, int size = 0);
    /// Makes the table active with no rows.
    void createDataSet();
    /// Removes every row (not logged as edits).
    void emptyTable();

    /// Number of edits (appends, stores, deletes) logged since the last clear.
    int changeCount() const;
    /// Marks the rows as loaded: the edit log becomes empty.
    void clearChangeLog();

    /// Keeps the rows ordered by these fields (";"-separated); empty for
    /// insertion order.
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const;

    /// A running aggregate such as "Sum(CropPercentage)" over all rows of the
    /// table (the filter aside); null over no rows.
    void addAggregate(const QString& name, const QString& expression);
    QVariant aggregateValue(const QString& name) const;

    bool canClone() const override;
    std::unique_ptr<DataSet> createClone(QObject* parent = nullptr) override;

protected:
    void openData() override;
    void changeApplied(const RowChange& change, RowId row) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace fl
