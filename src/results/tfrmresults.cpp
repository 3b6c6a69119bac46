#include "results/tfrmresults.h"

namespace fl {

TfrmResults::TfrmResults(TdmIrrigation&, TdmScenarios&, Messages&, ErrorReport&, QWidget* parent)
    : QWidget(parent) {}

void TfrmResults::RefreshResultsPage() {}

} // namespace fl
