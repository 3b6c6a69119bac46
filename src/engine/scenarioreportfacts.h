#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fl {

class Connection;

/// What a report says of one scenario beside its figures.
struct ScenarioFacts {
    int id = 0;
    QString name;
    QString description;
    int parentId = 0;
    /// The names from the base scenario down to this one.
    QStringList lineage;
    QDateTime lastChanged;
    QDateTime lastCalculated;
    /// Its stored results are current (calculated, and not changed since).
    bool current = false;
};

/// A scenario as a report's choice lists it.
struct ScenarioListing {
    int id = 0;
    QString name;
    bool shown = false; ///< its results are shown on the results page
};

/// Reads the scenarios and areas a report names. Reads only; the scenarios
/// are read once, at the first scenario() asked for.
class ScenarioReportFacts {
public:
    explicit ScenarioReportFacts(Connection& connection);

    /// The scenario with that id; Error when there is none.
    ScenarioFacts scenario(int id);
    /// The scenarios whose results are shown (ShowResults), by id.
    QList<int> shownScenarios();
    /// Every scenario, by id.
    QList<ScenarioListing> scenarios();
    /// The names of the areas of that type whose results are shown.
    QSet<QString> shownAreaNames(int areaTypeId);
    /// The name of the area type; empty when there is none.
    QString areaTypeName(int areaTypeId);
    /// The result type that names this result column, as the results page
    /// lists it; empty when none does.
    QString resultTypeName(const QString& resultColumn);

private:
    struct ScenarioRow {
        QString name;
        QString description;
        int parentId = 0;
        QDateTime lastChanged;
        QDateTime lastCalculated;
    };
    void readScenarios();

    Connection& m_connection;
    bool m_scenariosRead = false;
    QHash<int, ScenarioRow> m_scenarios;
    QSet<int> m_current; ///< the scenarios with current results
};

} // namespace fl
