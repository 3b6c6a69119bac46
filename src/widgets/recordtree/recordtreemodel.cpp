/*
 * Presents a tree of nodes to Qt's views and leaves texts, icons and edits to the client. A valid
 * index carries its node's pointer and an invalid one stands for the hidden root; nodeOf() and
 * indexOf() translate between the two. Expanding a node leads from fetchMore() through
 * loadChildren() to the client's initChildren(), which adds nodes through addChild(). deleteNode()
 * and clear() tell the client before the nodes are destroyed, inside Qt's begin and end calls.
 */
#include "widgets/recordtree/recordtreemodel.h"

namespace fl {

RecordTreeModel::RecordTreeModel(Client& client, QObject* parent)
    : QAbstractItemModel(parent)
    , m_client(client) {
    // Keeps loadChildren() and canFetchMore() from asking the client for top-level nodes, which
    // are added directly.
    m_root.m_childrenLoaded = true;
}

RecordTreeModel::~RecordTreeModel() = default;

RecordTreeNode& RecordTreeModel::addChild(RecordTreeNode& parent, TDTNodeItem* data) {
    const int row = parent.childCount();
    beginInsertRows(indexOf(&parent), row, row);
    auto node = std::make_unique<RecordTreeNode>();
    node->m_parent = &parent;
    node->m_row = row;
    node->m_data = data;
    // The node lives on the heap, so this reference stays good when its owner moves into the list
    // and when the list grows.
    RecordTreeNode& added = *node;
    parent.m_children.push_back(std::move(node));
    parent.m_childrenLoaded = true;
    endInsertRows();
    return added;
}

void RecordTreeModel::deleteNode(RecordTreeNode& node) {
    RecordTreeNode* parent = node.m_parent;
    if (!parent)
        return;
    // Copied before the erase below, which destroys node.
    const int row = node.m_row;
    beginRemoveRows(indexOf(parent), row, row);
    // The client hears of each node while the whole subtree still exists; the erase then frees it.
    freeSubtree(node);
    parent->m_children.erase(parent->m_children.begin() + row);
    // indexOf() builds indexes from m_row, so the later siblings must be renumbered: deleting row
    // 1 of four turns rows 2 and 3 into 1 and 2.
    for (int r = row; r < parent->childCount(); ++r)
        parent->child(r)->m_row = r;
    endRemoveRows();
}

void RecordTreeModel::clear() {
    beginResetModel();
    // One call stands for all the nodes here; nodeFreed() is not called for them.
    m_client.nodesCleared();
    m_root.m_children.clear();
    endResetModel();
}

void RecordTreeModel::setHasChildren(RecordTreeNode& node, bool hasChildren) {
    if (&node == &m_root)
        return;
    node.m_hasChildren = hasChildren;
    // With child nodes present the loaded flag is left alone, so that expanding does not add them
    // a second time.
    if (hasChildren && node.m_children.empty())
        node.m_childrenLoaded = false;
    nodeChanged(node);
}

void RecordTreeModel::loadChildren(RecordTreeNode& node) {
    if (node.m_childrenLoaded)
        return;
    // Marked first, so that a request made while loading does not load twice.
    node.m_childrenLoaded = true;
    m_client.initChildren(node);
}

void RecordTreeModel::nodeChanged(const RecordTreeNode& node) {
    if (&node == &m_root)
        return;
    const int columns = columnCount();
    emit dataChanged(indexOf(&node, 0), indexOf(&node, columns - 1));
}

void RecordTreeModel::columnsChanged() {
    // The nodes stay, but a reset invalidates the persistent indexes that views hold.
    beginResetModel();
    endResetModel();
}

// Only notifies, children before their parent: for A with children B and C the client hears of B,
// C, then A.
void RecordTreeModel::freeSubtree(RecordTreeNode& node) {
    for (const auto& child : node.m_children)
        freeSubtree(*child);
    m_client.nodeFreed(node);
}

QModelIndex RecordTreeModel::indexOf(const RecordTreeNode* node, int column) const {
    if (!node || node == &m_root)
        return {};
    // The pointer is stored unchecked, so an index must not be used after its node is deleted.
    return createIndex(node->m_row, column, const_cast<RecordTreeNode*>(node));
}

RecordTreeNode* RecordTreeModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid())
        return const_cast<RecordTreeNode*>(&m_root);
    return static_cast<RecordTreeNode*>(index.internalPointer());
}

QModelIndex RecordTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Children hang under column 0 only, the usual Qt convention for trees; the other columns of a
    // row report none.
    if (parent.isValid() && parent.column() != 0)
        return {};
    const RecordTreeNode* node = nodeOf(parent);
    if (row < 0 || row >= node->childCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, node->child(row));
}

QModelIndex RecordTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    // For a top-level node the parent is the root, which indexOf() turns into the invalid index Qt
    // expects.
    return indexOf(nodeOf(child)->m_parent);
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return nodeOf(parent)->childCount();
}

int RecordTreeModel::columnCount(const QModelIndex&) const {
    // A tree without a header reports 0 but still needs one column to show its nodes.
    return std::max(1, m_client.headerColumnCount());
}

bool RecordTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return false;
    return nodeOf(parent)->hasChildren();
}

bool RecordTreeModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return false;
    const RecordTreeNode* node = nodeOf(parent);
    return !node->m_childrenLoaded && node->m_hasChildren;
}

void RecordTreeModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        loadChildren(*nodeOf(parent));
}

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const RecordTreeNode& node = *nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_client.shownText(node, index.column());
    case Qt::DecorationRole: {
        const QIcon icon = m_client.nodeIcon(node, index.column());
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
        return {};
    }
}

bool RecordTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return m_client.newText(*nodeOf(index), index.column(), value.toString());
}

Qt::ItemFlags RecordTreeModel::flags(const QModelIndex& index) const {
    // The invalid index is the root, so a drop outside the nodes is accepted as well.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

QVariant RecordTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Checked against the client's count, not columnCount(): without a header that one says 1, and
    // the client would be asked for the text of a column it does not have.
    if (section < 0 || section >= m_client.headerColumnCount())
        return {};
    return m_client.headerText(section);
}

Qt::DropActions RecordTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

} // namespace fl
