#pragma once

#include "data/dbdataset.h"

#include <QVariant>

namespace fl {

struct TableDef;

/// The rows of one statement as a data set; parameterised queries are opened
/// by closing, setting parameters and opening again.
///
/// Read-only, unless given a base table and its key: then edits of the fields
/// that come from that table are written to it, matched by the key, and new
/// rows are inserted into it (their auto-number read back). A stored row
/// stays in the view until it is reopened, even when it no longer matches the
/// statement's condition.
///
/// Fields are the statement's columns, named and typed as the engine layer
/// reports them (two columns of one name as "Table.Column"). Parameters set
/// or declared are kept across reopening. A cross-tab opens read-only.
///
/// refresh() runs the statement again with the parameter values it was
/// opened with, staying on the current row by the update key (else by all
/// its values). When the statement's columns came out otherwise (a
/// cross-tab with other pivot values, another text set meanwhile) it throws
/// Error and the rows stay: such a view is closed and opened instead.
class QueryView : public DbDataSet {
    Q_OBJECT

public:
    QueryView(Connection& connection, const QString& sql, QObject* parent = nullptr);
    ~QueryView() override;

    void setSql(const QString& sql);
    const QString& sql() const;

    void setParameter(const QString& name, const QVariant& value);
    void declareParameter(const QString& name, FieldType type);
    void clearParameters();

    /// Makes the view updatable: its fields from baseTable are written there,
    /// rows found by keyFields (field names of this view, ";"-separated);
    /// the other fields are read-only. Takes effect at the next open, where
    /// a key field that does not come from baseTable is an Error.
    void setUpdateTable(const QString& baseTable, const QString& keyFields);

protected:
    void openData() override;
    void closeData() override;
    void writeChange(RowChange& change) override;
    void initNewRow(std::vector<QVariant>& values) override;
    bool isModifiable() const override;
    void reloadData() override;

private:
    /// Runs the query with its parameters bound (prepared once per SQL text).
    Cursor openCursor();
    /// The base table's schema; null for a read-only view, Error when the
    /// schema has no such table.
    const TableDef* baseTableDef() const;

    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace fl
