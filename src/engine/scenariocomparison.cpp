/*
 * Compares two scenarios by their stored input changes and by one stored result value per area.
 * For inputs, the change rows of both are paired by region, replaced and replacement id,
 * classified, given their lookup texts and sorted. For results, both scenarios' values are read
 * into hashes by area and joined to the ordered area list, with difference() doing the arithmetic.
 * The resulting rows can then be put into a MemTable. Missing values travel as empty optionals
 * throughout, so that they stay distinct from a real 0.
 */
#include "engine/scenariocomparison.h"
#include "engine/calculationtexts.h"

#include "core/error.h"
#include "data/memtable.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace fl {

namespace {

using Lookup = QHash<int, QString>;

// Expects the id in the first column and the text in the second. Should an id occur twice, the
// later row wins.
Lookup lookup(Connection& connection, const QString& sql) {
    Statement query(connection, sql);
    RowSet rows = query.open();
    Lookup texts;
    for (rows.first(); !rows.eof(); rows.next())
        texts.insert(rows.field(0).toInt(), rows.field(1).toString());
    return texts;
}

QString textOf(const Lookup& texts, int id) {
    const auto found = texts.constFind(id);
    return found != texts.constEnd() ? *found : QStringLiteral("#%1").arg(id);
}

/// One stored change row: its match key and its percentage.
struct ChangeRow {
    int region = 0;
    int replaced = 0;
    int replacement = 0;
    // Empty where the stored percentage is null, which is not the same as 0.
    std::optional<int> percent;
    // Rows are matched on ids rather than texts, so two lookup rows with the same description stay
    // apart.
    auto key() const { return std::make_tuple(region, replaced, replacement); }
};

// The four columns must come in the order region, replaced, replacement, percentage; both queries
// in inputs() select them that way, which lets one reader serve crop and method changes. The query
// has no ORDER BY, so rows keep the order the database returns.
QList<ChangeRow> changeRows(Connection& connection, const QString& sql, int scenario) {
    Statement query(connection, sql);
    query.bind(QStringLiteral("ScenarioID"), scenario);
    RowSet rows = query.open();
    QList<ChangeRow> changes;
    for (rows.first(); !rows.eof(); rows.next()) {
        ChangeRow row;
        row.region = rows.field(0).toInt();
        row.replaced = rows.field(1).toInt();
        row.replacement = rows.field(2).toInt();
        if (!rows.field(3).isNull())
            row.percent = rows.field(3).toInt();
        changes.append(row);
    }
    return changes;
}

std::optional<double> valueOf(const FieldValue& field) {
    return field.isNull() ? std::nullopt : std::optional<double>(field.toDouble());
}

} // namespace

QString InputDifference::kindText() const {
    return kind == Kind::CropMix ? calculationtexts::cropMixKind.text()
                                 : calculationtexts::methodKind.text();
}

// Changed leaves the switch to build its text from both percentages. An empty percentage shows as
// blank text, so it can't be mistaken for 0.
QString InputDifference::statusText() const {
    switch (status) {
    case ChangeStatus::Added:
        return calculationtexts::added;
    case ChangeStatus::Removed:
        return calculationtexts::removed;
    case ChangeStatus::Same:
        return calculationtexts::same;
    case ChangeStatus::Changed:
        break;
    }
    const auto text = [](const std::optional<int>& p) {
        return p ? QString::number(*p) : QString();
    };
    return calculationtexts::changed(text(basePercent), text(percent));
}

ScenarioComparison::ScenarioComparison(Connection& connection)
    : m_connection(connection) {}

// Gives 0 both for a scenario without a parent and for an id that has no row.
int ScenarioComparison::parentOf(int scenario) {
    Statement query(
        m_connection,
        QStringLiteral("SELECT ParentID FROM Scenarios WHERE ScenarioID = :ScenarioID"));
    query.bind(QStringLiteral("ScenarioID"), scenario);
    RowSet rows = query.open();
    rows.first();
    return rows.eof() || rows.field(0).isNull() ? 0 : rows.field(0).toInt();
}

