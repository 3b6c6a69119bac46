/*
 * Calculates one scenario's irrigation demand and gross margin literally, step by step, running
 * small queries for single rows where it needs them. Crop and method mixes are copied from the
 * present-day tables into memory tables and altered by the scenario's changes; each zone then
 * combines them with its climate, and the zones of an area are summed into one ScenarioResults
 * row. The steps share these memory tables, so between beginRun and endRun both mixes must be
 * built before the zone demands, and the demands before the area results. The order of the
 * floating-point operations matters, because results are compared bit for bit.
 */
#include "reference/referencecalculation.h"

#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "data/tableappender.h"
#include "data/tdmirrigation.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"

#include <array>

namespace fl {

namespace {

// The same names address query columns and memory table columns, and several also serve as query
// parameters, so a spelling has to match the SQL texts as well as the tables created below.
const QString AgroEconID = QStringLiteral("AgroEconID");
const QString CropID = QStringLiteral("CropID");
const QString CropPercentage = QStringLiteral("CropPercentage");
const QString EnterpriseID = QStringLiteral("EnterpriseID");
const QString GrossMargin_ha = QStringLiteral("GrossMargin_ha");
const QString MethodID = QStringLiteral("MethodID");
const QString MethodPercentage = QStringLiteral("MethodPercentage");
const QString Efficiency = QStringLiteral("Efficiency");
const QString ScenarioID = QStringLiteral("ScenarioID");
const QString ZoneID = QStringLiteral("ZoneID");

/// Opening a parameterised query: close it, set its parameters, open it.
void reopen(QueryView& query, std::initializer_list<std::pair<QString, QVariant>> parameters) {
    // Closing first makes the query run again with the new values. Each lookup in the loops below
    // goes through here, and each has its own query object, so the cursor of the outer loop stays
    // where it is.
    query.close();
    for (const auto& [name, value] : parameters)
        query.setParameter(name, value);
    query.open();
}

// Fields are numbered in the order given here. The functions at the end of the file read by these
// positions, so a field inserted in the middle shifts their indexes.
std::unique_ptr<MemTable> memTable(std::initializer_list<std::pair<QString, FieldType>> fields) {
    auto table = std::make_unique<MemTable>();
    for (const auto& [name, type] : fields)
        table->addField(name, type);
    table->createDataSet();
    return table;
}

} // namespace

ReferenceCalculation::ReferenceCalculation(TdmIrrigation& irrigation)
    : m_irrigation(irrigation) {
    // Margins are whole numbers in this table, so fractions have to be rounded before they are
    // stored.
    m_sCropMixes = memTable({{AgroEconID, FieldType::Int64},
                             {CropID, FieldType::Int64},
                             {CropPercentage, FieldType::Float},
                             {EnterpriseID, FieldType::Int64},
                             {GrossMargin_ha, FieldType::Int64}});
    m_sMethodMixes = memTable({{AgroEconID, FieldType::Integer},
                               {MethodID, FieldType::Integer},
                               {MethodPercentage, FieldType::Float},
                               {Efficiency, FieldType::SmallInt}});
    {
        // Resulting positions: 0 is the zone, 1 to 12 the months, 13 Annual, 14 AreaHa, 15
        // GrossMargin_Rk and 16 GrossMargin_dm3.
        auto zoneResults = std::make_unique<MemTable>();
        zoneResults->addField(ZoneID, FieldType::Integer);
        for (const QString& month : monthNames())
            zoneResults->addField(month, FieldType::Float);
        for (const char* name : {"Annual", "AreaHa", "GrossMargin_Rk", "GrossMargin_dm3"})
            zoneResults->addField(QLatin1String(name), FieldType::Float);
        zoneResults->createDataSet();
        m_zoneResults = std::move(zoneResults);
    }

    Connection& con = irrigation.connection();
    m_qryCropMixes = std::make_unique<QueryView>(con, sql::qryCropMixes);
    m_qryCropEcon_A_E = std::make_unique<QueryView>(con, sql::qryCropEcon_A_E);
    m_qryC2R_A_E = std::make_unique<QueryView>(con, sql::qryC2R_A_E);
    m_qryRCM_S_A_E = std::make_unique<QueryView>(con, sql::qryRCM_S_A_E);
    m_qryGM_C_A = std::make_unique<QueryView>(con, sql::qryGM_C_A);
    m_qryMethodMixes = std::make_unique<QueryView>(con, sql::qryMethodMixes);
    m_qryMEvap_Z = std::make_unique<QueryView>(con, sql::qryMEvap_Z);
    m_qryMPrecip_Z = std::make_unique<QueryView>(con, sql::qryMPrecip_Z);
    m_qryCropInfo_C_A = std::make_unique<QueryView>(con, sql::qryCropInfo_C_A);
    m_qryAreaZones_A = std::make_unique<QueryView>(con, sql::qryAreaZones_A);

    QStringList columns{QStringLiteral("ScenarioID"), QStringLiteral("AreaID")};
    columns += monthNames();
    columns += QStringList{"Annual", "UnitDem_m3ha", "GrossMargin_Rk", "GrossMargin_dm3"};
    // The column list is used twice, the second time joined with colons, so each parameter bears
    // its column's name: (ScenarioID, AreaID, ...) VALUES (:ScenarioID, :AreaID, ...). A new
    // column needs a matching bind in AggregateAreaResults.
    m_appendResult = std::make_unique<Statement>(
        con, QStringLiteral("INSERT INTO ScenarioResults (%1) VALUES (:%2)")
                 .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))));
}

