#pragma once

#include <QWidget>

namespace fl {

/// The scenario list page: the scenario tree and the current scenario's details.
class TfrmScenarios : public QWidget {
    Q_OBJECT

public:
    explicit TfrmScenarios(QWidget* parent = nullptr);
};

} // namespace fl
