#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QTimer>

class QAbstractItemView;

namespace fl {

/// Starts the in-place editor of an item view when the user clicks the text
/// of the item that is already selected, after a pause (500 ms): a double
/// click within the pause, another click elsewhere or a key cancels it.
/// The view's own click triggers should be off (only the edit key left).
class DelayedRename : public QObject {
    Q_OBJECT

public:
    static constexpr int delayMs = 500;

    explicit DelayedRename(QAbstractItemView& view);

    bool isPending() const { return m_timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();

    QAbstractItemView& m_view;
    QTimer m_timer;
    QPersistentModelIndex m_pressedSelected; ///< pressed while already selected
    QPersistentModelIndex m_pending;
};

} // namespace fl
