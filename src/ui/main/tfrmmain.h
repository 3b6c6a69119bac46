#pragma once

#include <QWidget>

namespace fl {

/// The main window: the tabs that hold every page.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
};

} // namespace fl
