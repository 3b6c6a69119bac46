#pragma once

#include "data/tableappender.h"
#include "engine/calculationrows.h"

#include <QList>
#include <QVariant>

#include <array>
#include <vector>

namespace fl {

/// The columns of ScenarioResults, in the table's order: ScenarioID, AreaID,
/// Jan … Dec and the four result values (resultValueColumns()).
const QList<TableAppender::Column>& scenarioResultColumns();

/// A result row's values in the order of scenarioResultColumns(); values is
/// reused from row to row.
void scenarioResultValues(const AreaResultRow& row, std::vector<QVariant>& values);

/// The columns of ScenarioResults.
inline constexpr std::size_t scenarioResultWidth = 18;

/// A result row's values in the order of scenarioResultColumns(), as numbers
/// for TableAppender::appendNumbers.
std::array<BulkNumber, scenarioResultWidth> scenarioResultNumbers(const AreaResultRow& row);

} // namespace fl
