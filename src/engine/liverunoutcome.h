#pragma once

#include <QString>

namespace fl {

/// How a live recalculation (one after a stored change) ended.
struct LiveRunOutcome {
    enum class State {
        Calculated,  ///< the out-of-date scenarios were calculated and stored
        NothingToDo, ///< no scenario was out of date
        LockBusy,    ///< another run held the database: nothing changed
        Failed,      ///< the run failed and was rolled back: nothing of it stored
    };
    State state = State::NothingToDo;
    int scenarios = 0;  ///< scenarios the run calculated (Calculated only)
    QString error;      ///< the engine's or the calculation's text (LockBusy, Failed)
    double seconds = 0; ///< from the request to the lists read again
};

} // namespace fl