ReferenceCalculation::~ReferenceCalculation() = default;

// Keeps only a pointer, so the context must live until endRun. The row count restarts here and not
// in endRun, and so outlasts the run.
void ReferenceCalculation::beginRun(const CalculationContext& context) {
    m_context = &context;
    m_rowsWritten = 0;
}

// Guards the steps: each calls this before it touches a table, so a step outside a run throws and
// leaves the tables as they were.
const CalculationContext& ReferenceCalculation::context() const {
    if (!m_context)
        throw Error(QStringLiteral("No calculation run is in progress."));
    return *m_context;
}

void ReferenceCalculation::report(const QString& message, int step, int stepCount) {
    context().reporter.report(message, step, stepCount);
}

// Also clears filters that a step left on when an exception ended it. Works without a run in
// progress, and the memory tables keep their rows, so the row lists below can still be read
// afterwards.
void ReferenceCalculation::endRun() {
    m_sCropMixes->setFiltered(false);
    m_sMethodMixes->setFiltered(false);
    if (m_context)
        m_context->scenarioResults.discard();
    m_context = nullptr;
}

void ReferenceCalculation::BuildScenarioCropMixes(int S) {
    context();
    MemTable& sCropMixes = *m_sCropMixes;
    QueryView& qryCropMixes = *m_qryCropMixes;
    QueryView& qryCropEcon_A_E = *m_qryCropEcon_A_E;

    // 1. Empty sCropMixes.
    sCropMixes.setFiltered(false);
    // Emptying comes after the filter is off, so that no rows of the previous scenario are left
    // behind.
    sCropMixes.emptyTable();

    // 2. The present-day rows, each with the gross margin of its enterprise.
    qryCropMixes.close();
    qryCropMixes.open();
    for (qryCropMixes.first(); !qryCropMixes.eof(); qryCropMixes.next()) {
        const int r = qryCropMixes.field(AgroEconID).asInteger();
        const int e = qryCropMixes.field(EnterpriseID).asInteger();
        reopen(qryCropEcon_A_E, {{AgroEconID, r}, {EnterpriseID, e}});
        // A margin of 0 stands for an enterprise without a row; its crops still take part in the
        // water demand.
        qint64 GM = 0;
        if (!qryCropEcon_A_E.isEmpty()) {
            qryCropEcon_A_E.first();
            // Half to even, as in 6000.5 to 6000 and 6001.5 to 6002. An ordinary rounding would
            // change G for margins ending in .5.
            GM = qint64(roundHalfEven(qryCropEcon_A_E.field(GrossMargin_ha).asFloat()));
        }
        sCropMixes.append();
        sCropMixes.setValue(AgroEconID, qryCropMixes.field(AgroEconID).asInt64());
        sCropMixes.setValue(CropID, qryCropMixes.field(CropID).asInt64());
        sCropMixes.setValue(CropPercentage, qryCropMixes.field(CropPercentage).asFloat());
        sCropMixes.setValue(EnterpriseID, qryCropMixes.field(EnterpriseID).asInt64());
        sCropMixes.setValue(GrossMargin_ha, GM);
        sCropMixes.post();
    }

    // 3. Each crop change of S, in stored order.
    QueryView& changes = m_irrigation.qrySCropC_SID();
    // The order of the changes counts: a later one also scales rows that an earlier one appended
    // for the same region and enterprise.
    reopen(changes, {{ScenarioID, S}});
    for (changes.first(); !changes.eof(); changes.next()) {
        const int r = changes.field(AgroEconID).asInteger();
        const int e = changes.field(QStringLiteral("ReplaceEnterprise")).asInteger();
        const int p = changes.field(QStringLiteral("ReplacePercentage")).asInteger();

        // 3.1 D from the present-day database rows.
        QueryView& qryC2R_A_E = *m_qryC2R_A_E;
        reopen(qryC2R_A_E, {{AgroEconID, r}, {EnterpriseID, e}});
        // D is read from the database and not from sCropMixes, so two changes of the same region
        // and enterprise both start from the same D. With nothing to replace, or a sum that is not
        // a number, the change has no effect at all.
        double D = 0;
        for (qryC2R_A_E.first(); !qryC2R_A_E.eof(); qryC2R_A_E.next())
            D = D + qryC2R_A_E.field(CropPercentage).asFloat();

        // 3.2
        if (!(D > 0))
            continue;

        // 3.3 Scale the rows of r and e.
        sCropMixes.setFilterConditions({{AgroEconID, r}, {EnterpriseID, e}});
        // Only the percentage is edited under this filter, not the two filtered fields, so rows do
        // not drop out while the loop walks over them.
        sCropMixes.setFiltered(true);
        const int m = sCropMixes.recordCount();
        int i = 0;
        for (sCropMixes.first(); !sCropMixes.eof(); sCropMixes.next()) {
            const double percentage = sCropMixes.field(CropPercentage).asFloat();
            sCropMixes.edit();
            // With p = 20 a share of 10 becomes 80 * 10 / 100 = 8.
            sCropMixes.setValue(CropPercentage, (100 - p) * percentage / 100);
            sCropMixes.post();
            ++i;
            report(calculationtexts::applyingCropChanges, i, m);
        }
        // The filter has to go before the appends below, whose rows may belong to another
        // enterprise.
        sCropMixes.setFiltered(false);

        // 3.4 Add the crops of the mixes.
        QueryView& qryRCM_S_A_E = *m_qryRCM_S_A_E;
        QueryView& qryGM_C_A = *m_qryGM_C_A;
        reopen(qryRCM_S_A_E, {{ScenarioID, S}, {AgroEconID, r}, {EnterpriseID, e}});
        for (qryRCM_S_A_E.first(); !qryRCM_S_A_E.eof(); qryRCM_S_A_E.next()) {
            const int c = qryRCM_S_A_E.field(CropID).asInteger();
            const double q = qryRCM_S_A_E.field(CropPercentage).asFloat();
            reopen(qryGM_C_A, {{CropID, c}, {AgroEconID, r}});
            // If the query finds nothing, the crop is still added, with enterprise 0 and margin 0.
            // Changes of a real enterprise then do not match it, but its area still needs water.
            qint64 enterprise = 0;
            qint64 GM = 0;
            if (!qryGM_C_A.isEmpty()) {
                qryGM_C_A.first();
                enterprise = qryGM_C_A.field(QStringLiteral("CropEnterpriseID")).asInt64();
                GM = qint64(roundHalfEven(qryGM_C_A.field(GrossMargin_ha).asFloat()));
            }
            sCropMixes.append();
            sCropMixes.setValue(AgroEconID, qint64(r));
            sCropMixes.setValue(CropID, qryRCM_S_A_E.field(CropID).asInt64());
            // The freed share is split by the mix: D = 25, p = 20 and q = 60 give 25 * (20 * 0.6 /
            // 100) = 3, and a second crop with q = 40 gets 2, together 20 % of 25. Existing rows
            // of the same crop are not merged, since the demand sums over rows.
            sCropMixes.setValue(CropPercentage, D * (p * (q / 100) / 100));
            sCropMixes.setValue(EnterpriseID, enterprise);
            sCropMixes.setValue(GrossMargin_ha, GM);
            sCropMixes.post();
        }
    }

    // 4.
    sCropMixes.setFiltered(false);
}

