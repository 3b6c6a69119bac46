#include "scenarios/tfrmscenarios.h"

namespace fl {

TfrmScenarios::TfrmScenarios(TdmIrrigation&, TdmScenarios&, Messages&, ErrorReport&,
                             QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
