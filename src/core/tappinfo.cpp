#include "core/tappinfo.h"

namespace fl {

TAppInfo AppInfo;

} // namespace fl
