#pragma once
// Progress that shows nothing, for the benchmarks that run the calculation
// module: the timed work is the calculation, not a progress window.
#include "core/progress.h"

#include <memory>

namespace fl::bench {

class QuietProgress : public Progress {
public:
    void updateProgress(const QString&, int, int) override {}
    void setAllowClose(bool) override {}
};

class QuietProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> createProgress() override {
        return std::make_unique<QuietProgress>();
    }
};

} // namespace fl::bench
