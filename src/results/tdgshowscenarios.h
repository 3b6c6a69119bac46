#pragma once

#include "results/showresultsdialog.h"

namespace fl {

class ErrorReport;
class TdmScenarios;

/// "Select Scenarios": ticks the stored show flag of the scenarios with
/// current results (qrySHasResults); no other scenario is offered.
class TdgShowScenarios : public TShowResultsDialog {
    Q_OBJECT

public:
    /// errorReport: where the grid reports a store that fails (none: the
    /// error goes on to the caller).
    explicit TdgShowScenarios(TdmScenarios& scenarios, ErrorReport* errorReport = nullptr,
                              QWidget* parent = nullptr);
};

} // namespace fl
