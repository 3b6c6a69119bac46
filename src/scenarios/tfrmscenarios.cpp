#include "scenarios/tfrmscenarios.h"

namespace fl {

TfrmScenarios::TfrmScenarios(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
