#pragma once

#include <QFrame>

class QGroupBox;

namespace fl {

/// The base of the page frames: inner margins of 10 left, 8 top, 10 right and
/// 10 bottom pixels around one group box that fills it. A page frame fills
/// the group box and overrides InitFrame, which its window calls once after
/// placing the frame.
class TfraCustomFrame : public QFrame {
    Q_OBJECT

public:
    explicit TfraCustomFrame(QWidget* parent = nullptr);

    /// Does nothing here.
    virtual void InitFrame();

    QGroupBox* groupBox() const { return m_groupBox; }

private:
    QGroupBox* m_groupBox;
};

} // namespace fl
