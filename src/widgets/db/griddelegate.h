#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace fl {

/// The cell editors of a grid: a drop-down list of the lookup rows for a
/// lookup column, a line edit with the value's plain text for any other (no
/// longer than the field's size for a text field).
/// Keeps track of the one editor that is open, so that the grid can store
/// what it holds before its row is stored. An editor takes the cell's value
/// once, when it opens: what the user types is never overwritten by a
/// repaint of its row.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(QObject* parent = nullptr);

    /// The editor open now, if any.
    QWidget* openEditor() const { return m_openEditor; }
    /// The cell of the open editor.
    QModelIndex openIndex() const {
        return m_openEditor ? QModelIndex(m_openIndex) : QModelIndex();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    /// A closed drop-down list takes no Up, Down, Page Up or Page Down (which
    /// would change the choice unseen): they close it and move the grid
    /// between rows. Its list opens on its arrow, Alt+Down or F4.
    bool eventFilter(QObject* object, QEvent* event) override;

signals:
    /// The user changed what the open editor holds (a keystroke, a choice).
    void editorChanged();
    /// What an editor held was refused by the model (a text its field cannot
    /// take); the message says why, or is empty when the model reported it
    /// itself. Caught here, so that the view's own commit is never left half
    /// done by an exception.
    void editRefused(const QString& message);

private:
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};

} // namespace fl
