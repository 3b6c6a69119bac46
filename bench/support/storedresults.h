#pragma once
// The stored ScenarioResults of two databases compared value for value and
// bit for bit, for the benchmarks whose paths must store the same results.
#include "benchcheck.h"

#include "data/connection.h"
#include "data/schema.h"

#include <QSqlQuery>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace fl::bench {

/// Compares the ScenarioResults rows of @p expected and @p actual in
/// ScenarioID and AreaID order; the first difference stops @p benchmark with
/// pathsDiffer, naming both sides.
inline void compareStoredResults(const char* benchmark, Connection& expected,
                                 const char* expectedName, Connection& actual,
                                 const char* actualName) {
    QString columns = QStringLiteral("ScenarioID, AreaID");
    for (const QString& month : fl::monthNames())
        columns += ", " + month;
    columns += QStringLiteral(", Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3");
    const QString sql =
        QStringLiteral("SELECT %1 FROM ScenarioResults ORDER BY ScenarioID, AreaID").arg(columns);
    const QStringList names = columns.split(QStringLiteral(", "));
    QSqlQuery left(expected.database());
    QSqlQuery right(actual.database());
    left.setForwardOnly(true);
    right.setForwardOnly(true);
    if (!left.exec(sql) || !right.exec(sql)) {
        std::fprintf(stderr, "%s: cannot read the stored results\n", benchmark);
        std::exit(1);
    }
    const auto differ = [&](const QString& what) {
        pathsDiffer(benchmark,
                    QStringLiteral("%1 against %2: %3").arg(actualName, expectedName, what));
    };
    for (qint64 row = 0;; ++row) {
        const bool more = left.next();
        if (more != right.next())
            differ(QStringLiteral("%1 stored %2 rows than %3")
                       .arg(actualName, more ? "fewer" : "more", expectedName));
        if (!more)
            break;
        const QString key = QStringLiteral("ScenarioID %1, AreaID %2")
                                .arg(left.value(0).toString(), left.value(1).toString());
        for (int c = 0; c < names.size(); ++c) {
            const QVariant a = left.value(c);
            const QVariant b = right.value(c);
            const bool same = c < 2 ? a.toLongLong() == b.toLongLong() && a.isNull() == b.isNull()
                              : (a.isNull() || b.isNull()) ? a.isNull() == b.isNull()
                                                           : sameBits(a.toDouble(), b.toDouble());
            if (!same)
                differ(QStringLiteral("row %1 (%2), %3: %4 against %5")
                           .arg(row + 1)
                           .arg(c < 2 ? QStringLiteral("in order") : key, names[c],
                                b.isNull() ? QStringLiteral("NULL") : exact(b.toDouble()),
                                a.isNull() ? QStringLiteral("NULL") : exact(a.toDouble())));
        }
    }
}

/// Changes one stored result value, for the tests that a comparison sees it.
inline void plantResultDifference(Connection& connection) {
    connection.execute(QStringLiteral(
        "UPDATE ScenarioResults SET Jan = Jan + 1e-9 WHERE ScenarioID = (SELECT MIN(ScenarioID) "
        "FROM ScenarioResults) AND AreaID = (SELECT MIN(AreaID) FROM ScenarioResults WHERE "
        "ScenarioID = (SELECT MIN(ScenarioID) FROM ScenarioResults))"));
}

} // namespace fl::bench
