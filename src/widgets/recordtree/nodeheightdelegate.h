#pragma once

#include <QStyledItemDelegate>

namespace fl {

/// Draws a tree's nodes as usual but gives every row one fixed height.
class NodeHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit NodeHeightDelegate(int height, QObject* parent = nullptr)
        : QStyledItemDelegate(parent)
        , m_height(height) {}

    int height() const { return m_height; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace fl
