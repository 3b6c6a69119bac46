#pragma once

#include "data/dataset.h"
#include "data/tablewriter.h"

#include <optional>

namespace fl {

class Connection;
class Cursor;
struct ColumnDef;

/// A data set whose rows come from the database: the base of TableView and
/// QueryView. Only these can have a second cursor over the same rows.
class DbDataSet : public DataSet {
    Q_OBJECT

public:
    ~DbDataSet() override;

    Connection& connection() const;

    bool canClone() const override;
    std::unique_ptr<DataSet> createClone(QObject* parent = nullptr) override;

protected:
    DbDataSet(Connection& connection, QObject* parent);

    /// Appends every row of the cursor to store(); storeColumns gives, per
    /// cursor column, the store column it fills.
    void loadRows(Cursor& cursor, const std::vector<int>& storeColumns);
    /// The schema's default of a column as a value of its type; null for none.
    static QVariant columnDefault(const ColumnDef& column);
    /// Writes a change of a row to the writer's table. An insert reads back
    /// the auto-number when the row holds none, else the stored-order key
    /// when there is one, into change.after. Throws what the writer throws.
    static void writeRowChange(TableWriter& writer, RowChange& change,
                               const std::optional<TableWriter::Column>& autoNumber,
                               const std::optional<TableWriter::Column>& storedOrder = {});

private:
    Connection* m_connection;
};

} // namespace fl
