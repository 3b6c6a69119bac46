#pragma once

#include "widgets/recordtree/recordtreenode.h"

#include <QAbstractItemModel>
#include <QIcon>

namespace fl {

/// The tree of nodes under a record tree view, as a Qt item model. Nodes are
/// added one by one under a parent and deleted with their subtrees; children
/// are loaded on demand: the first time a node is expanded (fetchMore, or
/// loadChildren) its client is asked for them.
///
/// Everything a node shows (text, icon) and what an edit does is asked of
/// the Client, so that the model holds structure only.
class RecordTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    /// What the model asks of the view that owns it.
    class Client {
    public:
        /// Add the children of the node (called once, the first time they are needed).
        virtual void initChildren(RecordTreeNode& node) = 0;
        /// The text the node shows in a column (NodeText of the view).
        virtual QString shownText(const RecordTreeNode& node, int column) const = 0;
        virtual QIcon nodeIcon(const RecordTreeNode& node, int column) const = 0;
        /// The in-place editor's new text; true when it was taken.
        virtual bool newText(RecordTreeNode& node, int column, const QString& text) = 0;
        /// The node is about to be freed (each node of a deleted subtree).
        virtual void nodeFreed(RecordTreeNode& node) = 0;
        /// All nodes are about to be freed.
        virtual void nodesCleared() = 0;
        /// Header columns; 0 for a tree without a header.
        virtual int headerColumnCount() const = 0;
        virtual QString headerText(int column) const = 0;

    protected:
        ~Client() = default;
    };

    explicit RecordTreeModel(Client& client, QObject* parent = nullptr);
    ~RecordTreeModel() override;

    /// The hidden root: the parent of the top-level nodes.
    RecordTreeNode& root() { return m_root; }
    const RecordTreeNode& root() const { return m_root; }

    /// A new last child of parent with its data slot set. Adding to a node
    /// whose children were not loaded marks them loaded: load first when the
    /// other children count.
    RecordTreeNode& addChild(RecordTreeNode& parent, TDTNodeItem* data = nullptr);
    /// Deletes the node with its subtree (not the root).
    void deleteNode(RecordTreeNode& node);
    /// Deletes every node.
    void clear();
    /// Sets the has-children flag; setting it on a node without child nodes
    /// lets its children be loaded (again) when it is expanded.
    void setHasChildren(RecordTreeNode& node, bool hasChildren);
    /// Asks the client for the node's children unless they were loaded.
    void loadChildren(RecordTreeNode& node);
    /// Tells the views that what the node shows changed.
    void nodeChanged(const RecordTreeNode& node);
    /// Tells the views that the header columns changed.
    void columnsChanged();

    QModelIndex indexOf(const RecordTreeNode* node, int column = 0) const;
    /// The node of an index; the root for an invalid index.
    RecordTreeNode* nodeOf(const QModelIndex& index) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void freeSubtree(RecordTreeNode& node);

    Client& m_client;
    RecordTreeNode m_root;
};

} // namespace fl