void ReferenceCalculation::BuildScenarioMethodMixes(int S) {
    context();
    MemTable& sMethodMixes = *m_sMethodMixes;
    QueryView& qryMethodMixes = *m_qryMethodMixes;

    // 1., 2.
    sMethodMixes.setFiltered(false);
    sMethodMixes.emptyTable();
    qryMethodMixes.close();
    qryMethodMixes.open();
    for (qryMethodMixes.first(); !qryMethodMixes.eof(); qryMethodMixes.next()) {
        sMethodMixes.append();
        sMethodMixes.setValue(AgroEconID, qryMethodMixes.field(AgroEconID).asInteger());
        sMethodMixes.setValue(MethodID, qryMethodMixes.field(MethodID).asInteger());
        sMethodMixes.setValue(MethodPercentage, qryMethodMixes.field(MethodPercentage).asFloat());
        sMethodMixes.setValue(Efficiency, qryMethodMixes.field(Efficiency).asInteger());
        sMethodMixes.post();
    }

    // 3. The method changes of S whose new method exists.
    QueryView& changes = m_irrigation.qrySMethodC_SID();
    reopen(changes, {{ScenarioID, S}});
    // Counts skipped changes too, and k goes up before the skip, so the reported progress reaches
    // n.
    const int n = changes.recordCount();
    int k = 0;
    for (changes.first(); !changes.eof(); changes.next()) {
        ++k;
        const int r = changes.field(AgroEconID).asInteger();
        const int o = changes.field(QStringLiteral("OldMethodID")).asInteger();
        const int p = changes.field(QStringLiteral("ReplacePercentage")).asInteger();
        const int w = changes.field(QStringLiteral("NewMethodID")).asInteger();
        const int f = changes.field(QStringLiteral("NewEfficiency")).asInteger();

        // 3.1
        report(calculationtexts::applyingMethodChanges, k, n);

        // 3.2
        sMethodMixes.setFilterConditions({{AgroEconID, r}, {MethodID, o}});
        sMethodMixes.setFiltered(true);
        // T comes from the working table, so changes chain. With method 1 at 40 and method 2 at
        // 20, moving half of 1 to 2 adds a row of 20, and the next change of method 2 finds T =
        // 40. Each share is rounded before adding: 33.5 and 32.5 give 34 + 32 = 66.
        double T = 0;
        for (sMethodMixes.first(); !sMethodMixes.eof(); sMethodMixes.next())
            T = T + roundHalfEven(sMethodMixes.field(MethodPercentage).asFloat());

        // 3.3
        if (!(T > 0)) {
            sMethodMixes.setFiltered(false);
            // An old method the region does not use leaves the mix unchanged: no row of share 0 is
            // appended for the new method.
            continue;
        }

        // 3.4
        for (sMethodMixes.first(); !sMethodMixes.eof(); sMethodMixes.next()) {
            const double percentage = sMethodMixes.field(MethodPercentage).asFloat();
            sMethodMixes.edit();
            // The old rows shrink from their unrounded shares while the new row is taken from the
            // rounded T, so the region's total can shift slightly. At p = 25, 33.5 becomes 25.125.
            sMethodMixes.setValue(MethodPercentage, (1 - p / 100.0) * percentage);
            sMethodMixes.post();
        }
        sMethodMixes.setFiltered(false);
        sMethodMixes.append();
        sMethodMixes.setValue(AgroEconID, r);
        sMethodMixes.setValue(MethodID, w);
        sMethodMixes.setValue(MethodPercentage, p / 100.0 * T);
        // The new row carries the efficiency that came with the change, even if the region already
        // has a row for this method; both rows then count in eta.
        sMethodMixes.setValue(Efficiency, f);
        sMethodMixes.post();
    }

    // 4.
    sMethodMixes.setFiltered(false);
}