QList<InputDifference> ScenarioComparison::inputs(int scenario, int base) {
    const Lookup regions =
        lookup(m_connection, QStringLiteral("SELECT AgroEconID, Description FROM AgroEconGroups"));
    const Lookup enterprises = lookup(
        m_connection, QStringLiteral("SELECT EnterpriseID, Description FROM CropEnterprises"));
    const Lookup mixes =
        lookup(m_connection, QStringLiteral("SELECT MixID, Description FROM AltCropMixes"));
    const Lookup methods =
        lookup(m_connection, QStringLiteral("SELECT MethodID, MethodName FROM IrrigationMethods"));
    const QString cropSql = QStringLiteral(
        "SELECT AgroEconID, ReplaceEnterprise, MixID, ReplacePercentage FROM ScenarioCropChanges "
        "WHERE ScenarioID = :ScenarioID");
    const QString methodSql =
        QStringLiteral("SELECT AgroEconID, OldMethodID, NewMethodID, ReplacePercentage FROM "
                       "ScenarioMethodChanges WHERE ScenarioID = :ScenarioID");

    QList<InputDifference> all;
    // One pass per kind, each sorted on its own before being added to the result, which keeps the
    // crop mixes ahead of the methods.
    for (const auto kind : {InputDifference::Kind::CropMix, InputDifference::Kind::Method}) {
        const bool crops = kind == InputDifference::Kind::CropMix;
        const QString& sql = crops ? cropSql : methodSql;
        const Lookup& replacedTexts = crops ? enterprises : methods;
        const Lookup& replacementTexts = crops ? mixes : methods;
        // Rows of one key pair up in stored order; the rest are added or removed.
        QMap<std::tuple<int, int, int>, QList<ChangeRow>> baseRows;
        for (const ChangeRow& row : changeRows(m_connection, sql, base))
            baseRows[row.key()].append(row);
        QList<InputDifference> ofKind;
        // Fills in what both scenarios share; the percentages and the status are left to the
        // caller, since they depend on which side the row came from.
        const auto describe = [&](const ChangeRow& row) {
            InputDifference d;
            d.kind = kind;
            d.region = textOf(regions, row.region);
            d.replaced = textOf(replacedTexts, row.replaced);
            d.replacement = textOf(replacementTexts, row.replacement);
            return d;
        };
        for (const ChangeRow& row : changeRows(m_connection, sql, scenario)) {
            InputDifference d = describe(row);
            d.percent = row.percent;
            auto found = baseRows.find(row.key());
            // A key whose base rows have all been paired stays in the map with an empty list, so
            // both cases mean that nothing is left to pair with.
            if (found == baseRows.end() || found->isEmpty()) {
                d.status = ChangeStatus::Added;
            } else {
                // Taking the row out keeps it from being paired twice. If the base holds 20 and 30
                // under one key and the compared scenario only 30, that 30 pairs with the 20 as
                // changed and the base's 30 is left over as removed.
                d.basePercent = found->takeFirst().percent;
                // Two empty percentages compare equal and count as the same; an empty one against
                // 0 counts as changed.
                d.status = d.basePercent == d.percent ? ChangeStatus::Same : ChangeStatus::Changed;
            }
            ofKind.append(d);
        }
        for (const QList<ChangeRow>& left : std::as_const(baseRows))
            for (const ChangeRow& row : left) {
                InputDifference d = describe(row);
                d.basePercent = row.percent;
                d.status = ChangeStatus::Removed;
                ofKind.append(d);
            }
        // Stable, so that rows with equal texts keep their order: those of the compared scenario
        // first, then the removed ones.
        std::stable_sort(ofKind.begin(), ofKind.end(),
                         [](const InputDifference& a, const InputDifference& b) {
                             return std::tie(a.region, a.replaced, a.replacement) <
                                    std::tie(b.region, b.replaced, b.replacement);
                         });
        all += ofKind;
    }
    return all;
}

