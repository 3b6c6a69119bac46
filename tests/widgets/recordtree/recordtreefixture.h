#pragma once

// A record tree view over a real SQLite Scenarios table, with the message
// seam answering, and helpers that read the tree back as text.

#include "core/scriptedmessages.h"
#include "data/datasource.h"
#include "data/tableview.h"
#include "support/testdatabase.h"
#include "widgets/recordtree/tdtadotree.h"
#include "widgets/recordtree/tdtnodeitem.h"

#include <QItemSelectionModel>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

/// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace fl::test {

/// The view with its protected operations open to the tests.
class ProbeTree : public TDTADOTree {
public:
    using TDTADOTree::TDTADOTree;
    using TDTDBTreeView::CurrentHasChildren;
    using TDTDBTreeView::doDragOver;
    using TDTDBTreeView::doStartDrag;
    using TDTDBTreeView::dropEvent;
};

struct ScenarioRow {
    int id;
    QVariant parent; ///< null for a row without a parent
    QString name;
    QVariant hasChildren = false;
};

/// Seven scenarios, two of them base scenarios:
///   1 Base A ─ 2 A1 ─ 4 A1a ─ 7 A1a-i
///            │      └ 5 A1b
///            └ 3 A2
///   6 Base B
inline QList<ScenarioRow> sampleScenarios() {
    return {
        {1, 0, "Base A", true}, {2, 1, "A1", true},   {3, 1, "A2", false},
        {4, 2, "A1a", true},    {5, 2, "A1b", false}, {6, 0, "Base B", false},
        {7, 4, "A1a-i", false},
    };
}

class RecordTreeTest : public ::testing::Test {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(Backend::SQLite); }

    void insertRows(const QList<ScenarioRow>& rows) {
        auto sql = [](const QVariant& value) {
            if (!value.isValid())
                return QStringLiteral("NULL");
            if (value.typeId() == QMetaType::Bool)
                return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            return value.toString();
        };
        for (const ScenarioRow& row : rows)
            m_db->run(QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, "
                                     "HasChildren) VALUES (%1, %2, '%3', %4)")
                          .arg(row.id)
                          .arg(sql(row.parent), row.name, sql(row.hasChildren)));
    }

    void openTable() {
        table = std::make_unique<TableView>(m_db->connection(), QStringLiteral("Scenarios"));
        table->open();
        source = std::make_unique<DataSource>(table.get());
    }

    /// The view of the scenario page, not yet bound.
    void makeTree(bool useFilter = true) {
        tree = std::make_unique<ProbeTree>(messages);
        TDTDBTreeFields& fields = tree->DBTreeFields();
        fields.setKeyFieldName(QStringLiteral("ScenarioID"));
        fields.setParentFieldName(QStringLiteral("ParentID"));
        fields.setListFieldName(QStringLiteral("ScenarioName"));
        fields.setHasChildrenFieldName(QStringLiteral("HasChildren"));
        fields.setParentOfRootValue(QStringLiteral("0"));
        tree->setUseFilter(useFilter);
        tree->resize(320, 480);
    }

    /// The sample rows, the table and the bound view.
    void bindSample(bool useFilter = true) {
        insertRows(sampleScenarios());
        openTable();
        makeTree(useFilter);
        tree->SetDataSource(source.get());
    }

    TestDatabase& db() { return *m_db; }

    // ---- reading the tree back
    RecordTreeNode* node(const QString& key) const { return tree->findNode(key); }
    RecordTreeNode* node(int key) const { return node(QString::number(key)); }

    static QString keyOf(const RecordTreeNode* node) {
        return node && node->data() ? node->data()->key : QString();
    }

    /// The keys of a node's children, in order.
    QStringList childKeys(const RecordTreeNode* parent) const {
        QStringList keys;
        for (int r = 0; r < parent->childCount(); ++r)
            keys.append(keyOf(parent->child(r)));
        return keys;
    }
    QStringList childKeys(int key) const { return childKeys(node(key)); }

    /// The nodes that exist, as "1[2[4 5] 3] 6": a node's children in
    /// brackets once they are read.
    QString shape(const RecordTreeNode* parent = nullptr) const {
        if (!parent)
            parent = tree->rootNode();
        QStringList parts;
        for (int r = 0; r < parent->childCount(); ++r) {
            const RecordTreeNode* child = parent->child(r);
            QString part = keyOf(child);
            if (child->childCount() > 0)
                part += QLatin1Char('[') + shape(child) + QLatin1Char(']');
            parts.append(part);
        }
        return parts.join(QLatin1Char(' '));
    }

    /// The key of the one selected node; empty when none is selected.
    QString selectedKey() const {
        const QModelIndexList rows = tree->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return {};
        EXPECT_EQ(rows.size(), 1);
        return keyOf(tree->nodeAt(rows.first()));
    }

    QString currentKey() const { return table->value(QStringLiteral("ScenarioID")).toString(); }

    void makeCurrent(int key) {
        ASSERT_TRUE(table->locate(QStringLiteral("ScenarioID"), {key})) << key;
    }

    bool isExpanded(int key) const { return tree->isExpanded(tree->indexOf(node(key))); }

    /// Expands every node, level by level, through the view.
    void expandAll() {
        QList<RecordTreeNode*> pending{tree->rootNode()};
        while (!pending.isEmpty()) {
            RecordTreeNode* next = pending.takeFirst();
            tree->expandNode(next);
            for (int r = 0; r < next->childCount(); ++r)
                pending.append(next->child(r));
        }
    }

    // Released in reverse: the view, its source, the table, the database.
    std::unique_ptr<TestDatabase> m_db;
    ScriptedMessages messages;
    std::unique_ptr<TableView> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<ProbeTree> tree;
};

} // namespace fl::test
