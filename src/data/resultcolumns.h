#pragma once

// The four result values a run stores for each area, described once: their
// columns' names, titles, display format and place in a ScenarioResults row,
// for the schema, the calculation's writes, the results views and the
// messages that name them. The two queries that select the columns by name
// are the system's own texts and stay here as written. No other source file
// spells the columns' names (a test sees to it).

#include "core/moduletext.h"
#include "data/datatexts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

namespace fl {

/// A result value of one area.
enum class ResultValue { annual, unitDemand, grossMarginRk, grossMarginDm3 };

/// A result value's column.
struct ResultColumn {
    ResultValue value;
    QString name;            ///< in ScenarioResults, and a result type's FieldName
    const ModuleText* title; ///< the detailed table's title; null: shown by its name
    QString displayFormat;   ///< how the results show its numbers
    std::size_t position;    ///< in a ScenarioResults row (ScenarioID, AreaID, Jan … Dec, these)

    /// The translated title; empty for a column shown by its name.
    QString titleText() const { return title ? title->text() : QString(); }
};

/// The four, in the order of ScenarioResults' columns.
inline const std::array<ResultColumn, 4>& resultValueColumns() {
    static const QString noDecimals = QStringLiteral("# ### ##0");
    static const std::array<ResultColumn, 4> columns{{
        {ResultValue::annual, QStringLiteral("Annual"), nullptr, noDecimals, 14},
        {ResultValue::unitDemand, QStringLiteral("UnitDem_m3ha"), &datatexts::unitDemandTitle,
         noDecimals, 15},
        {ResultValue::grossMarginRk, QStringLiteral("GrossMargin_Rk"),
         &datatexts::grossMarginRkTitle, noDecimals, 16},
        {ResultValue::grossMarginDm3, QStringLiteral("GrossMargin_dm3"),
         &datatexts::grossMarginDm3Title, noDecimals, 17},
    }};
    return columns;
}

/// The column of one result value.
inline const ResultColumn& resultValueColumn(ResultValue value) {
    return resultValueColumns()[static_cast<std::size_t>(value)];
}

/// The columns' names in the order the summary's rows have them
/// (qryResults_AT) and the messages list them: Annual, then the unit demand,
/// the gross margin per 1000 m3 and the gross margin.
inline const QStringList& resultColumnNamesListed() {
    static const QStringList names{resultValueColumn(ResultValue::annual).name,
                                   resultValueColumn(ResultValue::unitDemand).name,
                                   resultValueColumn(ResultValue::grossMarginDm3).name,
                                   resultValueColumn(ResultValue::grossMarginRk).name};
    return names;
}

/// MEvaporation's and MPrecipitation's total after their twelve months: a
/// column of the climate tables that only shares its name with the annual
/// result value.
inline const QString climateAnnualColumn = QStringLiteral("Annual");

namespace sql {

/// Stored results of the shown scenarios in the shown areas of one area type (:AreaTypeID): the
/// summary chart's rows.
inline const QString qryResults_AT = QStringLiteral(R"sql(SELECT
  Scenarios.ScenarioID, Scenarios.ScenarioName AS Scenario, Areas.AreaID,
  Areas.AreaName, ScenarioResults.Annual, Scenarioresults.UnitDem_m3ha, 
  ScenarioResults.GrossMargin_dm3, ScenarioResults.GrossMargin_Rk
FROM
  Scenarios INNER JOIN (AreaTypes
  INNER JOIN (Areas INNER JOIN ScenarioResults
  ON Areas.AreaID = ScenarioResults.AreaID)
  ON AreaTypes.AreaTypeID = Areas.AreaTypeID)
  ON Scenarios.ScenarioID = ScenarioResults.ScenarioID
WHERE
  (((Scenarios.ShowResults)=True) AND ((Areas.ShowResults)=True)
  AND ((AreaTypes.AreaTypeID) = :AreaTypeID))
ORDER BY
  Scenarios.ScenarioID;)sql");

/// Monthly results of one scenario (:ScenarioID) in every area of one area type (:AreaTypeID).
inline const QString qryResultsDetail_S_AT = QStringLiteral(R"sql(SELECT 
  ScenarioResults.ScenarioID, AreaTypes.AreaTypeID, 
  Scenarios.ShowResults, Areas.AreaName, ScenarioResults.Jan, 
  ScenarioResults.Feb, ScenarioResults.Mar, ScenarioResults.Apr, 
  ScenarioResults.May, ScenarioResults.Jun, ScenarioResults.Jul, 
  ScenarioResults.Aug, ScenarioResults.Sep, ScenarioResults.Oct, 
  ScenarioResults.Nov, ScenarioResults.Dec, ScenarioResults.Annual, 
  ScenarioResults.UnitDem_m3ha, ScenarioResults.GrossMargin_Rk, 
  ScenarioResults.GrossMargin_dm3
FROM 
  Scenarios INNER JOIN (AreaTypes INNER JOIN (Areas 
  INNER JOIN ScenarioResults ON Areas.AreaID = ScenarioResults.AreaID) 
  ON AreaTypes.AreaTypeID = Areas.AreaTypeID) 
  ON Scenarios.ScenarioID = ScenarioResults.ScenarioID
WHERE 
  (((ScenarioResults.ScenarioID) = :ScenarioID) AND 
  ((AreaTypes.AreaTypeID) = :AreaTypeID));)sql");
} // namespace sql

} // namespace fl
