#include "results/tfrmresults.h"

namespace fl {

TfrmResults::TfrmResults(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
