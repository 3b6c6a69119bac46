#pragma once

#include "data/dbdataset.h"

namespace fl {

/// A whole table of the database as a data set. Opening reads its rows in
/// stored order; a store, insert or delete is written to the table at once,
/// matched by the key fields (the primary key by default, the stored-order
/// key for a table without one). After an insert the auto-number of the new
/// row reads the value the database gave it.
class TableView : public DbDataSet {
    Q_OBJECT

public:
    TableView(Connection& connection, const QString& tableName, QObject* parent = nullptr);
    ~TableView() override;

    const QString& tableName() const;

    /// The fields that find a stored row ("MixID"); before open.
    void setKeyFields(const QString& fields);
    QString keyFields() const;
};

} // namespace fl
