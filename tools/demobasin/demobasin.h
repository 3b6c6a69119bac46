#pragma once

#include "demobasin/basin.h"

namespace fl {

/// The demo basin, built once per process (BasinGenerator::demo()).
const Basin& demoBasin();

} // namespace fl
