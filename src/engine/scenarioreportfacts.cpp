/*
 * Collects the facts about scenarios, areas and result types that a report needs, by reading the
 * database. Scenario rows and the set of current ones are loaded on the first call of scenario()
 * and kept, so later calls don't see changes made to the tables since. The other lookups query
 * afresh each time.
 */
#include "engine/scenarioreportfacts.h"

#include "core/error.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "engine/calculationtexts.h"

#include <QHash>

namespace fl {

ScenarioReportFacts::ScenarioReportFacts(Connection& connection)
    : m_connection(connection) {}

void ScenarioReportFacts::readScenarios() {
    // Loaded once per object; following a lineage then needs no query per ancestor.
    if (m_scenariosRead)
        return;
    Statement query(m_connection,
                    QStringLiteral("SELECT ScenarioID, ScenarioName, Description, ParentID, "
                                   "LastChanged, LastCalculated FROM Scenarios"));
    RowSet rows = query.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        ScenarioRow row;
        row.name = rows.field(1).toString();
        row.description = rows.field(2).toString();
        // A null parent becomes 0, the value that ends the lineage walk in scenario().
        row.parentId = rows.field(3).isNull() ? 0 : rows.field(3).toInt();
        row.lastChanged = rows.field(4).toDateTime();
        row.lastCalculated = rows.field(5).toDateTime();
        m_scenarios.insert(rows.field(0).toInt(), row);
    }
    // Current as the results page takes it: listed by its query of the
    // scenarios with current results.
    Statement current(m_connection, sql::qrySHasResults);
    RowSet currentRows = current.open();
    for (currentRows.first(); !currentRows.eof(); currentRows.next())
        m_current.insert(currentRows.field(0).toInt());
    // Set only after both queries have succeeded. If one throws, the next call reads again, and
    // rows already inserted are simply replaced.
    m_scenariosRead = true;
}

ScenarioFacts ScenarioReportFacts::scenario(int id) {
    readScenarios();
    const QHash<int, ScenarioRow>& all = m_scenarios;
    const auto found = all.constFind(id);
    if (found == all.constEnd())
        throw Error(calculationtexts::noSuchScenario(id));
    ScenarioFacts facts;
    facts.id = id;
    facts.name = found->name;
    facts.description = found->description;
    facts.parentId = found->parentId;
    facts.lastChanged = found->lastChanged;
    facts.lastCalculated = found->lastCalculated;
    // Taken from the query's list, not worked out from the two dates above.
    facts.current = m_current.contains(id);
    // The lineage up to a base; a broken or circular chain ends where it breaks.
    QSet<int> seen{id};
    facts.lineage.prepend(found->name);
    // Prepending puts the base first: with 7 under 3 and 3 under 1, the names come out as those of
    // 1, 3, 7. If 3 has no row, the result is "#3" and then 7. If 3 points back to 7, the walk
    // stops with 3, 7, as 7 has been seen.
    for (int parent = found->parentId; parent != 0 && !seen.contains(parent);) {
        seen.insert(parent);
        const auto up = all.constFind(parent);
        if (up == all.constEnd()) {
            facts.lineage.prepend(QStringLiteral("#%1").arg(parent));
            break;
        }
        facts.lineage.prepend(up->name);
        parent = up->parentId;
    }
    return facts;
}

QList<int> ScenarioReportFacts::shownScenarios() {
    Statement query(m_connection, QStringLiteral("SELECT ScenarioID FROM Scenarios WHERE "
                                                 "ShowResults = True ORDER BY ScenarioID"));
    RowSet rows = query.open();
    QList<int> ids;
    for (rows.first(); !rows.eof(); rows.next())
        ids.append(rows.field(0).toInt());
    return ids;
}

QList<ScenarioListing> ScenarioReportFacts::scenarios() {
    Statement query(m_connection, QStringLiteral("SELECT ScenarioID, ScenarioName, ShowResults "
                                                 "FROM Scenarios ORDER BY ScenarioID"));
    RowSet rows = query.open();
    QList<ScenarioListing> listed;
    // A null ShowResults counts as not shown.
    for (rows.first(); !rows.eof(); rows.next())
        listed.append({rows.field(0).toInt(), rows.field(1).toString(),
                       !rows.field(2).isNull() && rows.field(2).toBool()});
    return listed;
}

// Names form a set, so areas of this type that share a name appear once, and the order is not
// defined.
QSet<QString> ScenarioReportFacts::shownAreaNames(int areaTypeId) {
    Statement query(m_connection, QStringLiteral("SELECT AreaName FROM Areas WHERE AreaTypeID = "
                                                 ":AreaTypeID AND ShowResults = True"));
    query.bind(QStringLiteral("AreaTypeID"), areaTypeId);
    RowSet rows = query.open();
    QSet<QString> names;
    for (rows.first(); !rows.eof(); rows.next())
        names.insert(rows.field(0).toString());
    return names;
}

// An unknown area type gives an empty text, not an error.
QString ScenarioReportFacts::areaTypeName(int areaTypeId) {
    Statement query(
        m_connection,
        QStringLiteral("SELECT AreaType FROM AreaTypes WHERE AreaTypeID = :AreaTypeID"));
    query.bind(QStringLiteral("AreaTypeID"), areaTypeId);
    RowSet rows = query.open();
    rows.first();
    return rows.eof() ? QString() : rows.field(0).toString();
}

// The comparison ignores case, so "annual" finds "Annual". Where several types name the same
// column, the lowest ResultTypeID wins; where none does, the text is empty.
QString ScenarioReportFacts::resultTypeName(const QString& resultColumn) {
    Statement query(
        m_connection,
        QStringLiteral("SELECT ResultType, FieldName FROM ResultTypes ORDER BY ResultTypeID"));
    RowSet rows = query.open();
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.field(1).toString().compare(resultColumn, Qt::CaseInsensitive) == 0)
            return rows.field(0).toString();
    return {};
}

} // namespace fl
