#pragma once

#include "results/showresultsdialog.h"

namespace fl {

class ErrorReport;
class TdmScenarios;

/// "Select Areas": ticks the stored show flag of every area of the area type
/// qryAreas_T was opened for. "Select All" and "Select None" set every listed
/// area's flag and leave the grid on the row where the user was.
class TdgShowAreas : public TShowResultsDialog {
    Q_OBJECT

public:
    /// errorReport: where the grid reports a store that fails (none: the
    /// error goes on to the caller).
    explicit TdgShowAreas(TdmScenarios& scenarios, ErrorReport* errorReport = nullptr,
                          QWidget* parent = nullptr);

    void bnAllClick();
    void bnNoneClick();

    QPushButton* bnAll() const { return m_bnAll; }
    QPushButton* bnNone() const { return m_bnNone; }

private:
    void setEveryFlag(bool show);

    QPushButton* m_bnAll;
    QPushButton* m_bnNone;
};

} // namespace fl
