#pragma once

#include "data/dataset.h"
#include "widgets/db/edgeguard.h"
#include "widgets/recordtree/recordtreemodel.h"
#include "widgets/recordtree/tdtdbtreefields.h"
#include "widgets/recordtree/tdtdbtreeimages.h"
#include "widgets/recordtree/tdtdbvirtualtreecolumn.h"
#include "widgets/recordtree/tdtnodelist.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

namespace fl {

class DataSource;
class Messages;
class TDTDBTreeViewLink;

/// The rows of one self-referencing table (every row names its parent row by
/// key) as a tree, bound to a data source.
///
/// Children are read only when a node is first expanded, so only the levels
/// opened exist as nodes. The tree's selection and the data set's current
/// row follow each other: selecting a node moves the data set, and moving
/// the data set selects (finding and loading if need be) the row's node.
/// Rows stored, deleted, renamed and given another parent through the bound
/// data set show in the tree through its notifications. When the bound data
/// set reads its rows again (DataSet::refresh), the nodes are made anew from
/// the stored rows and the nodes that were open are opened again.
///
/// All reading runs on a working data set: a read-only second cursor over the
/// bound data set's rows with its own current row and filter (made by
/// CreateWorkingDataSet, which TDTADOTree provides), so that the bound data
/// set moves only when the user or the view selects another node.
///
/// Errors: a key that already has a node fails with Error "Duplicate list
/// Key <key>" to whatever caused the node's creation (binding, expanding).
/// Failures while following the current row or moving the data set are
/// swallowed. A row whose parent is missing gives an information box
/// through the Messages the view was made with.
class TDTDBTreeView : public QTreeView, private RecordTreeModel::Client {
    Q_OBJECT

public:
    /// Raised for every node made, with the working data set on its row.
    using TOnDBTreeCreateNode =
        std::function<void(TDTDBTreeView& Sender, RecordTreeNode* Node, DataSet& DataSet)>;
    /// Decides a new node's has-children flag (false on entry) when there is
    /// no has-children field; ADataSet is the working data set on the row.
    using TDTOnGetFieldValue = std::function<void(DataSet& ADataSet, bool& HasChildrenValue)>;

    enum class ImageKind { Normal, Selected, State, Overlay };
    /// The application's own image choice; ImageIndex holds -1 on entry.
    using TOnGetImageIndex = std::function<void(TDTDBTreeView& Sender, RecordTreeNode* Node,
                                                ImageKind Kind, int Column, int& ImageIndex)>;
    /// The application's own handling of the in-place editor's new text.
    using TOnNewText = std::function<void(TDTDBTreeView& Sender, RecordTreeNode* Node, int Column,
                                          const QString& NewText)>;
    /// The application's own verdict on a drag over the view.
    using TOnDragOver =
        std::function<bool(TDTDBTreeView& Sender, QObject* Source, RecordTreeNode* Target)>;

    /// messages: where the view's information and question boxes go.
    explicit TDTDBTreeView(Messages& messages, QWidget* parent = nullptr);
    ~TDTDBTreeView() override;

    /// Where the errors of the view's reactions go: the in-place editor's
    /// rename, reading a node's children when Qt asks, a drop, and the
    /// handling of the data set's notifications (see EdgeGuard). With a
    /// report, a refused rename is reported and undone (the stored name shows
    /// again; a row that was in edit before stays in edit); without one, the
    /// errors go on to the caller.
    void setErrorReport(ErrorReport* report);

    // ---- published settings
    DataSource* dataSource() const;
    /// Binds the view to another data source (or none); the view fills itself
    /// when the source's data set is open and the fields are valid, and
    /// empties itself when the source goes away. Binding may throw (see
    /// CreateWorkingDataSet, the node list).
    virtual void SetDataSource(DataSource* source);
    TDTDBTreeFields& DBTreeFields() { return m_fields; }
    TDTDBTreeImages& DBTreeImages() { return m_images; }
    /// Children found by filtering the working data set (true, the default)
    /// or by walking all its rows.
    bool UseFilter() const { return m_useFilter; }
    void setUseFilter(bool useFilter) { m_useFilter = useFilter; }
    void setOnDBTreeCreateNode(TOnDBTreeCreateNode handler) { m_onCreateNode = std::move(handler); }
    void setOnGetHasChildren(TDTOnGetFieldValue handler) {
        m_onGetHasChildren = std::move(handler);
    }

    // ---- the control's own settings and events
    /// Header columns; with none, a node shows its caption. Changing them
    /// resets what the view has expanded; values are taken when nodes are made.
    TDTDBVirtualTreeColumn& addColumn(const QString& text, const QString& fieldName = {},
                                      int width = 0);
    void clearColumns();
    int headerColumns() const { return int(m_columns.size()); }
    const TDTDBVirtualTreeColumn& headerColumn(int column) const {
        return m_columns[std::size_t(column)];
    }
    /// The images the image indexes point into.
    void setImages(const QList<QIcon>& images);
    const QList<QIcon>& images() const { return m_imageList; }
    void setOnGetImageIndex(TOnGetImageIndex handler);
    void setOnNewText(TOnNewText handler) { m_onNewText = std::move(handler); }
    void setOnDragOver(TOnDragOver handler) { m_onDragOver = std::move(handler); }
    /// Expand the focused node whenever the focus moves to another node.
    void setAutoExpand(bool autoExpand) { m_autoExpand = autoExpand; }
    bool autoExpand() const { return m_autoExpand; }
    /// Every node this many pixels high; 0 for the style's own height.
    void setDefaultNodeHeight(int height);
    int defaultNodeHeight() const;

