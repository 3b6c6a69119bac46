#include "cropmix/tfrmcropmix.h"

namespace fl {

TfrmCropMix::TfrmCropMix(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