void ReferenceCalculation::CalculateZoneDemands() {
    const CalculationContext& run = context();
    MemTable& sCropMixes = *m_sCropMixes;
    MemTable& sMethodMixes = *m_sMethodMixes;
    MemTable& ZoneResults = *m_zoneResults;
    QueryView& qryZones = run.zones;
    QueryView& qryMEvap_Z = *m_qryMEvap_Z;
    QueryView& qryMPrecip_Z = *m_qryMPrecip_Z;
    QueryView& qryCropInfo_C_A = *m_qryCropInfo_C_A;
    const QStringList& months = monthNames();

    // 1.
    qryZones.close();
    qryZones.open();
    // Rows of the scenario calculated before must go, or AggregateAreaResults would find them by
    // their zone.
    ZoneResults.emptyTable();
    const int N = qryZones.recordCount();

    // 2.
    int k = 0;
    for (qryZones.first(); !qryZones.eof(); qryZones.next()) {
        ++k;
        // 2.1
        report(calculationtexts::calculatingDemands, k, N);

        // 2.2
        const double ScreenedArea = qryZones.field(QStringLiteral("ScreenedArea")).asFloat();
        // A skipped zone gets no row in ZoneResults, so it later adds neither hectares nor demand
        // to an area.
        if (!(ScreenedArea > 0))
            continue;

        // 2.3 The zone's evaporation and rainfall rows.
        const int zone = qryZones.field(ZoneID).asInteger();
        // Both arrays start at zero and stay so when the zone has no climate row, so the zone is
        // still calculated. Where there are several rows, the first one counts.
        std::array<double, 12> E{};
        std::array<double, 12> P{};
        reopen(qryMEvap_Z, {{ZoneID, zone}});
        if (!qryMEvap_Z.isEmpty()) {
            qryMEvap_Z.first();
            for (int i = 0; i < 12; ++i)
                E[std::size_t(i)] = qryMEvap_Z.field(months.at(i)).asFloat();
        }
        reopen(qryMPrecip_Z, {{ZoneID, zone}});
        if (!qryMPrecip_Z.isEmpty()) {
            qryMPrecip_Z.first();
            for (int i = 0; i < 12; ++i)
                P[std::size_t(i)] = qryMPrecip_Z.field(months.at(i)).asFloat();
        }

        // 2.4
        const int r = qryZones.field(AgroEconID).asInteger();
        // Both filters stay on for the whole zone and are set anew for the next one, so the loops
        // below see only this region's rows.
        sCropMixes.setFilterConditions({{AgroEconID, r}});
        sCropMixes.setFiltered(true);
        sMethodMixes.setFilterConditions({{AgroEconID, r}});
        sMethodMixes.setFiltered(true);

        // 2.5 The region's irrigation efficiency, percent.
        double eta = 0;
        // Shares of 60 and 40 with efficiencies 75 and 90 give 45 + 36 = 81. The sum is not
        // divided by the total share, so a region whose methods cover less than 100 % gets a lower
        // eta.
        for (sMethodMixes.first(); !sMethodMixes.eof(); sMethodMixes.next())
            eta = eta + roundHalfEven(sMethodMixes.field(MethodPercentage).asFloat()) / 100 *
                            sMethodMixes.field(Efficiency).asInteger();

        // 2.6
        std::array<double, 12> W{};
        // Sums margin per hectare times hectares, in thousands: a margin of 12000 on 600 ha adds
        // 7200.
        double G = 0;

        // 2.7
        for (sCropMixes.first(); !sCropMixes.eof(); sCropMixes.next()) {
            // 2.7.1
            std::array<double, 12> K{};
            // Crop factors are looked up for each crop and zone. Where there is no row, K stays 0
            // and the crop's term is only the negative rain part, which lowers the demand of the
            // region's other crops.
            reopen(qryCropInfo_C_A,
                   {{CropID, sCropMixes.field(CropID).asInteger()}, {AgroEconID, r}});
            if (!qryCropInfo_C_A.isEmpty()) {
                qryCropInfo_C_A.first();
                for (int i = 0; i < 12; ++i)
                    K[std::size_t(i)] = qryCropInfo_C_A.field(months.at(i)).asFloat();
            }
            // 2.7.2
            const double A = sCropMixes.field(CropPercentage).asFloat() * ScreenedArea / 100;
            // 2.7.3
            for (std::size_t i = 0; i < 12; ++i) {
                double Pe;
                // Effective rainfall. 100 gives 100 * (125 - 20) / 125 = 84 and 300 gives 30 + 125
                // = 155; at 250 both branches give 150, so the curve has no jump.
                if (P[i] > 250)
                    Pe = 0.1 * P[i] + 125;
                else
                    Pe = P[i] * (125 - 0.2 * P[i]) / 125;
                // Millimetres over hectares become million cubic metres: E = 200, K = 0.9 and Pe =
                // 84 leave 96 mm, which on 600 ha is 0.096 * 600 * 10000 / 1000000 = 0.576. The
                // term may be negative, and is cut to 0 only after all crops are added, so surplus
                // rain on one crop offsets another's need in the same month.
                W[i] = W[i] + (E[i] * K[i] - Pe) / 1000 * A * 10000 / 1000000;
            }
            // 2.7.4
            G = G + sCropMixes.field(GrossMargin_ha).asInt64() * A / 1000;
        }

        // 2.8
        for (std::size_t i = 0; i < 12; ++i)
            if (!(W[i] > 0))
                W[i] = 0;
        // 2.9
        if (eta > 0)
            for (std::size_t i = 0; i < 12; ++i)
                W[i] = W[i] / (eta / 100);
        // 2.10
        double Annual = 0;
        // The months are summed after the cut to 0 and the division by the efficiency, so a wet
        // month does not offset a dry one. With eta 0 the division is left out and the net demand
        // stands.
        for (std::size_t i = 0; i < 12; ++i)
            Annual = Annual + W[i];
        // 2.11
        ZoneResults.append();
        ZoneResults.setValue(ZoneID, zone);
        for (int i = 0; i < 12; ++i)
            ZoneResults.setValue(months.at(i), W[std::size_t(i)]);
        ZoneResults.setValue(QStringLiteral("Annual"), Annual);
        ZoneResults.setValue(QStringLiteral("AreaHa"), ScreenedArea);
        ZoneResults.setValue(QStringLiteral("GrossMargin_Rk"), G);
        // The ratio is 0 when no water is needed, which avoids dividing by zero.
        ZoneResults.setValue(QStringLiteral("GrossMargin_dm3"), Annual > 0 ? G / Annual : 0.0);
        ZoneResults.post();
    }

    // 3.
    sCropMixes.setFiltered(false);
    // The filters must be off when the step ends, otherwise the row lists would show the last
    // zone's region only.
    sMethodMixes.setFiltered(false);
}

