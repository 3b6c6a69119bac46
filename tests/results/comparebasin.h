#pragma once

#include "resultsbasin.h"
#include "support/scenariochanges.h"

// What the compare tests add to the results basin (resultsbasin.h): the
// lookup rows and change rows of scenariochanges.h for Base (1) and its
// child Twin (3), and an area Dry whose Base value is 0.
//
// Annual by region, Twin (3) against Base (1):
//   Dry         4  |  0           difference 4, no percent (a zero base)
//   Hidden      -  |  99          empty
//   North_East  100 | 10.25       89.75, 875.6 %
//   South       200 | 1234567.44  -1234367.44, -99.98 %
//   West        -  |  30          empty
inline QString compareBasinSql() {
    return fl::test::scenarioChangesSql(3) +
           QStringLiteral("INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) "
                          "VALUES (7, 2, 'Dry', True);\n");
}

inline QString compareBasinResultsSql() {
    return resultRow(1, 7, 0) + resultRow(3, 7, 4);
}
