#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace fl {

class Connection;
class MemTable;

/// How a change row of the compared scenario stands against its base.
enum class ChangeStatus { Added, Removed, Changed, Same };

/// One crop-mix or method change of either scenario, matched with the other
/// scenario's row of the same region, replaced enterprise (old method) and
/// replacement mix (new method). Added: only the compared scenario has it;
/// removed: only the base has it.
struct InputDifference {
    enum class Kind { CropMix, Method };
    Kind kind = Kind::CropMix;
    QString region;
    QString replaced;               ///< the enterprise, or the old method
    QString replacement;            ///< the alternative mix, or the new method
    std::optional<int> percent;     ///< in the compared scenario
    std::optional<int> basePercent; ///< in the base scenario
    ChangeStatus status = ChangeStatus::Same;

    /// "Crop mix" or "Method".
    QString kindText() const;
    /// "added", "removed", "same", or "changed 20 → 30" (base → compared).
    QString statusText() const;
};

/// One area of the compared area type: the result value of both scenarios,
/// the compared value less the base value, and that difference in percent
/// of the base. A value is empty where its scenario has no result row; the
/// difference where either is empty; the percent also where the base is 0.
struct AreaDifference {
    QString areaName;
    std::optional<double> value;
    std::optional<double> baseValue;
    std::optional<double> difference;
    std::optional<double> percent;
};

/// What one scenario changed against another (usually its parent) and what
/// that did to each area: the inputs side by side and the difference of one
/// stored result value per area. Reads only; needs no window, so the results
/// page and furrowline-calc give the same answer.
class ScenarioComparison {
public:
    explicit ScenarioComparison(Connection& connection);

    /// The crop-mix changes, then the method changes, of scenario against
    /// base, each ordered by region, replaced and replacement text, with the
    /// lookup texts (the id in "#" form where the lookup row is missing).
    QList<InputDifference> inputs(int scenario, int base);

    /// Every area of areaTypeId, by name, with resultColumn (one of the four
    /// result value columns, else Error) of scenario against base.
    QList<AreaDifference> results(int scenario, int base, const QString& resultColumn,
                                  int areaTypeId);

    /// value less base, and that in percent of base; empty as AreaDifference says.
    static AreaDifference difference(const QString& areaName, std::optional<double> value,
                                     std::optional<double> baseValue);

    /// Fills table with the rows (columns Area, ScenarioA, ScenarioB,
    /// Difference, DifferencePercent; empties for missing values), defining
    /// the columns when the table is not open yet. This table is what the
    /// compare tab and furrowline-calc --compare write as CSV.
    static void fillResultsTable(MemTable& table, const QList<AreaDifference>& rows);

    /// The base a compare starts from: the scenario's parent, or 0.
    int parentOf(int scenario);

private:
    Connection& m_connection;
};

} // namespace fl
