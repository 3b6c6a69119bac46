#include "widgets/recordtree/tdtdbtreeview.h"

#include "data/dataset.h"
#include "widgets/cursor/waitcursor.h"
#include "widgets/recordtree/dtcommon.h"
#include "widgets/recordtree/recordtreetexts.h"
#include "widgets/recordtree/tdtdbtreeviewlink.h"

#include <QScrollBar>

// The view on its data set: the nodes built from the working data set's rows
// (binding), and the tree kept in step with the data set's moves, edits,
// inserts and deletes (following the data set).

namespace fl {

namespace {

/// Whether a row of dataSet has these key values. Answered by lookup, which
/// does not move the data set, except for an all-null key, whose result
/// could not be told from "no row".
bool rowExists(DataSet& dataSet, const QString& fields, const QStringList& names,
               const QVariantList& values) {
    for (int i = 0; i < values.size() && i < names.size(); ++i)
        if (values[i].isValid())
            return dataSet.lookup(fields, values, names[i]).isValid();
    const Bookmark mark = dataSet.bookmark();
    const bool found = dataSet.locate(fields, values);
    if (found)
        dataSet.gotoBookmark(mark);
    return found;
}

QString joinedFieldNames(const QStringList& names) {
    return names.join(QLatin1Char(';'));
}

/// Whether a row of the working data set has this key string in its parent
/// fields, filter or not. Its filter and current row stay as they were.
bool hasChildRows(DataSet& working, const QStringList& parents, const QString& key) {
    const Bookmark mark = working.bookmark();
    const bool filtered = working.isFiltered();
    working.setFiltered(false);
    bool found = false;
    try {
        found = rowExists(working, joinedFieldNames(parents), parents,
                          keySearchValue(key, int(parents.size())));
    } catch (...) {
        working.setFiltered(filtered);
        working.gotoBookmark(mark);
        throw;
    }
    working.setFiltered(filtered);
    working.gotoBookmark(mark);
    return found;
}

} // namespace

// ---------------------------------------------------------------- binding

bool TDTDBTreeView::fieldsValid() const {
    DataSet* dataSet = boundDataSet();
    if (!dataSet || !dataSet->isActive())
        return false;
    auto allExist = [dataSet](const QStringList& names) {
        if (names.isEmpty())
            return false;
        for (const QString& name : names)
            if (dataSet->fieldIndex(name) < 0)
                return false;
        return true;
    };
    const QString& list = m_fields.listField();
    return allExist(m_fields.keyFields()) && allExist(m_fields.parentFields()) && !list.isEmpty() &&
           dataSet->fieldIndex(list) >= 0;
}

void TDTDBTreeView::dataLinkActiveChanged() {
    if (updateLocked())
        return;
    if (fieldsValid() && m_link->active()) {
        WaitCursor wait;
        try {
            CreateWorkingDataSet();
        } catch (...) {
            // Nothing of an earlier binding stays on show.
            clearTree();
            FreeWorkingDataSet();
            throw;
        }
        if (DataSet* bound = boundDataSet())
            m_seenRefresh = bound->refreshCount();
        BuildRootNodes();
        SyncToCurrentRecord();
    } else {
        clearTree();
        FreeWorkingDataSet();
    }
}

void TDTDBTreeView::clearTree() {
    UpdateLock lock(*this);
    Batch batch(*this);
    m_model->clear();
}

void TDTDBTreeView::FreeWorkingDataSet() {
    if (m_working)
        m_working->close();
    m_working.reset();
}

void TDTDBTreeView::BuildRootNodes() {
    UpdateLock lock(*this);
    Batch batch(*this);
    m_model->clear();
    if (!m_working)
        return;
    loadChildNodes(m_model->root(), m_fields.ParentOfRootValue());
}

void TDTDBTreeView::loadChildNodes(RecordTreeNode& parent, const QString& parentKey) {
    DataSet& working = *m_working;
    if (m_useFilter)
        SetParentFilter(parentKey);
    else
        applyWorkingFilter({});
    try {
        // The rows are chosen first and visited by bookmark, so that whatever
        // a node's creation does on the working data set (a look-up, another
        // node's children asked for meanwhile) cannot lose the walk's place.
        std::vector<Bookmark> rows;
        for (working.first(); !working.eof(); working.next()) {
            if (!m_useFilter &&
                (rowHasNoParent(working) ||
                 !keyListsMatch(keyStringOf(working, m_fields.parentFields()), parentKey)))
                continue;
            rows.push_back(working.bookmark());
        }
        for (const Bookmark& row : rows)
            if (working.gotoBookmark(row))
                CreateNodeForRecord(&parent);
    } catch (...) {
        working.setFiltered(false);
        throw;
    }
    working.setFiltered(false);
}

// A row whose parent fields are all null names no parent; its empty parent
// key would otherwise match every key in a walk.
bool TDTDBTreeView::rowHasNoParent(DataSet& dataSet) const {
    for (const QString& name : m_fields.parentFields())
        if (dataSet.value(name).isValid())
            return false;
    return true;
}

void TDTDBTreeView::SetParentFilter(const QString& parentKey) {
    const QStringList& parents = m_fields.parentFields();
    const QVariantList values = keySearchValue(parentKey, int(parents.size()));
    QList<FieldCondition> conditions;
    for (int i = 0; i < parents.size(); ++i)
        conditions.append({parents[i], values.value(i)});
    applyWorkingFilter(conditions);
}

void TDTDBTreeView::applyWorkingFilter(const QList<FieldCondition>& conditions) {
    if (!m_working)
        return;
    DataSet& working = *m_working;
    QString expression;
    QList<FieldCondition> all = conditions;
    if (DataSet* bound = boundDataSet(); bound && bound->isFiltered()) {
        expression = bound->filterText();
        all += bound->filterConditions();
    }
    if (working.filterText() != expression)
        working.setFilterText(expression);
    working.setFilterConditions(all);
    working.setFiltered(!all.isEmpty() || !expression.isEmpty());
}

RecordTreeNode* TDTDBTreeView::CreateNodeForRecord(RecordTreeNode* parent) {
    DataSet& working = *m_working;
    TDTNodeItem& item = m_nodes.Add(nullptr, keyStringOf(working, m_fields.keyFields()));
    try {
        item.caption = working.field(m_fields.listField()).asString();
        for (const TDTDBVirtualTreeColumn& column : m_columns)
            item.columnValues.append(column.FieldName.isEmpty() ? QVariant()
                                                                : working.value(column.FieldName));
    } catch (...) {
        m_nodes.Remove(item.key);
        throw;
    }
    RecordTreeNode& node = m_model->addChild(parent ? *parent : m_model->root(), &item);
    item.node = &node;

    bool hasChildren = false;
    if (!m_fields.HasChildrenFieldName().isEmpty())
        hasChildren = working.field(m_fields.HasChildrenFieldName()).asBoolean();
    else if (m_onGetHasChildren)
        m_onGetHasChildren(working, hasChildren);
    else
        hasChildren = LookupHasChildren(&node);
    m_model->setHasChildren(node, hasChildren);

    if (m_onCreateNode)
        m_onCreateNode(*this, &node, working);
    return &node;
}

bool TDTDBTreeView::LookupHasChildren(RecordTreeNode* node) {
    if (!m_working || !node || !node->data())
        return false;
    return hasChildRows(*m_working, m_fields.parentFields(), node->data()->key);
}

bool TDTDBTreeView::CurrentHasChildren() {
    if (!m_fields.HasChildrenFieldName().isEmpty()) {
        DataSet* bound = boundDataSet();
        return bound && bound->field(m_fields.HasChildrenFieldName()).asBoolean();
    }
    if (!m_working)
        return false;
    DataSet& working = *m_working;
    return hasChildRows(working, m_fields.parentFields(),
                        keyStringOf(working, m_fields.keyFields()));
}

// ---------------------------------------------------------------- following the data set

QString TDTDBTreeView::boundKey() const {
    DataSet* bound = boundDataSet();
    return bound ? keyStringOf(*bound, m_fields.keyFields()) : QString();
}

void TDTDBTreeView::SyncWorkingSet() {
    DataSet* bound = boundDataSet();
    if (!m_working || !bound || bound->controlsDisabled())
        return;
    m_working->setFiltered(false);
    QVariantList values;
    for (const QString& name : m_fields.keyFields())
        values.append(bound->value(name));
    m_working->locate(m_fields.KeyFieldName(), values);
}

void TDTDBTreeView::SyncToCurrentRecord() {
    if (!m_working)
        return;
    try {
        if (m_working->isEmpty())
            return;
        UpdateLock lock(*this);
        SyncWorkingSet();
        const QString key = keyStringOf(*m_working, m_fields.keyFields());
        RecordTreeNode* node = findNode(key);
        if (!node) {
            QSet<QString> visited;
            node = findOrLoadNode(key, visited);
        }
        selectNode(node);
    } catch (const std::exception&) {
        // Following the current row is best effort: the selection stays.
    }
}

RecordTreeNode* TDTDBTreeView::findOrLoadNode(const QString& key, QSet<QString>& visited) {
    if (key == m_fields.ParentOfRootValue())
        return rootNode();
    if (RecordTreeNode* node = findNode(key))
        return node;
    DataSet& working = *m_working;
    working.setFiltered(false);
    const QStringList& keys = m_fields.keyFields();
    const QVariantList keyValues = keySearchValue(key, int(keys.size()));
    QStringList parentParts;
    bool anyParent = false;
    for (const QString& name : m_fields.parentFields()) {
        const QVariant value = working.lookup(m_fields.KeyFieldName(), keyValues, name);
        anyParent = anyParent || value.isValid();
        parentParts.append(valueText(value));
    }
    // A row that names itself among its own ancestors has no place either.
    if (!anyParent || visited.contains(key)) {
        InformationBox(m_messages, recordtreetexts::missingParent(m_fields.KeyFieldName(), key));
        return nullptr;
    }
    visited.insert(key);
    RecordTreeNode* parent = findOrLoadNode(parentParts.join(QLatin1Char(';')), visited);
    if (!parent)
        return nullptr;
    expandNode(parent);
    return findNode(key);
}

void TDTDBTreeView::LocateKey(const QString& key) {
    DataSet* bound = boundDataSet();
    if (!bound)
        return;
    try {
        UpdateLock lock(*this);
        bound->locate(m_fields.KeyFieldName(),
                      keySearchValue(key, int(m_fields.keyFields().size())));
    } catch (const std::exception&) {
        // The data set stays where it is.
    }
}

void TDTDBTreeView::HandleDataSetChanged() {
    DataSet* bound = boundDataSet();
    if (!m_working || !bound || bound->state() != DataSetState::Browse)
        return;
    if (bound->refreshCount() != m_seenRefresh) {
        m_seenRefresh = bound->refreshCount();
        rebuildKeepingOpened();
        return;
    }
    handleDeletedRecord();
    SyncToCurrentRecord();
    HandleInsertedRecord();
    refreshCurrentCaption();
}

// The rows were read again: any node may name a row that is gone or show
// old values, so the nodes are made anew, the open ones opened again
// (parents before their children) and the current row's node selected.
void TDTDBTreeView::rebuildKeepingOpened() {
    if (updateLocked())
        return;
    QStringList opened;
    const std::function<void(const RecordTreeNode&)> collect = [&](const RecordTreeNode& node) {
        for (int i = 0; i < node.childCount(); ++i) {
            const RecordTreeNode* child = node.child(i);
            if (child->data() && isExpanded(m_model->indexOf(child))) {
                opened.append(child->data()->key);
                collect(*child);
            }
        }
    };
    collect(m_model->root());
    const int scrolled = verticalScrollBar()->value();
    try {
        UpdateLock lock(*this);
        Batch batch(*this);
        BuildRootNodes();
        for (const QString& key : opened)
            if (RecordTreeNode* node = findNode(key))
                expandNode(node);
    } catch (const std::exception&) {
        // What could be read stays on show; the current row is still selected.
    }
    SyncToCurrentRecord();
    verticalScrollBar()->setValue(scrolled);
}

// A cancelled edit gives the row its stored name back without telling the
// field: the caption is read again whenever the rows changed.
void TDTDBTreeView::refreshCurrentCaption() {
    DataSet* bound = boundDataSet();
    RecordTreeNode* current = findNode(boundKey());
    if (!bound || !current || bound->isEmpty())
        return;
    const QString caption = bound->field(m_fields.listField()).asString();
    if (current->data()->caption == caption)
        return;
    current->data()->caption = caption;
    m_model->nodeChanged(*current);
}

void TDTDBTreeView::handleDeletedRecord() {
    if (updateLocked())
        return;
    UpdateLock lock(*this);
    RecordTreeNode* focused = focusedNode();
    if (!focused || !focused->data())
        return;
    const QString key = focused->data()->key;
    DataSet* bound = boundDataSet();
    if (!bound || key == boundKey())
        return;
    const QStringList& keys = m_fields.keyFields();
    if (rowExists(*bound, m_fields.KeyFieldName(), keys, keySearchValue(key, int(keys.size()))))
        return;
    // The focused node's row is gone: its next sibling, else the previous
    // one, else its parent takes its place.
    RecordTreeNode* replacement = focused->nextSibling();
    if (!replacement)
        replacement = focused->previousSibling();
    if (!replacement && focused->parent() != rootNode())
        replacement = focused->parent();
    {
        Batch batch(*this);
        m_model->deleteNode(*focused);
    }
    if (replacement && replacement->data()) {
        LocateKey(replacement->data()->key);
        selectNode(replacement);
    }
}

void TDTDBTreeView::HandleInsertedRecord() {
    if (updateLocked())
        return;
    DataSet* bound = boundDataSet();
    if (!bound || !m_working)
        return;
    UpdateLock lock(*this);
    const QString key = boundKey();
    if (findNode(key))
        return;
    const QString parentKey = keyStringOf(*bound, m_fields.parentFields());
    RecordTreeNode* parent =
        parentKey == m_fields.ParentOfRootValue() ? rootNode() : findNode(parentKey);
    if (!parent)
        return;
    const Bookmark mark = bound->bookmark();
    expandNode(parent);
    if (mark.isValid() && bound->bookmark().rowId != mark.rowId)
        bound->gotoBookmark(mark);
    SyncWorkingSet();
    RecordTreeNode* node = findNode(key);
    if (!node) {
        // Only a row the working data set can stand on gets a node.
        if (keyStringOf(*m_working, m_fields.keyFields()) != key)
            return;
        node = CreateNodeForRecord(parent);
    }
    selectNode(node);
    SyncToCurrentRecord();
}

void TDTDBTreeView::dataLinkRecordChanged(const QString& fieldName) {
    if (updateLocked())
        return;
    DataSet* bound = boundDataSet();
    if (!bound || !m_working)
        return;
    UpdateLock lock(*this);
    const QString key = boundKey();
    if (fieldName.compare(m_fields.listField(), Qt::CaseInsensitive) == 0) {
        RecordTreeNode* focused = focusedNode();
        if (focused && focused->data() && focused->data()->key == key) {
            Batch batch(*this);
            focused->data()->caption = bound->field(fieldName).asString();
            m_model->nodeChanged(*focused);
            selectNode(focused);
        }
    }
    if (!m_fields.parentFields().contains(fieldName, Qt::CaseInsensitive))
        return;
    RecordTreeNode* node = findNode(key);
    if (!node)
        return;
    const bool hadChildren = node->hasChildren();
    RecordTreeNode* newParent = findNode(keyStringOf(*bound, m_fields.parentFields()));
    // A move to the top level, under a parent not loaded, or into the node's
    // own subtree leaves the tree as it is.
    if (!newParent || newParent->isWithin(node))
        return;
    Batch batch(*this);
    // The new parent's own children are read before the moved node joins them.
    m_model->loadChildren(*newParent);
    SyncWorkingSet();
    if (keyStringOf(*m_working, m_fields.keyFields()) != key)
        return;
    m_model->deleteNode(*node);
    RecordTreeNode* moved = CreateNodeForRecord(newParent);
    m_model->setHasChildren(*moved, hadChildren);
    expandNode(newParent);
    selectNode(moved);
}

void TDTDBTreeView::onSelectionChanged() {
    if (updateLocked())
        return;
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    RecordTreeNode* node = nodeAt(selected.first());
    if (!node || !node->data())
        return;
    const QString key = node->data()->key;
    LocateKey(key);
    // When the row could not be made current, the selection goes back to
    // the row that is, so that the tree never shows another row than the
    // data set's controls.
    if (boundDataSet() && boundKey() != key)
        SyncToCurrentRecord();
}

void TDTDBTreeView::onCurrentChanged() {
    if (m_autoExpand)
        if (RecordTreeNode* node = focusedNode())
            expandNode(node);
}

} // namespace fl
