#include "maps/page/tfrmmap.h"

namespace fl {

TfrmMap::TfrmMap(TdmIrrigation&, Messages&, ErrorReport&, QWidget* parent)
    : QWidget(parent) {}

void TfrmMap::pageBroughtForward() {}

} // namespace fl
