#pragma once

#include <QWidget>

namespace fl {

/// A clock face drawn in its place, scaled proportionally and centred: the
/// picture of the progress window.
class ClockPicture : public QWidget {
    Q_OBJECT

public:
    explicit ClockPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {57, 57}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fl
