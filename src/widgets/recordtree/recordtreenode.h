#pragma once

#include <memory>
#include <vector>

namespace fl {

struct TDTNodeItem;

/// One node of a record tree: its place among its parent's children, its
/// has-children flag and its one data slot. Nodes are made, moved and freed
/// by RecordTreeModel only; everyone else reads them.
class RecordTreeNode {
public:
    RecordTreeNode* parent() const { return m_parent; }
    /// Position among the parent's children.
    int row() const { return m_row; }
    int childCount() const { return int(m_children.size()); }
    RecordTreeNode* child(int row) const { return m_children[std::size_t(row)].get(); }
    RecordTreeNode* nextSibling() const {
        return m_parent && m_row + 1 < m_parent->childCount() ? m_parent->child(m_row + 1)
                                                              : nullptr;
    }
    RecordTreeNode* previousSibling() const {
        return m_parent && m_row > 0 ? m_parent->child(m_row - 1) : nullptr;
    }
    /// Whether the children have been requested (or a child added) since the
    /// node was made; until then the has-children flag alone shows an expand
    /// button.
    bool childrenLoaded() const { return m_childrenLoaded; }
    /// The has-children flag: before loading as set, afterwards whether there
    /// are child nodes.
    bool hasChildren() const { return m_childrenLoaded ? !m_children.empty() : m_hasChildren; }

    /// The data slot: the node's item in the view's node list (none for the
    /// hidden root).
    TDTNodeItem* data() const { return m_data; }
    void setData(TDTNodeItem* item) { m_data = item; }

    /// Whether this node lies in the subtree of ancestor (or is ancestor).
    bool isWithin(const RecordTreeNode* ancestor) const {
        for (const RecordTreeNode* node = this; node; node = node->m_parent)
            if (node == ancestor)
                return true;
        return false;
    }

private:
    friend class RecordTreeModel;

    RecordTreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<RecordTreeNode>> m_children;
    int m_row = 0;
    bool m_hasChildren = false;
    bool m_childrenLoaded = false;
    TDTNodeItem* m_data = nullptr;
};

} // namespace fl
