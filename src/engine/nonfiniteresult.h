#pragma once

#include "core/error.h"
#include "engine/calculationrows.h"

#include <QString>

namespace fl {

/// A zone's or an area's result that came out infinite or not a number,
/// as input values too large (a ScreenedArea of 1e308) or themselves
/// infinite make it: such a value must never be stored. The calculation
/// module adds the scenario and the names (TdmScenarios).
class NonFiniteResult : public Error {
public:
    enum class Place { Zone, Area };

    NonFiniteResult(Place place, qint32 id, QString column, double value);

    Place place() const { return m_place; }
    /// ZoneID or AreaID.
    qint32 id() const { return m_id; }
    /// The result column: "Jan" … "Dec" or one of the four result values'
    /// (resultValueColumns()).
    const QString& column() const { return m_column; }
    double value() const { return m_value; }

private:
    Place m_place;
    qint32 m_id;
    QString m_column;
    double m_value;
};

/// Throw NonFiniteResult for the first value of the row that is infinite or
/// not a number, months first.
void requireFinite(const ZoneResultRow& row);
void requireFinite(const AreaResultRow& row);

/// "inf", "-inf" or "nan".
QString nonFiniteText(double value);

} // namespace fl
