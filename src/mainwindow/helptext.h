#pragma once

#include <QStringList>
#include <QWidget>

namespace fl {

/// A help text of the contents page: fixed lines, each drawn on a line of
/// its own exactly as written (never re-wrapped), in Calibri 12 pixels high
/// on white. It takes neither focus nor selection.
///
/// A text whose lines at their natural spacing would run into the control
/// below it (roomHeight) is drawn with the lines closer together, and its
/// letters smaller in the same measure, so that nothing overlaps.
class HelpText : public QWidget {
    Q_OBJECT

public:
    HelpText(const QStringList& lines, const QColor& colour, QWidget* parent = nullptr);

    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    QColor colour() const { return m_colour; }

    /// The height it may take; 0 for no limit.
    void setRoomHeight(int height);
    /// The distance from one line to the next.
    qreal linePitch() const { return m_pitch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    QStringList m_lines;
    QColor m_colour;
    int m_roomHeight = 0;
    qreal m_pitch = 0;
};

} // namespace fl
