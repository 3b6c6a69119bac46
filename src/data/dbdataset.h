#pragma once

#include "data/dataset.h"

namespace fl {

class Connection;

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

private:
    Connection* m_connection;
};

} // namespace fl
