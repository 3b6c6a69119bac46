/*
 * Passes the parent on to QWidget and adds nothing else.
 */
#include "ui/main/tfrmmain.h"

namespace fl {

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent) {}

} // namespace fl
