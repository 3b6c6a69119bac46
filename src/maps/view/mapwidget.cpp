#include "maps/view/mapwidget.h"

namespace fl {

MapWidget::MapWidget(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
