/*
 * Gives the tree its second cursor: a clone of the bound data set, opened read-only.
 */
#include "widgets/recordtree/tdtadotree.h"

#include "core/error.h"
#include "widgets/recordtree/recordtreetexts.h"

namespace fl {

TDTADOTree::TDTADOTree(Messages& messages, QWidget* parent)
    : TDTDBTreeView(messages, parent) {}

void TDTADOTree::CreateWorkingDataSet() {
    DataSet* bound = boundDataSet();
    if (!bound || !bound->canClone())
        throw Error(recordtreetexts::notAnAdoDataSet);
    // The check above comes first, so a refused data set leaves the earlier cursor in place.
    FreeWorkingDataSet();
    std::unique_ptr<DataSet> clone = bound->createClone();
    clone->setReadOnly(true);
    clone->open();
    setWorkingDataSet(std::move(clone));
}

} // namespace fl