void ReferenceCalculation::AggregateAreaResults(int S) {
    const CalculationContext& run = context();
    DataSet& Areas = run.areas;
    MemTable& ZoneResults = *m_zoneResults;
    QueryView& qryAreaZones_A = *m_qryAreaZones_A;
    const QStringList& months = monthNames();
    Statement& ScenarioResults = *m_appendResult;

    // 1.
    const int N = Areas.recordCount();
    int k = 0;
    for (Areas.first(); !Areas.eof(); Areas.next()) {
        ++k;
        // 1.1
        report(calculationtexts::aggregatingAreas, k, N);
        // 1.2
        std::array<double, 12> M{};
        // H counts only zones that have a result, so the unit demand refers to calculated hectares
        // and not to the whole area.
        double H = 0;
        double G = 0;
        // 1.3
        const int area = Areas.field(QStringLiteral("AreaID")).asInteger();
        reopen(qryAreaZones_A, {{QStringLiteral("AreaID"), area}});
        for (qryAreaZones_A.first(); !qryAreaZones_A.eof(); qryAreaZones_A.next()) {
            // Zones that were skipped, or that do not exist, have no row here; the loop goes on
            // with the next one.
            if (!ZoneResults.locate(ZoneID, {qryAreaZones_A.field(ZoneID).asInteger()}))
                continue;
            H = H + ZoneResults.field(QStringLiteral("AreaHa")).asFloat();
            G = G + ZoneResults.field(QStringLiteral("GrossMargin_Rk")).asFloat();
            for (int i = 0; i < 12; ++i)
                M[std::size_t(i)] = M[std::size_t(i)] + ZoneResults.field(months.at(i)).asFloat();
        }
        // 1.4
        double Annual = 0;
        for (std::size_t i = 0; i < 12; ++i)
            Annual = Annual + M[i];
        // 1.5 Append the row and store it.
        ScenarioResults.bind(ScenarioID, S);
        // An area without a calculated zone still gets its row, with zeros throughout. Rows
        // already stored for this scenario are not removed here.
        ScenarioResults.bind(QStringLiteral("AreaID"), area);
        for (int i = 0; i < 12; ++i)
            ScenarioResults.bind(months.at(i), M[std::size_t(i)]);
        ScenarioResults.bind(QStringLiteral("Annual"), Annual);
        // Ratios are formed from the area's totals, not averaged over its zones: 12 million cubic
        // metres on 3000 ha give 12 * 1000000 / 3000 = 4000 per hectare.
        ScenarioResults.bind(QStringLiteral("UnitDem_m3ha"), H > 0 ? Annual * 1000000 / H : 0.0);
        ScenarioResults.bind(QStringLiteral("GrossMargin_Rk"), G);
        ScenarioResults.bind(QStringLiteral("GrossMargin_dm3"), Annual > 0 ? G / Annual : 0.0);
        ScenarioResults.execute();
        ++m_rowsWritten;
    }
}

