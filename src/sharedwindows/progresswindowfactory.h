#pragma once

#include "core/progress.h"

namespace fl {

/// Makes the progress window of a run: one TfrmProgress per run, shown
/// (application-modal, not executed) before it is handed over. Releasing the
/// returned object removes the window.
class ProgressWindowFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> createProgress() override;
};

} // namespace fl
