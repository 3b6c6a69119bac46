#pragma once

#include <QObject>

class QAbstractItemView;
class QHeaderView;

namespace fl {

/// The whole text of a cell or column title that its column cuts short, in
/// its tip: a text the model gives a tip of its own keeps that one.
class ElidedTips : public QObject {
    Q_OBJECT

public:
    /// Installs the tips on the view's cells and on its horizontal header;
    /// they go with the view.
    static void install(QAbstractItemView* view, QHeaderView* header = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ElidedTips(QAbstractItemView* view, QHeaderView* header);

    QAbstractItemView* m_view;
    QHeaderView* m_header;
};

} // namespace fl