AreaDifference ScenarioComparison::difference(const QString& areaName, std::optional<double> value,
                                              std::optional<double> baseValue) {
    AreaDifference d;
    d.areaName = areaName;
    d.value = value;
    d.baseValue = baseValue;
    if (value && baseValue) {
        // Two finite values of opposite sign can still overflow to an infinite difference, which
        // gets no percentage either. Dividing by the base's magnitude keeps the sign of the
        // change: 30 against -20 is 50, or 250 %, not -250 %.
        d.difference = *value - *baseValue;
        // A zero base has no percentage: empty rather than infinite.
        if (*baseValue != 0.0 && std::isfinite(*d.difference))
            d.percent = *d.difference / std::abs(*baseValue) * 100.0;
    }
    return d;
}

QList<AreaDifference> ScenarioComparison::results(int scenario, int base,
                                                  const QString& resultColumn, int areaTypeId) {
    // Must come before the query text is built: a column name can't be bound as a parameter, so it
    // is inserted into the SQL directly.
    const QString column = sql::checkedResultColumn(resultColumn);

    Statement areas(m_connection,
                    QStringLiteral("SELECT AreaID, AreaName FROM Areas WHERE AreaTypeID = "
                                   ":AreaTypeID ORDER BY AreaName, AreaID"));
    areas.bind(QStringLiteral("AreaTypeID"), areaTypeId);
    RowSet areaRows = areas.open();

    // Only a checked column name goes into the text.
    Statement values(m_connection,
                     QStringLiteral("SELECT ScenarioResults.AreaID, ScenarioResults.%1 FROM "
                                    "ScenarioResults INNER JOIN Areas ON Areas.AreaID = "
                                    "ScenarioResults.AreaID WHERE Areas.AreaTypeID = :AreaTypeID "
                                    "AND ScenarioResults.ScenarioID = :ScenarioID")
                         .arg(column));
    // Runs the one prepared statement for either scenario. The rows are copied into a hash, so
    // nothing depends on the first row set when the statement is bound and opened again.
    const auto read = [&](int id) {
        values.bind(QStringLiteral("AreaTypeID"), areaTypeId);
        values.bind(QStringLiteral("ScenarioID"), id);
        RowSet rows = values.open();
        QHash<int, std::optional<double>> byArea;
        for (rows.first(); !rows.eof(); rows.next())
            byArea.insert(rows.field(0).toInt(), valueOf(rows.field(1)));
        return byArea;
    };
    // An area without a result row is absent from the hash, and value() then yields an empty
    // optional, the same as for a stored null.
    const auto ofScenario = read(scenario);
    const auto ofBase = read(base);

    QList<AreaDifference> differences;
    for (areaRows.first(); !areaRows.eof(); areaRows.next()) {
        const int area = areaRows.field(0).toInt();
        differences.append(
            difference(areaRows.field(1).toString(), ofScenario.value(area), ofBase.value(area)));
    }
    return differences;
}

void ScenarioComparison::fillResultsTable(MemTable& table, const QList<AreaDifference>& rows) {
    // The columns are defined once; a table that is already open is reused and must have these
    // same columns.
    if (!table.isActive()) {
        table.addField(QStringLiteral("Area"), FieldType::Text, 255);
        for (const char* name : {"ScenarioA", "ScenarioB", "Difference", "DifferencePercent"})
            table.addField(QLatin1String(name), FieldType::Float);
        table.createDataSet();
    }
    // Read-only has to be lifted before the table is emptied and refilled, because an earlier call
    // leaves it set.
    table.setReadOnly(false);
    table.disableControls();
    table.emptyTable();
    // An empty optional is written as an invalid QVariant, not as 0.
    const auto put = [&table](const char* name, const std::optional<double>& value) {
        table.setValue(QLatin1String(name), value ? QVariant(*value) : QVariant());
    };
    for (const AreaDifference& row : rows) {
        table.append();
        table.setValue(QStringLiteral("Area"), row.areaName);
        put("ScenarioA", row.value);
        put("ScenarioB", row.baseValue);
        put("Difference", row.difference);
        put("DifferencePercent", row.percent);
        table.post();
    }
    // Done after the last post, so that the rows just filled in don't remain in the log as
    // changes.
    table.clearChangeLog();
    table.first();
    table.enableControls();
    table.setReadOnly(true);
}

} // namespace fl
