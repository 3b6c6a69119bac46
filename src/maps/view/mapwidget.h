#pragma once

#include <QWidget>

namespace fl {

/// The map widget: layers of shapes drawn over latitude/longitude axes.
class MapWidget : public QWidget {
    Q_OBJECT

public:
    explicit MapWidget(QWidget* parent = nullptr);
};

} // namespace fl
