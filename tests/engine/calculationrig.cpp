/*
 * Builds a scenario calculation for tests on one of two paths, runs it, and reads back what it
 * stored so that two runs can be compared bit for bit. A rig wires the calculation to a
 * connection; storedResults then loads the result rows in key order, sameBits compares rows and
 * the stream operators print them with their exact bits. databaseText turns the tables of the
 * schema into text for comparing whole database states, and forgetResults clears the stored
 * results so that a calculation can start afresh on the same data.
 */
#include "calculationrig.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/storedvalue.h"

#include "reference/referencecalculation.h"
#include <QSqlError>
#include <QSqlQuery>

#include <bit>
#include <cstring>
#include <iomanip>

namespace {

using fl::AreaResultRow;

// Compares bit patterns, which is stricter than ==: 0.0 and -0.0 differ, while a NaN equals
// another NaN with the same bits.
bool same(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

template <std::size_t N>
bool same(const std::array<double, N>& a, const std::array<double, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

/// A double exactly: shortest round-trip digits and its bits.
struct Exact {
    double value;
};

// Seventeen significant digits are enough to tell any two doubles apart: 0.1 prints as
// 0.10000000000000001 [0x3fb999999999999a]. The base is set back to decimal for the integers that
// follow, but the precision of 17 stays set on the stream.
std::ostream& operator<<(std::ostream& out, Exact x) {
    return out << std::setprecision(17) << x.value << " [0x" << std::hex
               << std::bit_cast<quint64>(x.value) << std::dec << "]";
}

// Writes a space before each month, so the caller's label needs none at its end.
template <std::size_t N>
std::ostream& printMonths(std::ostream& out, const std::array<double, N>& months) {
    for (double m : months)
        out << ' ' << Exact{m};
    return out;
}

} // namespace

namespace fl::test {

std::ostream& operator<<(std::ostream& out, CalculationPath path) {
    return out << (path == CalculationPath::Reference ? "Reference" : "Default");
}

CalculationRig::CalculationRig(Connection& connection, CalculationPath path) {
    // Stays null on the default path, and TdmScenarios is then given no calculation from here.
    std::unique_ptr<ScenarioCalculation> calculation;
    if (path == CalculationPath::Reference) {
        // Has to exist before the reference calculation, which is constructed on it.
        m_irrigation = std::make_unique<TdmIrrigation>(connection, m_messages);
        calculation = std::make_unique<ReferenceCalculation>(*m_irrigation);
    }
    m_scenarios =
        std::make_unique<TdmScenarios>(connection, m_messages, m_progress, std::move(calculation));
}

CalculationRig::~CalculationRig() = default;

void CalculationRig::calculate() {
    // The answer to the recalculation question must be queued first, because CalculateScenarios
    // asks it while it runs.
    m_messages.queueAnswer(Answer::Ok);
    m_scenarios->CalculateScenarios();
}

// Reads the columns by position, so the order of the list below and the indexes in the loop must
// change together: 0 and 1 are the keys, 2 to 13 the months, 14 to 17 the totals. A value that
// cannot be converted, such as a null, reads as 0. The fixed row order lets two result lists be
// compared index by index.
std::vector<AreaResultRow> storedResults(Connection& connection) {
    QStringList columns{QStringLiteral("ScenarioID"), QStringLiteral("AreaID")};
    columns += monthNames();
    columns += QStringList{"Annual", "UnitDem_m3ha", "GrossMargin_Rk", "GrossMargin_dm3"};
    const TableDef* table = Schema::furrowline().table(QStringLiteral("ScenarioResults"));
    Statement select(connection,
                     QStringLiteral("SELECT %1 FROM ScenarioResults ORDER BY %2")
                         .arg(columns.join(QStringLiteral(", ")),
                              Schema::furrowline().storedOrderKey(*table, connection.backend())));
    const RowSet rows = select.open();
    std::vector<AreaResultRow> results;
    for (int r = 0; r < rows.recordCount(); ++r) {
        AreaResultRow row;
        row.scenarioId = rows.value(r, 0).toInt();
        row.areaId = rows.value(r, 1).toInt();
        for (int i = 0; i < 12; ++i)
            row.months[std::size_t(i)] = rows.value(r, 2 + i).toDouble();
        row.annual = rows.value(r, 14).toDouble();
        row.unitDemM3Ha = rows.value(r, 15).toDouble();
        row.grossMarginRk = rows.value(r, 16).toDouble();
        row.grossMarginDm3 = rows.value(r, 17).toDouble();
        results.push_back(row);
    }
    return results;
}

bool sameBits(const AreaResultRow& a, const AreaResultRow& b) {
    return a.scenarioId == b.scenarioId && a.areaId == b.areaId && same(a.months, b.months) &&
           same(a.annual, b.annual) && same(a.unitDemM3Ha, b.unitDemM3Ha) &&
           same(a.grossMarginRk, b.grossMarginRk) && same(a.grossMarginDm3, b.grossMarginDm3);
}

bool sameBits(const ZoneResultRow& a, const ZoneResultRow& b) {
    return a.zoneId == b.zoneId && same(a.months, b.months) && same(a.annual, b.annual) &&
           same(a.areaHa, b.areaHa) && same(a.grossMarginRk, b.grossMarginRk) &&
           same(a.grossMarginDm3, b.grossMarginDm3);
}

// Only the percentage is compared by its bits; the ids and the gross margin use ==.
bool sameBits(const CropMixRow& a, const CropMixRow& b) {
    return a.agroEconId == b.agroEconId && a.cropId == b.cropId &&
           same(a.cropPercentage, b.cropPercentage) && a.enterpriseId == b.enterpriseId &&
           a.grossMarginHa == b.grossMarginHa;
}

bool sameBits(const MethodMixRow& a, const MethodMixRow& b) {
    return a.agroEconId == b.agroEconId && a.methodId == b.methodId &&
           same(a.methodPercentage, b.methodPercentage) && a.efficiency == b.efficiency;
}

// Gives one line per stored row, in the form table|column=value|column=value, with the tables in
// schema order and the rows in key order, so equal contents give equal text. A table without rows
// adds no line.
QString databaseText(Connection& connection) {
    // SELECT *: a test may have dropped a column.
    QStringList lines;
    for (const TableDef& table : Schema::furrowline().tables()) {
        const RowSet rows =
            Statement(connection, QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                      .arg(table.name, Schema::furrowline().storedOrderKey(
                                                           table, connection.backend())))
                .open();
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList fields{table.name};
            // Names come from the result set rather than the schema, so the text follows the
            // columns the table really has.
            for (int c = 0; c < rows.columns().size(); ++c) {
                const QVariant& value = rows.value(r, c);
                fields << rows.columns().at(c).name + QLatin1Char('=') +
                              (value.isValid() ? storedvalue::text(value)
                                               : QStringLiteral("<null>"));
            }
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs the text directly on the Qt database instead of through Connection::execute, so it must be
// written in the backend's own SQL. A failure throws DbError with the driver's message.
void executeRaw(Connection& connection, const QString& backendSql) {
    QSqlQuery query(connection.database());
    if (!query.exec(backendSql))
        throw DbError(query.lastError().text());
}

// Clears the rows and the flag together, so no scenario is left marked as calculated without its
// results.
void forgetResults(Connection& connection) {
    connection.execute(QStringLiteral("DELETE FROM ScenarioResults"));
    connection.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False"));
}

} // namespace fl::test

namespace fl {

// The row printers stand in namespace fl, beside the row types, so that argument-dependent lookup
// finds them when Google Test prints a failed comparison.
std::ostream& operator<<(std::ostream& out, const AreaResultRow& row) {
    out << "scenario " << row.scenarioId << " area " << row.areaId << " months";
    printMonths(out, row.months);
    return out << " annual " << Exact{row.annual} << " unit " << Exact{row.unitDemM3Ha} << " Rk "
               << Exact{row.grossMarginRk} << " dm3 " << Exact{row.grossMarginDm3};
}

std::ostream& operator<<(std::ostream& out, const ZoneResultRow& row) {
    out << "zone " << row.zoneId << " months";
    printMonths(out, row.months);
    return out << " annual " << Exact{row.annual} << " ha " << Exact{row.areaHa} << " Rk "
               << Exact{row.grossMarginRk} << " dm3 " << Exact{row.grossMarginDm3};
}

std::ostream& operator<<(std::ostream& out, const CropMixRow& row) {
    return out << "region " << row.agroEconId << " crop " << row.cropId << " % "
               << Exact{row.cropPercentage} << " enterprise " << row.enterpriseId << " GM "
               << row.grossMarginHa;
}

std::ostream& operator<<(std::ostream& out, const MethodMixRow& row) {
    return out << "region " << row.agroEconId << " method " << row.methodId << " % "
               << Exact{row.methodPercentage} << " efficiency " << row.efficiency;
}

} // namespace fl
