#include "maps/page/tfrmmap.h"

namespace fl {

TfrmMap::TfrmMap(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
