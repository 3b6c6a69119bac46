/*
 * Lays out area result rows for ScenarioResults as a column list, as QVariants and as bulk
 * numbers. All three put the two keys first, then the months, then the values of
 * resultValueColumns(), and must keep the same order.
 */
#include "engine/scenarioresultstable.h"

#include "data/resultcolumns.h"
#include "data/schema.h"

namespace fl {

const QList<TableAppender::Column>& scenarioResultColumns() {
    static const QList<TableAppender::Column> columns = [] {
        QList<TableAppender::Column> list{{QStringLiteral("ScenarioID"), FieldType::Integer},
                                          {QStringLiteral("AreaID"), FieldType::Integer}};
        for (const QString& month : monthNames())
            list.append({month, FieldType::Float});
        for (const ResultColumn& value : resultValueColumns())
            list.append({value.name, FieldType::Float});
        return list;
    }();
    return columns;
}

void scenarioResultValues(const AreaResultRow& row, std::vector<QVariant>& values) {
    // Clearing keeps the capacity, so a vector reused from row to row is allocated once at most.
    values.clear();
    values.reserve(18);
    values.emplace_back(row.scenarioId);
    values.emplace_back(row.areaId);
    for (double month : row.months)
        values.emplace_back(month);
    for (const ResultColumn& value : resultValueColumns())
        values.emplace_back(valueOf(row, value.value));
}

std::array<BulkNumber, scenarioResultWidth> scenarioResultNumbers(const AreaResultRow& row) {
    std::array<BulkNumber, scenarioResultWidth> numbers;
    numbers[0].integer = row.scenarioId;
    numbers[1].integer = row.areaId;
    for (std::size_t i = 0; i < 12; ++i)
        numbers[2 + i].real = row.months[i];
    // The position is an index into the whole row, not into the result values: two keys and twelve
    // months take 0 to 13.
    for (const ResultColumn& value : resultValueColumns())
        numbers[value.position].real = valueOf(row, value.value);
    return numbers;
}

} // namespace fl
