#pragma once

// A small basin with stored results whose answers the results tests state.
//
// Area type 2 "Regions": North_East, South, West shown; Hidden not shown.
// Area type 1 "Zones": Z1. Area type 3 "Empty": Lonely, without results.
// Scenarios (all with ShowResults but 5):
//   1 Base   current results: North_East 10.25, South 1234567.44, West 30, Hidden 99, Z1 1
//   2 Twin   current: North_East 1, South 2, West 3
//   3 Twin   current: North_East 100, South 200 (no West)
//   4 Stale  CalcResults false, changed after its calculation: North_East 7, South 8
//   5 Quiet  current, ShowResults false: North_East 5
//   6 Never  CalcResults false, never calculated
// Annual is the value listed; UnitDem_m3ha is ten times it, GrossMargin_Rk a
// hundred times, GrossMargin_dm3 the value plus 0.5.
inline const char* resultsBasinSql = R"sql(
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (3, 'Empty');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (1, 'Annual demand [million m3]', 'Annual');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (2, 'Unit demand [m3/ha]', 'UnitDem_m3ha');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (3, 'Gross margin [R1000]', 'GrossMargin_Rk');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (4, 'Gross margin [R/1000m3]', 'GrossMargin_dm3');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (5, 'January demand', 'Jan');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (1, 2, 'North_East', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (2, 2, 'South', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (3, 2, 'West', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (4, 2, 'Hidden', False);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (5, 1, 'Z1', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (6, 3, 'Lonely', True);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged, LastCalculated)
  VALUES (1, 0, 'Base', True, True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged, LastCalculated)
  VALUES (2, 1, 'Twin', True, True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged, LastCalculated)
  VALUES (3, 1, 'Twin', True, True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged, LastCalculated)
  VALUES (4, 1, 'Stale', True, True, False, '2024-03-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged, LastCalculated)
  VALUES (5, 1, 'Quiet', False, True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastChanged)
  VALUES (6, 1, 'Never', True, False, False, '2024-01-01 00:00:00.000');
)sql";

/// One result row: Annual a, the other values derived from it, Jan a / 12.
inline QString resultRow(int scenario, int area, double annual) {
    return QStringLiteral("INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Feb, Mar, Apr, "
                          "May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual, UnitDem_m3ha, "
                          "GrossMargin_Rk, GrossMargin_dm3) VALUES (%1, %2, %3, 0, 0, 0, 0, 0, 0, "
                          "0, 0, 0, 0, 0, %4, %5, %6, %7);")
        .arg(scenario)
        .arg(area)
        .arg(annual / 4, 0, 'g', 17)
        .arg(annual, 0, 'g', 17)
        .arg(annual * 10, 0, 'g', 17)
        .arg(annual * 100, 0, 'g', 17)
        .arg(annual + 0.5, 0, 'g', 17);
}

inline QString resultsBasinResultsSql() {
    return resultRow(1, 1, 10.25) + resultRow(1, 2, 1234567.44) + resultRow(1, 3, 30) +
           resultRow(1, 4, 99) + resultRow(1, 5, 1) + resultRow(2, 1, 1) + resultRow(2, 2, 2) +
           resultRow(2, 3, 3) + resultRow(3, 1, 100) + resultRow(3, 2, 200) + resultRow(4, 1, 7) +
           resultRow(4, 2, 8) + resultRow(5, 1, 5);
}
