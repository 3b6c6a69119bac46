// Errors at the record tree's edge, on both backends: a rename through the
// in-place editor that the database refuses (a trigger) is reported, leaves
// the stored name in the row and on the node, and the tree goes on working.
#include "recordtreefixture.h"

#include "core/errorreport.h"
#include "data/statement.h"
#include "support/refusingtrigger.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace fl::test {
namespace {

const QString refusal = QStringLiteral("scenario names may not be Refused");

class RecordTreeEdge : public RecordTreeTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        m_db = std::make_unique<TestDatabase>(GetParam());
        installRefusingTrigger(m_db->connection(), "Scenarios", "ScenarioName", "Refused", refusal);
        bindSample();
        tree->setErrorReport(&report);
        tree->show();
    }

    /// Renames a node through the in-place editor, as the user does.
    void renameInPlace(int key, const QString& text) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // earlier editors
        tree->edit(tree->indexOf(node(key)));
        auto* editor = tree->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over as a posted call
    }

    QString storedName(int id) {
        Statement query(
            db().connection(),
            QStringLiteral("SELECT ScenarioName FROM Scenarios WHERE ScenarioID = :ID"));
        query.bind("ID", id);
        return query.open().value(0, 0).toString();
    }

    QTemporaryDir logFolder;
    ErrorReport report{messages, logFolder.filePath(QStringLiteral("errors.log"))};
};

TEST_P(RecordTreeEdge, ARefusedRenameIsReportedAndUndone) {
    makeCurrent(5);
    renameInPlace(5, QStringLiteral("Refused"));

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].request.kind, MessageKind::Error);
    EXPECT_TRUE(messages.shown()[0].request.text.contains(refusal));
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(table->value(QStringLiteral("ScenarioName")).toString(), QStringLiteral("A1b"));
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("A1b"));
    EXPECT_EQ(storedName(5), QStringLiteral("A1b"));
    EXPECT_EQ(selectedKey(), QStringLiteral("5"));

    // The tree goes on working.
    renameInPlace(5, QStringLiteral("Dry years"));
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(storedName(5), QStringLiteral("Dry years"));
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("Dry years"));
    makeCurrent(7);
    EXPECT_EQ(selectedKey(), QStringLiteral("7"));
}

TEST_P(RecordTreeEdge, ARowInEditBeforeStaysInEditWithItsOtherChanges) {
    makeCurrent(3);
    table->edit();
    table->setValue(QStringLiteral("HasChildren"), true);
    renameInPlace(3, QStringLiteral("Refused"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(table->state(), DataSetState::Edit);
    EXPECT_TRUE(table->value(QStringLiteral("HasChildren")).toBool());
    EXPECT_EQ(storedName(3), QStringLiteral("A2"));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(RecordTreeEdge);

} // namespace
} // namespace fl::test
