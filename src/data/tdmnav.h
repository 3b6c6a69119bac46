#pragma once

#include "data/tdmcustomnav.h"

namespace fl {

/// The connection module of this program: TdmCustomNav as it is.
class TdmNav : public TdmCustomNav {
    Q_OBJECT

public:
    using TdmCustomNav::TdmCustomNav;
};

} // namespace fl
