#pragma once

#include "core/scriptedmessages.h"
#include "data/tdmirrigation.h"
#include "engine/calculationrows.h"
#include "engine/tdmscenarios.h"
#include "support/recordingprogress.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace fl {

// Rows printed exactly (for failure messages).
std::ostream& operator<<(std::ostream& out, const AreaResultRow& row);
std::ostream& operator<<(std::ostream& out, const ZoneResultRow& row);
std::ostream& operator<<(std::ostream& out, const CropMixRow& row);
std::ostream& operator<<(std::ostream& out, const MethodMixRow& row);

} // namespace fl

namespace fl::test {

/// Which calculation a module runs: the literal query-per-row reference or
/// the default in-memory one.
enum class CalculationPath { Reference, Default };

std::ostream& operator<<(std::ostream& out, CalculationPath path);

/// The calculation module on one connection, with scripted messages and a
/// recording progress window; for the reference path also the
/// reference-data module it reads the change rows through.
class CalculationRig {
public:
    CalculationRig(Connection& connection, CalculationPath path);
    ~CalculationRig();

    TdmScenarios& scenarios() { return *m_scenarios; }
    ScriptedMessages& messages() { return m_messages; }
    RecordingProgressFactory& progress() { return m_progress; }
    ScenarioCalculation& calculation() { return m_scenarios->calculation(); }

    /// CalculateScenarios, confirmed with OK.
    void calculate();

private:
    ScriptedMessages m_messages;
    RecordingProgressFactory m_progress;
    std::unique_ptr<TdmIrrigation> m_irrigation;
    std::unique_ptr<TdmScenarios> m_scenarios;
};

/// Every ScenarioResults row, in stored order.
std::vector<AreaResultRow> storedResults(Connection& connection);

/// Whether two rows hold the same bits in every value (so 0 and -0 differ,
/// and a NaN equals the same NaN).
bool sameBits(const AreaResultRow& a, const AreaResultRow& b);
bool sameBits(const ZoneResultRow& a, const ZoneResultRow& b);
bool sameBits(const CropMixRow& a, const CropMixRow& b);
bool sameBits(const MethodMixRow& a, const MethodMixRow& b);

/// Marks every scenario with CalcResults out of date again and drops all
/// stored results, so that a second run recalculates the same scenarios.
void forgetResults(Connection& connection);

/// Every row of every table of the schema as text, in stored order: equal
/// exactly when the database holds the same values.
QString databaseText(Connection& connection);

/// Runs a statement as the backend writes it (a trigger, a function), past
/// the program's dialect.
void executeRaw(Connection& connection, const QString& backendSql);

/// A gtest result: the two lists are equal bit for bit, or the first row
/// that is not, with both rows printed exactly.
template <typename Row>
::testing::AssertionResult sameRows(const std::vector<Row>& expected,
                                    const std::vector<Row>& actual) {
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (!sameBits(expected[i], actual[i]))
            return ::testing::AssertionFailure() << "row " << i << " differs:\n  expected "
                                                 << expected[i] << "\n  actual   " << actual[i];
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << expected.size() << " rows expected, " << actual.size() << " found";
    return ::testing::AssertionSuccess() << expected.size() << " rows";
}

} // namespace fl::test
