#include "cropmix/tfrmcropmix.h"

namespace fl {

TfrmCropMix::TfrmCropMix(TdmIrrigation&, TdmScenarios&, Messages&, ErrorReport&, QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
