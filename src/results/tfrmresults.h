#pragma once

#include <QWidget>

namespace fl {

/// The results page: summary and detailed results.
class TfrmResults : public QWidget {
    Q_OBJECT

public:
    explicit TfrmResults(QWidget* parent = nullptr);
};

} // namespace fl
