/*
 * Answers the tool-tip wake-up delay with its own number and passes each other style hint to the
 * wrapped base style.
 */
#include "results/tipdelaystyle.h"

#include <QApplication>

namespace fl {

TipDelayStyle::TipDelayStyle(const QString& baseStyleName, int delayMs)
    : QProxyStyle(baseStyleName)
    , m_delayMs(delayMs) {}

int TipDelayStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay)
        return m_delayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TipDelayStyle::apply(int delayMs) {
    // A wrapper already in force just takes the new number, so a repeated call does not wrap the
    // wrapper again.
    if (auto* ours = qobject_cast<TipDelayStyle*>(QApplication::style())) {
        ours->m_delayMs = delayMs;
        return;
    }
    // The application owns the style it is given and releases the one before.
    QApplication::setStyle(new TipDelayStyle(QApplication::style()->name(), delayMs));
}

} // namespace fl
