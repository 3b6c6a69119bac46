/*
 * Shows a data set's rows as a tree read level by level and turns the user's edits and drops into
 * changes of the bound data set. The model calls back into the view for children, texts, icons and
 * new names, while the link's signals bring in what happened to the data set. Renames and drops
 * write to the row and leave the nodes alone; the tree catches up through those signals. The node
 * list, keyed by key string, ties rows to nodes, and the update lock keeps the two directions from
 * answering each other.
 */
#include "widgets/recordtree/tdtdbtreeview.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/recordtree/dtcommon.h"
#include "widgets/recordtree/nodeheightdelegate.h"
#include "widgets/recordtree/recordtreetexts.h"
#include "widgets/recordtree/tdtdbtreeviewlink.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace fl {

// ---------------------------------------------------------------- guards

TDTDBTreeView::UpdateLock::UpdateLock(TDTDBTreeView& view)
    : m_view(view) {
    // A count rather than a flag, so that a lock taken while another is held does not end the
    // outer one early.
    ++m_view.m_updateLock;
}

TDTDBTreeView::UpdateLock::~UpdateLock() {
    --m_view.m_updateLock;
}

TDTDBTreeView::Batch::Batch(TDTDBTreeView& view)
    : m_view(view) {
    // Only the outermost batch switches painting. With two nested, the count runs 0, 1, 2, 1, 0,
    // and painting comes back at the last step.
    if (m_view.m_batch++ == 0)
        m_view.viewport()->setUpdatesEnabled(false);
}

TDTDBTreeView::Batch::~Batch() {
    if (--m_view.m_batch == 0) {
        m_view.viewport()->setUpdatesEnabled(true);
        m_view.viewport()->update();
    }
}

// ---------------------------------------------------------------- life

TDTDBTreeView::TDTDBTreeView(Messages& messages, QWidget* parent)
    : QTreeView(parent)
    , m_messages(messages)
    , m_model(new RecordTreeModel(*this, this))
    , m_link(new TDTDBTreeViewLink(this))
    , m_fields([this] { dataLinkActiveChanged(); })
    , m_images([this] { viewport()->update(); }) {
    // The model is set before the connections below, because setModel gives the view a new
    // selection model and connections to the previous one would be lost.
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setRootIsDecorated(true);
    // Drops are taken (the dragged row is given a new parent); drags start
    // only where the application enables them (setDragEnabled).
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDefaultDropAction(Qt::MoveAction);
    updateHeader();

    connect(m_link, &TDTDBTreeViewLink::activeChanged, this, [this] { dataLinkActiveChanged(); });
    connect(m_link, &TDTDBTreeViewLink::dataSetScrolled, this, [this] { SyncToCurrentRecord(); });
    connect(m_link, &TDTDBTreeViewLink::dataSetChanged, this, [this] { HandleDataSetChanged(); });
    connect(m_link, &TDTDBTreeViewLink::recordChanged, this,
            [this](const QString& name) { dataLinkRecordChanged(name); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { onSelectionChanged(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { onCurrentChanged(); });
}

TDTDBTreeView::~TDTDBTreeView() {
    // Detached first, so that nothing reaches the half-destroyed view.
    m_link->disconnect(this);
    m_link->setDataSource(nullptr);
    m_working.reset();
    selectionModel()->disconnect(this);
    setModel(nullptr);
    // The model was given this view as its client, so it is deleted while members such as m_nodes
    // still exist. Left to the parent's cleanup, it would outlive them.
    delete m_model;
}

// ---------------------------------------------------------------- settings

DataSource* TDTDBTreeView::dataSource() const {
    return m_link->dataSource();
}

void TDTDBTreeView::SetDataSource(DataSource* source) {
    if (source == m_link->dataSource())
        return;
    m_link->setDataSource(source);
}

DataSet* TDTDBTreeView::boundDataSet() const {
    return m_link->dataSet();
}

void TDTDBTreeView::setWorkingDataSet(std::unique_ptr<DataSet> dataSet) {
    m_working = std::move(dataSet);
}

TDTDBVirtualTreeColumn& TDTDBTreeView::addColumn(const QString& text, const QString& fieldName,
                                                 int width) {
    // The returned reference points into this vector, so a later addColumn or clearColumns can
    // invalidate it. Use it before changing the columns again.
    m_columns.push_back({text, fieldName, width});
    updateHeader();
    return m_columns.back();
}

void TDTDBTreeView::clearColumns() {
    m_columns.clear();
    updateHeader();
}

void TDTDBTreeView::updateHeader() {
    // The model announces its columns first, since the header can only resize sections it already
    // has.
    m_model->columnsChanged();
    setHeaderHidden(m_columns.empty());
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (m_columns[std::size_t(c)].Width > 0)
            header()->resizeSection(c, m_columns[std::size_t(c)].Width);
}

QString TDTDBTreeView::headerText(int column) const {
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)].Text
                                                         : QString();
}

void TDTDBTreeView::setDefaultNodeHeight(int height) {
    // setItemDelegate does not delete the delegate it replaces, so the old one is remembered here
    // and disposed of at the end.
    QAbstractItemDelegate* old = itemDelegate();
    if (height > 0) {
        setItemDelegate(new NodeHeightDelegate(height, this));
        setUniformRowHeights(true);
    } else {
        setItemDelegate(new QStyledItemDelegate(this));
        setUniformRowHeights(false);
    }
    // A delegate with another parent stays with its owner. deleteLater waits for the event loop,
    // in case the old delegate is still at work further up the call stack.
    if (old && old->parent() == this)
        old->deleteLater();
}

int TDTDBTreeView::defaultNodeHeight() const {
    const auto* delegate = qobject_cast<const NodeHeightDelegate*>(itemDelegate());
    return delegate ? delegate->height() : 0;
}

void TDTDBTreeView::setImages(const QList<QIcon>& images) {
    m_imageList = images;
    // Cached icons are filed under image indexes, which mean other pictures once the list is
    // replaced.
    m_iconCache.clear();
    viewport()->update();
}

void TDTDBTreeView::setOnGetImageIndex(TOnGetImageIndex handler) {
    m_onGetImageIndex = std::move(handler);
    m_iconCache.clear();
    viewport()->update();
}

// ---------------------------------------------------------------- the tree

RecordTreeNode* TDTDBTreeView::focusedNode() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? m_model->nodeOf(current) : nullptr;
}

