#pragma once

namespace fl {

/// How many rows a synthetic basin has. Every count is of rows in the
/// database, the special cases included.
struct BasinSize {
    int zones = 50;  ///< Zones rows
    int regions = 9; ///< AgroEconGroups rows
    int crops = 30;  ///< CropTypes rows (three enterprises)
    int methods = 5; ///< IrrigationMethods rows
    int areas = 63;  ///< Areas rows of all three area types
    int scenarios = 6;
    int cropChangesPerScenario = 5;   ///< own ScenarioCropChanges rows of every scenario
    int methodChangesPerScenario = 5; ///< own ScenarioMethodChanges rows of every scenario
    /// Adds the edge cases of the demo basin: a zone with ZoneID 999 (never
    /// calculated), a zone with ScreenedArea 0, and a region with AgroEconID
    /// 999 that some zones use.
    bool specialCases = true;

    /// The calculation benchmark's medium basin.
    static BasinSize medium() { return {500, 20, 40, 6, 300, 50, 5, 5, true}; }
    /// The calculation benchmark's large basin.
    static BasinSize large() { return {5000, 100, 80, 8, 2000, 200, 5, 5, true}; }
};

} // namespace fl
