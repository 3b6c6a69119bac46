#pragma once

#include "widgets/recordtree/nodeheightdelegate.h"

namespace fl {

/// The scenario tree's rows, all one height, with an in-place name editor
/// that stops at the length the name column takes.
class ScenarioNameDelegate : public NodeHeightDelegate {
    Q_OBJECT

public:
    /// maxLength: 0 for no limit.
    ScenarioNameDelegate(int height, int maxLength, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int m_maxLength;
};

} // namespace fl