    // ---- the tree
    /// The hidden root, which stands for ParentOfRootValue.
    RecordTreeNode* rootNode() { return &m_model->root(); }
    RecordTreeNode* focusedNode() const;
    /// The node of a key string; null when it has none.
    RecordTreeNode* findNode(const QString& key) const;
    RecordTreeNode* nodeAt(const QModelIndex& index) const;
    RecordTreeNode* nodeAtPoint(const QPoint& viewportPoint) const;
    QModelIndex indexOf(const RecordTreeNode* node) const { return m_model->indexOf(node); }
    /// Focuses and selects the node (none, or the root: no node selected).
    void selectNode(RecordTreeNode* node);
    /// Expands the node, reading its children first if they were not read.
    void expandNode(RecordTreeNode* node);
    /// What the node shows in a column; empty when that fails.
    QString NodeText(const RecordTreeNode* node, int column = 0) const;
    /// The image index the view gives the node for a kind of image.
    int ImageIndex(RecordTreeNode* node, ImageKind kind, int column = 0) const;
    /// Number of nodes (items in the node list).
    int nodeCount() const { return m_nodes.Count(); }
    const TDTNodeList& nodeList() const { return m_nodes; }
    DataSet* workingDataSet() const { return m_working.get(); }

protected:
    /// Raises the update lock for its lifetime: while it is held the view's
    /// reactions to notifications and to selection changes do nothing.
    class UpdateLock {
    public:
        explicit UpdateLock(TDTDBTreeView& view);
        ~UpdateLock();
        UpdateLock(const UpdateLock&) = delete;
        UpdateLock& operator=(const UpdateLock&) = delete;

    private:
        TDTDBTreeView& m_view;
    };
    bool updateLocked() const { return m_updateLock > 0; }

    /// The bound data set (the data source's); null without one.
    DataSet* boundDataSet() const;
    void setWorkingDataSet(std::unique_ptr<DataSet> dataSet);

    // ---- the virtual operations
    /// Gives a stored row that has no node yet a node under its loaded parent.
    virtual void HandleInsertedRecord();
    /// Whether any row names the node's row as its parent.
    virtual bool LookupHasChildren(RecordTreeNode* node);
    /// A node under parent for the working data set's current row.
    virtual RecordTreeNode* CreateNodeForRecord(RecordTreeNode* parent);
    /// Makes the working data set over the bound one.
    virtual void CreateWorkingDataSet() = 0;
    /// Clears the tree and makes the top-level nodes.
    virtual void BuildRootNodes();
    /// The rows changed as a whole: deletion, selection, insertion.
    virtual void HandleDataSetChanged();
    /// Selects the node of the bound data set's current row; never throws.
    virtual void SyncToCurrentRecord();
    virtual void FreeWorkingDataSet();
    /// Moves the bound data set to the row of a key string; never throws.
    virtual void LocateKey(const QString& key);
    /// Restricts the working data set to the children of a key string,
    /// keeping the bound data set's own filter.
    virtual void SetParentFilter(const QString& parentKey);
    /// Puts the working data set on the bound data set's current row.
    virtual void SyncWorkingSet();
    /// Whether the current row has children.
    virtual bool CurrentHasChildren();

    // ---- drag and drop
    virtual void doStartDrag();
    virtual bool doDragOver(QObject* source, RecordTreeNode* target);
    virtual void doDragDrop(const QPoint& viewportPoint);

    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// A batch of updates: the tree repaints once at its end.
    class Batch {
    public:
        explicit Batch(TDTDBTreeView& view);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TDTDBTreeView& m_view;
    };

    // RecordTreeModel::Client
    void initChildren(RecordTreeNode& node) override;
    QString shownText(const RecordTreeNode& node, int column) const override;
    QIcon nodeIcon(const RecordTreeNode& node, int column) const override;
    bool newText(RecordTreeNode& node, int column, const QString& text) override;
    void nodeFreed(RecordTreeNode& node) override;
    void nodesCleared() override;
    int headerColumnCount() const override { return int(m_columns.size()); }
    QString headerText(int column) const override;

    // reactions to the data link
    void dataLinkActiveChanged();
    void dataLinkRecordChanged(const QString& fieldName);
    void handleDeletedRecord();
    void rebuildKeepingOpened();
    void refreshCurrentCaption();
    void onSelectionChanged();
    void onCurrentChanged();

    bool fieldsValid() const;
    void clearTree();
    void loadChildNodes(RecordTreeNode& parent, const QString& parentKey);
    /// The working data set's filter: the bound data set's own (when it is
    /// filtered) and these conditions.
    void applyWorkingFilter(const QList<FieldCondition>& conditions);
    RecordTreeNode* findOrLoadNode(const QString& key, QSet<QString>& visited);
    QString boundKey() const;
    bool rowHasNoParent(DataSet& dataSet) const;
    void updateHeader();

    Messages& m_messages;
    RecordTreeModel* m_model;
    TDTDBTreeViewLink* m_link;
    TDTDBTreeFields m_fields;
    TDTDBTreeImages m_images;
    TDTNodeList m_nodes;
    std::unique_ptr<DataSet> m_working;
    std::vector<TDTDBVirtualTreeColumn> m_columns;
    QList<QIcon> m_imageList;
    mutable QHash<quint64, QIcon> m_iconCache;
    QString m_dragKey;
    bool m_dragging = false;
    int m_updateLock = 0;
    int m_batch = 0;
    quint64 m_seenRefresh = 0; // the bound data set's refreshCount() the nodes were made from
    bool m_useFilter = true;
    bool m_autoExpand = false;
    TOnDBTreeCreateNode m_onCreateNode;
    TDTOnGetFieldValue m_onGetHasChildren;
    TOnGetImageIndex m_onGetImageIndex;
    TOnNewText m_onNewText;
    TOnDragOver m_onDragOver;
    EdgeGuard m_guard;
};

} // namespace fl
