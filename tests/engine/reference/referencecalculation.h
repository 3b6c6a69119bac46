#pragma once

#include "data/memtable.h"
#include "data/queryview.h"
#include "data/statement.h"
#include "engine/scenariocalculation.h"

#include <memory>

namespace fl {

class TdmIrrigation;

/// The calculation exactly as the program describes it: one parameterised
/// query per row, the in-memory tables sCropMixes, sMethodMixes and
/// ZoneResults as MemTables restricted, walked and edited in place, and one
/// ScenarioResults row stored at a time. Slow and plain; the default
/// calculation (InMemoryCalculation) must give the same stored results bit
/// for bit. A scenario's change rows are read through the reference-data
/// module's qrySCropC_SID and qrySMethodC_SID; result rows are stored one
/// INSERT at a time (the run's bulk appender is left unused).
class ReferenceCalculation : public ScenarioCalculation {
public:
    explicit ReferenceCalculation(TdmIrrigation& irrigation);
    ~ReferenceCalculation() override;

    void beginRun(const CalculationContext& context) override;
    void BuildScenarioCropMixes(int scenarioId) override;
    void BuildScenarioMethodMixes(int scenarioId) override;
    void CalculateZoneDemands() override;
    void AggregateAreaResults(int scenarioId) override;
    void endRun() override;

    qint64 resultRowsWritten() const override { return m_rowsWritten; }

    std::vector<CropMixRow> sCropMixes() const override;
    std::vector<MethodMixRow> sMethodMixes() const override;
    std::vector<ZoneResultRow> ZoneResults() const override;

private:
    const CalculationContext& context() const;
    void report(const QString& message, int step, int stepCount);

    TdmIrrigation& m_irrigation;
    const CalculationContext* m_context = nullptr;

    std::unique_ptr<MemTable> m_sCropMixes;
    std::unique_ptr<MemTable> m_sMethodMixes;
    std::unique_ptr<MemTable> m_zoneResults;

    std::unique_ptr<QueryView> m_qryCropMixes;
    std::unique_ptr<QueryView> m_qryCropEcon_A_E;
    std::unique_ptr<QueryView> m_qryC2R_A_E;
    std::unique_ptr<QueryView> m_qryRCM_S_A_E;
    std::unique_ptr<QueryView> m_qryGM_C_A;
    std::unique_ptr<QueryView> m_qryMethodMixes;
    std::unique_ptr<QueryView> m_qryMEvap_Z;
    std::unique_ptr<QueryView> m_qryMPrecip_Z;
    std::unique_ptr<QueryView> m_qryCropInfo_C_A;
    std::unique_ptr<QueryView> m_qryAreaZones_A;
    /// One ScenarioResults row appended and stored at a time.
    std::unique_ptr<Statement> m_appendResult;
    qint64 m_rowsWritten = 0;
};

} // namespace fl
