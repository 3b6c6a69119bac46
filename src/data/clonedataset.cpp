/*
 * Gives a data set a second cursor that shares the origin's row store.
 */
#include "data/clonedataset.h"
#include "data/datatexts.h"

#include "core/error.h"

namespace fl {

CloneDataSet::CloneDataSet(DataSet& origin, QObject* parent)
    : DataSet(parent)
    , m_origin(&origin) {
    setShortDatePattern(origin.shortDatePattern());
    open();
}

CloneDataSet::~CloneDataSet() = default;

std::unique_ptr<DataSet> CloneDataSet::createClone(QObject* parent) {
    // The new clone's origin is this clone, not the first data set.
    return std::make_unique<CloneDataSet>(*this, parent);
}

void CloneDataSet::openData() {
    // Null once the origin has been destroyed.
    if (!m_origin)
        throw Error(datatexts::originGone);
    shareStore(*m_origin);
}

} // namespace fl
