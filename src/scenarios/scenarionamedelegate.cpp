/*
 * Takes the editor that the base delegate makes and, if it is a line edit and the limit is above
 * 0, caps the length that can be typed; another editor passes through unchanged.
 */
#include "scenarios/scenarionamedelegate.h"

#include <QLineEdit>

namespace fl {

ScenarioNameDelegate::ScenarioNameDelegate(int height, int maxLength, QObject* parent)
    : NodeHeightDelegate(height, parent)
    , m_maxLength(maxLength) {}

QWidget* ScenarioNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = NodeHeightDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_maxLength > 0)
        line->setMaxLength(m_maxLength);
    return editor;
}

} // namespace fl
