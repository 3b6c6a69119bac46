#pragma once

#include <QString>
#include <QVariant>

namespace fl {

class DataSet;
class TableView;
class TdmIrrigation;
class TdmScenarios;

/// Inheriting and deleting scenarios on the current row of the reference
/// module's scenario table, and the upkeep of HasChildren.
///
/// Each of inherit and delete is one transaction: on any failure it is rolled
/// back, the scenario table and the two change tables are read again from the
/// database (so that what is shown is what is stored, on the row the
/// operation started from), and the error is thrown on to the caller.
/// Neither asks anything: the questions are the page's.
class ScenarioLifecycle {
public:
    ScenarioLifecycle(TdmIrrigation& irrigation, TdmScenarios& scenarios);

    /// A new child of the current scenario (a base scenario, ParentID 0, when
    /// the table has no row), named "New Scenario " and its ScenarioID, with
    /// LastChanged set and copies of the parent's change rows; the parent
    /// becomes locked. The new row is current afterwards. Returns its key.
    int Inherit();

    /// Deletes the current scenario with its crop changes, method changes and
    /// results, and updates its parent's HasChildren. The caller has checked
    /// that the scenario is not locked.
    void Delete();

    /// Sets HasChildren of the scenario parentKey to whether any scenario
    /// names it as parent; writes nothing when there is no such scenario
    /// (ParentKey 0). The current row stays where it was.
    void UpdateHasChildren(int parentKey);

    /// Whether a ParentID value marks a base scenario: equal to "0" by value;
    /// a null ParentID is no base.
    static bool isBaseParent(const QVariant& parentId);

private:
    /// Runs work in one transaction; on failure rolls back, reads the tables
    /// again, makes the scenario keepKey current and rethrows.
    template <typename Work>
    void inTransaction(const QVariant& keepKey, Work work);
    void rereadAfterRollback(const QVariant& keepKey);

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
};

/// Reads a table's rows again from the database and makes the row with
/// keyField = key current (else the row at the current one's place). A
/// pending edit is dropped.
void rereadTable(DataSet& table, const QString& keyField, const QVariant& key);

} // namespace fl
