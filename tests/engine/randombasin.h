#pragma once

#include "demobasin/basin.h"

#include <QString>
#include <QtGlobal>

namespace fl::test {

/// A small basin of random values around every awkward case the calculation
/// meets, for checking its two paths against each other:
///
/// - zones with ZoneID 999 and above, with ScreenedArea 0 and below, in a
///   region 999, without an evaporation or a rainfall row;
/// - crops without an enterprise row, crops without crop factors in a
///   region, two crop-factor rows for one crop and region (the first counts);
/// - regions and enterprises without a gross margin, gross margins ending in
///   .5 (rounded to even);
/// - method shares 33.5 and 32.5 of one method in one region, shares ending
///   in .5;
/// - crop changes: two on one region and enterprise, one whose enterprise
///   the region does not grow (D = 0), one replacing 100 %, one in region
///   999; method changes that chain, one to a method that does not exist,
///   one from a method the region does not use (T = 0);
/// - a ZoneAreas row naming a missing zone, an area without a calculated
///   zone, a scenario that is not calculated (CalcResults false);
/// - and, through extraSql, empty values in climate, crop factor, mix and
///   gross margin columns.
struct RandomBasin {
    Basin basin;
    /// Statements in the program's dialect, run after the basin is written.
    QString extraSql;

    static RandomBasin make(quint64 seed);
};

} // namespace fl::test
