#pragma once

#include <QWidget>

namespace fl {

/// The alternative crop mix list page.
class TfrmCropMix : public QWidget {
    Q_OBJECT

public:
    explicit TfrmCropMix(QWidget* parent = nullptr);
};

} // namespace fl
