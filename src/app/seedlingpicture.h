#pragma once

#include <QWidget>

namespace fl {

/// A seedling in a mound of soil, drawn in its place: the picture of the
/// splash window (64 by 64 pixels).
class SeedlingPicture : public QWidget {
    Q_OBJECT

public:
    explicit SeedlingPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fl