// Copies the rows in table order, duplicates included, because a comparison row by row depends on
// the order in which the build steps appended them.
std::vector<CropMixRow> ReferenceCalculation::sCropMixes() const {
    std::vector<CropMixRow> rows;
    const MemTable& table = *m_sCropMixes;
    for (int r = 0; r < table.recordCount(); ++r)
        rows.push_back({table.valueAt(r, 0).toLongLong(), table.valueAt(r, 1).toLongLong(),
                        table.valueAt(r, 2).toDouble(), table.valueAt(r, 3).toLongLong(),
                        table.valueAt(r, 4).toLongLong()});
    return rows;
}

std::vector<MethodMixRow> ReferenceCalculation::sMethodMixes() const {
    std::vector<MethodMixRow> rows;
    const MemTable& table = *m_sMethodMixes;
    for (int r = 0; r < table.recordCount(); ++r)
        rows.push_back({qint32(table.valueAt(r, 0).toInt()), qint32(table.valueAt(r, 1).toInt()),
                        table.valueAt(r, 2).toDouble(), qint16(table.valueAt(r, 3).toInt())});
    return rows;
}

std::vector<ZoneResultRow> ReferenceCalculation::ZoneResults() const {
    std::vector<ZoneResultRow> rows;
    const MemTable& table = *m_zoneResults;
    for (int r = 0; r < table.recordCount(); ++r) {
        ZoneResultRow row;
        row.zoneId = table.valueAt(r, 0).toInt();
        for (int i = 0; i < 12; ++i)
            row.months[std::size_t(i)] = table.valueAt(r, 1 + i).toDouble();
        row.annual = table.valueAt(r, 13).toDouble();
        row.areaHa = table.valueAt(r, 14).toDouble();
        row.grossMarginRk = table.valueAt(r, 15).toDouble();
        row.grossMarginDm3 = table.valueAt(r, 16).toDouble();
        rows.push_back(row);
    }
    return rows;
}

} // namespace fl
