#pragma once

#include "engine/calculationrows.h"

#include <QList>
#include <QtGlobal>

#include <vector>

namespace fl {

class CalculationReporter;
class Connection;
class DataSet;
class QueryView;
class TableAppender;

/// What a calculation run hands to its calculation: the connection with the
/// run's transaction open, the module's Areas table (walked in table order)
/// and its own zone query, where result rows go, and where progress goes.
struct CalculationContext {
    Connection& connection;
    DataSet& areas;
    QueryView& zones;
    TableAppender& scenarioResults;
    CalculationReporter& reporter;
};

/// One way of computing scenarios: the four steps a run calls for every
/// scenario, in this order, between beginRun() and endRun():
///
/// 1. BuildScenarioCropMixes(S) fills sCropMixes: the present-day crop mixes
///    with S's crop changes applied;
/// 2. BuildScenarioMethodMixes(S) fills sMethodMixes likewise;
/// 3. CalculateZoneDemands() fills ZoneResults from the two mixes;
/// 4. AggregateAreaResults(S) appends one ScenarioResults row per area; its
///    rows are stored when it returns.
///
/// Every step reports its progress through the context's reporter, with the
/// same messages and steps on every implementation, and raises an error for
/// a failing query or write. Two implementations give the same stored
/// results bit for bit: the default one (InMemoryCalculation), which loads
/// what a run needs once, and the literal query-per-row algorithm that the
/// tests keep beside it.
class ScenarioCalculation {
public:
    virtual ~ScenarioCalculation() = default;

    /// The start of a run, inside its transaction, before the first
    /// scenario. The context outlives the run.
    virtual void beginRun(const CalculationContext& context) = 0;
    /// The scenarios the run computes, in its order, told after beginRun()
    /// and before the first step: an implementation may compute them ahead
    /// (the steps then give what it computed, with the same reports in the
    /// same order). The steps must then come for these scenarios in this
    /// order.
    virtual void planScenarios(const QList<int>& scenarioIds) { Q_UNUSED(scenarioIds); }
    virtual void BuildScenarioCropMixes(int scenarioId) = 0;
    virtual void BuildScenarioMethodMixes(int scenarioId) = 0;
    virtual void CalculateZoneDemands() = 0;
    virtual void AggregateAreaResults(int scenarioId) = 0;
    /// The end of a run, whether it succeeded or not: releases what the run
    /// loaded and drops result rows not yet written.
    virtual void endRun() = 0;

    /// ScenarioResults rows stored since beginRun().
    virtual qint64 resultRowsWritten() const = 0;

    /// The in-memory tables as the last step left them, rows in table order.
    virtual std::vector<CropMixRow> sCropMixes() const = 0;
    virtual std::vector<MethodMixRow> sMethodMixes() const = 0;
    virtual std::vector<ZoneResultRow> ZoneResults() const = 0;
};

} // namespace fl
