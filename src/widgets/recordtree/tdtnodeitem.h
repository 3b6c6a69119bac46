#pragma once

#include <QString>
#include <QVariantList>

namespace fl {

class RecordTreeNode;

/// What the record tree view keeps of one node's row, taken when the node is
/// created: the node it belongs to, the row's key string, its caption (the
/// text of the list field) and one value per header column (null for a
/// column without a field). Owned by the node list.
struct TDTNodeItem {
    RecordTreeNode* node = nullptr;
    QString key;
    QString caption;
    QVariantList columnValues;
};

} // namespace fl
