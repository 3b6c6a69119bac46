#pragma once

#include <QWidget>

namespace fl {

class ErrorReport;
class Messages;
class TdmIrrigation;
class TdmScenarios;

/// The alternative crop mix list page.
class TfrmCropMix : public QWidget {
    Q_OBJECT

public:
    TfrmCropMix(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                ErrorReport& errorReport, QWidget* parent = nullptr);
};

} // namespace fl
