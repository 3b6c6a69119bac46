#include "engine/scenarioresultstable.h"

#include "data/schema.h"

namespace fl {

const QList<TableAppender::Column>& scenarioResultColumns() {
    static const QList<TableAppender::Column> columns = [] {
        QList<TableAppender::Column> list{{QStringLiteral("ScenarioID"), FieldType::Integer},
                                          {QStringLiteral("AreaID"), FieldType::Integer}};
        for (const QString& month : monthNames())
            list.append({month, FieldType::Float});
        for (const char* name : {"Annual", "UnitDem_m3ha", "GrossMargin_Rk", "GrossMargin_dm3"})
            list.append({QLatin1String(name), FieldType::Float});
        return list;
    }();
    return columns;
}

void scenarioResultValues(const AreaResultRow& row, std::vector<QVariant>& values) {
    values.clear();
    values.reserve(18);
    values.emplace_back(row.scenarioId);
    values.emplace_back(row.areaId);
    for (double month : row.months)
        values.emplace_back(month);
    values.emplace_back(row.annual);
    values.emplace_back(row.unitDemM3Ha);
    values.emplace_back(row.grossMarginRk);
    values.emplace_back(row.grossMarginDm3);
}

std::array<BulkNumber, scenarioResultWidth> scenarioResultNumbers(const AreaResultRow& row) {
    std::array<BulkNumber, scenarioResultWidth> numbers;
    numbers[0].integer = row.scenarioId;
    numbers[1].integer = row.areaId;
    for (std::size_t i = 0; i < 12; ++i)
        numbers[2 + i].real = row.months[i];
    numbers[14].real = row.annual;
    numbers[15].real = row.unitDemM3Ha;
    numbers[16].real = row.grossMarginRk;
    numbers[17].real = row.grossMarginDm3;
    return numbers;
}

} // namespace fl
