#pragma once

#include <QProxyStyle>

namespace fl {

/// The application's style with another wake-up delay for tool tips: Qt
/// keeps that delay in the style, so changing it application-wide means
/// wrapping the style in use.
class TipDelayStyle : public QProxyStyle {
    Q_OBJECT

public:
    TipDelayStyle(const QString& baseStyleName, int delayMs);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

    /// Puts the delay in force for the whole application (wrapping its style
    /// once; later calls only change the delay).
    static void apply(int delayMs);

private:
    int m_delayMs;
};

} // namespace fl
