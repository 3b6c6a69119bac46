#include "data/dbdataset.h"

#include "data/clonedataset.h"

namespace fl {

DbDataSet::DbDataSet(Connection& connection, QObject* parent)
    : DataSet(parent)
    , m_connection(&connection) {}

DbDataSet::~DbDataSet() = default;

Connection& DbDataSet::connection() const {
    return *m_connection;
}

bool DbDataSet::canClone() const {
    return true;
}

std::unique_ptr<DataSet> DbDataSet::createClone(QObject* parent) {
    return std::make_unique<CloneDataSet>(*this, parent);
}

} // namespace fl
