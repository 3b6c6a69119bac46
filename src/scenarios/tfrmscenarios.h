#pragma once

#include <QWidget>

namespace fl {

class ErrorReport;
class Messages;
class TdmIrrigation;
class TdmScenarios;

/// The scenario list page: the scenario tree and the current scenario's details.
class TfrmScenarios : public QWidget {
    Q_OBJECT

public:
    TfrmScenarios(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                  ErrorReport& errorReport, QWidget* parent = nullptr);
};

} // namespace fl
