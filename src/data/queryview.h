#pragma once

#include "data/dbdataset.h"

#include <QVariant>

namespace fl {

/// The rows of one statement as a data set; parameterised queries are opened
/// by closing, setting parameters and opening again.
///
/// Read-only, unless given a base table and its key: then edits of the fields
/// that come from that table are written to it, matched by the key, and new
/// rows are inserted into it (their auto-number read back). A stored row
/// stays in the view until it is reopened, even when it no longer matches the
/// statement's condition.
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
    /// rows found by keyFields (field names of this view, ";"-separated).
    void setUpdateTable(const QString& baseTable, const QString& keyFields);
};

} // namespace fl
