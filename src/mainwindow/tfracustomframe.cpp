/*
 * Wraps one group box in a frame with fixed margins, as a base for page frames.
 */
#include "mainwindow/tfracustomframe.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace fl {

TfraCustomFrame::TfraCustomFrame(QWidget* parent)
    : QFrame(parent)
    , m_groupBox(new QGroupBox(this)) {
    m_groupBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    // The layout resizes the box with the frame.
    layout->addWidget(m_groupBox);
}

void TfraCustomFrame::InitFrame() {}

} // namespace fl
