#pragma once

#include <QWidget>

namespace fl {

class ErrorReport;
class Messages;
class TdmIrrigation;
class TdmScenarios;

/// The results page: summary and detailed results.
class TfrmResults : public QWidget {
    Q_OBJECT

public:
    TfrmResults(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                ErrorReport& errorReport, QWidget* parent = nullptr);

    /// Brings the page up to date with the stored results.
    void RefreshResultsPage();
};

} // namespace fl
