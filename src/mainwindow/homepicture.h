#pragma once

#include <QFrame>
#include <QImage>

namespace fl {

/// The Home tab's picture, 962 by 722 pixels: irrigated fields in furrows
/// beside a river under an evening sky, drawn once per process.
const QImage& homePicture();

/// The frame around the Home picture (panImage): medium grey, an inner margin
/// of 6 pixels and a raised edge of 5 pixels along its right and bottom
/// sides; inside, the picture scaled to fit with its proportions kept and
/// centred (img). A click on it does nothing.
class HomePictureFrame : public QFrame {
    Q_OBJECT

public:
    explicit HomePictureFrame(QWidget* parent = nullptr);

    static constexpr int margin = 6;
    static constexpr int edge = 5;

    /// Where the picture is drawn, in the frame's coordinates.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fl