RecordTreeNode* TDTDBTreeView::findNode(const QString& key) const {
    const TDTNodeItem* item = m_nodes.Find(key);
    return item ? item->node : nullptr;
}

RecordTreeNode* TDTDBTreeView::nodeAt(const QModelIndex& index) const {
    // An index from another model, such as a proxy, gives null instead of being read as a node of
    // this tree.
    return index.isValid() && index.model() == m_model ? m_model->nodeOf(index) : nullptr;
}

RecordTreeNode* TDTDBTreeView::nodeAtPoint(const QPoint& viewportPoint) const {
    return nodeAt(indexAt(viewportPoint));
}

void TDTDBTreeView::selectNode(RecordTreeNode* node) {
    if (!node || node == rootNode()) {
        // clear() drops the current index as well as the selection, so focusedNode() returns null
        // afterwards.
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->indexOf(node);
    // This moves both the current index and the selection, so both handlers connected in the
    // constructor can run. Code that must not trigger them holds an UpdateLock around the call.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void TDTDBTreeView::expandNode(RecordTreeNode* node) {
    if (!node || node == rootNode())
        return;
    m_model->loadChildren(*node);
    expand(m_model->indexOf(node));
}

QString TDTDBTreeView::NodeText(const RecordTreeNode* node, int column) const {
    return node ? shownText(*node, column) : QString();
}

int TDTDBTreeView::ImageIndex(RecordTreeNode* node, ImageKind kind, int column) const {
    int index = -1;
    if (m_onGetImageIndex) {
        // An installed handler decides alone: if it leaves the index at -1, the node has no image
        // and the indexes in m_images are not consulted.
        m_onGetImageIndex(const_cast<TDTDBTreeView&>(*this), node, kind, column, index);
        return index;
    }
    const bool hasChildren = node && node->hasChildren();
    switch (kind) {
    case ImageKind::Normal:
        index = hasChildren ? m_images.HasChildrenImageIndex() : m_images.NoChildrenImageIndex();
        break;
    case ImageKind::Selected:
        index =
            hasChildren ? m_images.HasChildrenSelectedIndex() : m_images.NoChildrenSelectedIndex();
        break;
    case ImageKind::State:
    case ImageKind::Overlay:
        break;
    }
    return index;
}

// ---------------------------------------------------------------- model client

void TDTDBTreeView::setErrorReport(ErrorReport* report) {
    m_guard.setErrorReport(report);
    m_link->setErrorReport(report);
}

void TDTDBTreeView::initChildren(RecordTreeNode& node) {
    // The hidden root has no item and stops here; its children are made by BuildRootNodes.
    if (!m_working || !node.data())
        return;
    // Both guards enclose the whole read, so reactions stay off and painting waits until the
    // children are in place, even when the read fails.
    UpdateLock lock(*this);
    Batch batch(*this);
    // Qt asks for the children (fetchMore) from inside its own frames.
    m_guard.run(recordtreetexts::readingChildren(node.data()->caption),
                [&] { loadChildNodes(node, node.data()->key); });
}

QString TDTDBTreeView::shownText(const RecordTreeNode& node, int column) const {
    // Qt asks for texts while painting, so a failing conversion becomes an empty cell rather than
    // an exception passing through Qt's event code.
    try {
        const TDTNodeItem* item = node.data();
        if (!item)
            return {};
        if (m_columns.empty())
            return item->caption;
        return valueText(item->columnValues.value(column));
    } catch (const std::exception&) {
        return {};
    }
}

QIcon TDTDBTreeView::nodeIcon(const RecordTreeNode& node, int column) const {
    if (column != 0)
        return {};
    auto* self = const_cast<RecordTreeNode*>(&node);
    const int normal = ImageIndex(self, ImageKind::Normal, column);
    const int selected = ImageIndex(self, ImageKind::Selected, column);
    // An index beyond the image list counts as no image, so a handler may return any number.
    const bool hasNormal = normal >= 0 && normal < m_imageList.size();
    const bool hasSelected = selected >= 0 && selected < m_imageList.size();
    if (!hasNormal && !hasSelected)
        return {};
    // Packs both indexes into one key: normal 2 and selected 3 give 2 * 4294967296 + 3 =
    // 8589934595. The casts through quint32 matter for -1, whose sign bits would otherwise spread
    // over the upper half and wipe out the normal index.
    const quint64 cacheKey = (quint64(quint32(normal)) << 32) | quint32(selected);
    const auto cached = m_iconCache.constFind(cacheKey);
    if (cached != m_iconCache.constEnd())
        return *cached;
    // One icon for both looks: the delegate draws the Selected mode for a
    // selected node.
    QIcon icon;
    auto addLook = [&icon](const QIcon& source, QIcon::Mode mode) {
        for (const QSize& size : source.availableSizes())
            icon.addPixmap(source.pixmap(size), mode);
    };
    if (hasNormal)
        addLook(m_imageList[normal], QIcon::Normal);
    if (hasSelected)
        addLook(m_imageList[selected], QIcon::Selected);
    m_iconCache.insert(cacheKey, icon);
    return icon;
}

bool TDTDBTreeView::newText(RecordTreeNode& node, int column, const QString& text) {
    // Qt's in-place editor commits from inside its own frames.
    const QString context =
        recordtreetexts::renaming(node.data() ? node.data()->caption : QString());
    // With a handler installed nothing is written here; the result tells only whether the handler
    // got through the guard.
    if (m_onNewText)
        return m_guard.run(context, [&] { m_onNewText(*this, &node, column, text); });
    DataSet* bound = boundDataSet();
    if (!bound || !bound->isActive() || !node.data())
        return false;
    // The text names the edited node's row: make sure that row is current.
    if (node.data()->key != boundKey()) {
        // LocateKey does not throw when it fails, so the key is compared again afterwards. Without
        // that second check the text could be written into a different row.
        LocateKey(node.data()->key);
        if (node.data()->key != boundKey())
            return false;
    }
    // Taken before edit() so that the cleanup can tell whose edit it is. If the row was already
    // being edited, cancel() is skipped, as it would also discard the user's other pending values.
    const bool wasEditing = bound->isEditing();
    const bool renamed = m_guard.run(context, [&] {
        bound->edit();
        bound->setValue(m_fields.listField(), text);
        bound->post();
    });
    // Nothing of a refused rename stays, in the row or in the tree.
    if (!renamed && !wasEditing && bound->isEditing())
        bound->cancel();
    // The node's caption is not touched here; it follows from the data set's notification of the
    // change.
    return renamed;
}

void TDTDBTreeView::nodeFreed(RecordTreeNode& node) {
    if (TDTNodeItem* item = node.data()) {
        // The slot is emptied before the item leaves the list, so the node does not keep a pointer
        // to a removed item.
        node.setData(nullptr);
        m_nodes.Remove(item->key);
    }
}

void TDTDBTreeView::nodesCleared() {
    m_nodes.Clear();
}

// ---------------------------------------------------------------- drag and drop

void TDTDBTreeView::doStartDrag() {
    RecordTreeNode* focused = focusedNode();
    m_dragging = focused && focused->data();
    // The key is kept instead of the node, because the tree may be rebuilt while the drag runs.
    // doDragDrop looks the key up again and gives up if it no longer has a node.
    m_dragKey = m_dragging ? focused->data()->key : QString();
}

bool TDTDBTreeView::doDragOver(QObject* source, RecordTreeNode* target) {
    if (m_onDragOver)
        return m_onDragOver(*this, source, target);
    // By default only drags begun in this view are accepted, over any target; a drag from another
    // application has a null source.
    return source == this;
}

void TDTDBTreeView::doDragDrop(const QPoint& viewportPoint) {
    RecordTreeNode* target = nodeAtPoint(viewportPoint);
    RecordTreeNode* dragged = m_dragging ? findNode(m_dragKey) : nullptr;
    // Cleared before the checks, so a drop uses up the recorded drag even when it is refused or
    // the user answers no.
    m_dragging = false;
    if (!target || !target->data() || !dragged || target == dragged)
        return;
    // A node cannot become a child of its own subtree.
    if (target->isWithin(dragged))
        return;
    const QString question = recordtreetexts::moveQuestion(dragged->data()->caption.trimmed(),
                                                           target->data()->caption.trimmed());
    if (!QuestionBox(m_messages, question))
        return;
    DataSet* bound = boundDataSet();
    if (!bound)
        return;
    const QStringList& keys = m_fields.keyFields();
    bool located = false;
    {
        // The lock covers only the move to the dragged row, which should not be answered by a
        // selection change. It is released before the edit below, so that reactions to the new
        // parent values can run.
        UpdateLock lock(*this);
        located = bound->locate(m_fields.KeyFieldName(),
                                keySearchValue(dragged->data()->key, int(keys.size())));
    }
    if (!located)
        return;
    const QString targetKey = target->data()->key;
    const QStringList& parents = m_fields.parentFields();
    const QVariantList values = keySearchValue(targetKey, int(parents.size()));
    bound->edit();
    // Parts are matched by position: with two parent fields, the first part of the target's key
    // goes into parents[0] and the second into parents[1]. value(i) gives an empty QVariant if a
    // part is lacking. Nothing is posted here, so the row remains in edit.
    for (int i = 0; i < parents.size(); ++i)
        bound->setValue(parents[i], values.value(i));
}

void TDTDBTreeView::startDrag(Qt::DropActions supportedActions) {
    // Recorded first, because the base call runs the whole drag, including a drop on this view,
    // before it returns.
    doStartDrag();
    QTreeView::startDrag(supportedActions);
}

void TDTDBTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (doDragOver(event->source(), nodeAtPoint(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDTDBTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on each move, since a handler's verdict may depend on the node under the
    // pointer, which is null over empty space.
    if (doDragOver(event->source(), nodeAtPoint(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDTDBTreeView::dropEvent(QDropEvent* event) {
    // The tree itself moves nothing: the data set does, through its notifications.
    event->setDropAction(Qt::IgnoreAction);
    // Accepted, yet with IgnoreAction: after a drop reported as a move, Qt's startDrag would
    // remove the dragged rows from the model itself.
    event->accept();
    m_guard.run(recordtreetexts::movingANode, [&] { doDragDrop(event->position().toPoint()); });
}

} // namespace fl
