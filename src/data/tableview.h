#pragma once

#include "data/dbdataset.h"

namespace fl {

/// A whole table of the database as a data set. Opening reads its rows in
/// stored order; a store, insert or delete is written to the table at once,
/// matched by the key fields (the primary key by default, the stored-order
/// key for a table without one). After an insert the auto-number of the new
/// row reads the value the database gave it.
///
/// The table must be one of the schema's: its columns are the fields, in
/// the schema's order and logical types; an auto-number field is read-only.
/// The stored-order key of a table without a key of its own (rowid on
/// SQLite, RowOrder on PostgreSQL) is read with each row but is no field.
/// A new row starts with the schema's column defaults. A row inserted before
/// the current one shows there until the view is reopened; the table keeps
/// it last in stored order. refresh() reads the rows again in stored order
/// and stays on the current row by the key fields.
class TableView : public DbDataSet {
    Q_OBJECT

public:
    TableView(Connection& connection, const QString& tableName, QObject* parent = nullptr);
    ~TableView() override;

    const QString& tableName() const;

    /// The fields that find a stored row ("MixID"); before open.
    void setKeyFields(const QString& fields);
    QString keyFields() const;

protected:
    void openData() override;
    void closeData() override;
    void writeChange(RowChange& change) override;
    void initNewRow(std::vector<QVariant>& values) override;
    void reloadData() override;

private:
    /// Reads the rows @p selectText selects into the store (@p storeColumns
    /// per selected column) and keeps both for a reload.
    void loadSelected(const QString& selectText, std::vector<int> storeColumns);

    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace fl
