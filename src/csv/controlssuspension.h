#pragma once

#include "data/dataset.h"

#include <utility>

namespace fl {

/// Suspends the display of a data set's bound controls for its lifetime:
/// disableControls() now, enableControls() at resume() or at the latest when
/// it goes, also when an error passes.
class ControlsSuspension {
public:
    explicit ControlsSuspension(DataSet& dataSet)
        : m_dataSet(&dataSet) {
        dataSet.disableControls();
    }
    ~ControlsSuspension() { resume(); }
    ControlsSuspension(const ControlsSuspension&) = delete;
    ControlsSuspension& operator=(const ControlsSuspension&) = delete;

    void resume() {
        if (DataSet* dataSet = std::exchange(m_dataSet, nullptr))
            dataSet->enableControls();
    }

private:
    DataSet* m_dataSet;
};

} // namespace fl
