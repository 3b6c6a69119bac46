#pragma once

#include <QStringList>

namespace fl::test {

/// The columns of the results page's detailed query, in its order: the
/// header its CSV export writes.
inline const QStringList detailColumns = {"ScenarioID",
                                          "AreaTypeID",
                                          "ShowResults",
                                          "AreaName",
                                          "Jan",
                                          "Feb",
                                          "Mar",
                                          "Apr",
                                          "May",
                                          "Jun",
                                          "Jul",
                                          "Aug",
                                          "Sep",
                                          "Oct",
                                          "Nov",
                                          "Dec",
                                          "Annual",
                                          "UnitDem_m3ha",
                                          "GrossMargin_Rk",
                                          "GrossMargin_dm3"};

} // namespace fl::test
