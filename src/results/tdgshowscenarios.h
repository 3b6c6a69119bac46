#pragma once

#include "results/showresultsdialog.h"

namespace fl {

class TdmScenarios;

/// "Select Scenarios": ticks the stored show flag of the scenarios with
/// current results (qrySHasResults); no other scenario is offered.
class TdgShowScenarios : public TShowResultsDialog {
    Q_OBJECT

public:
    explicit TdgShowScenarios(TdmScenarios& scenarios, QWidget* parent = nullptr);
};

} // namespace fl
