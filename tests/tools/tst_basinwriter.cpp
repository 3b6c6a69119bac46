// The demo basin written into a real database reads back row for row, in
// stored order, on both backends.
#include "demobasin/basinchecksum.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"

#include "core/error.h"
#include "data/schema.h"
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace fl;

namespace {

// Writes the demo basin into a database with BasinWriter and reads it back with plain SELECT
// statements. textOf() and storedLines() turn stored rows into the "table|field|field" lines that
// basinText() gives, and basinLines() picks one table's lines from that text, so a table is
// compared as two lists in which order counts. The other tests put rows in the way first, to check
// that references follow renumbered rows and that a failed write is undone.
QString textOf(const QVariant& value) {
    // NULL and an empty string both become empty text, so the comparison does not tell them apart.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        // Seventeen significant digits identify a double, so two different values cannot give the
        // same text: 0.1 becomes 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return value.toString();
    }
}

/// The rows of one table as basinText() writes them, read back in stored order.
QStringList storedLines(Connection& connection, const TableDef& table) {
    // The columns are named in the order of the table's definition, which makes field c of a row
    // the value of column c.
    QStringList columns;
    for (const ColumnDef& column : table.columns)
        columns << column.name;
    // SQL promises no row order without ORDER BY, and the key that gives the stored order depends
    // on the backend.
    Statement select(connection,
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                         .arg(columns.join(", "), table.name,
                              Schema::furrowline().storedOrderKey(table, connection.backend())));
    const RowSet rows = select.open();
    QStringList lines;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList fields{table.name};
        for (int c = 0; c < columns.size(); ++c)
            fields << textOf(rows.value(r, c));
        lines << fields.join('|');
    }
    return lines;
}

// The bar after the name keeps out tables whose names merely begin with this one. A table without
// rows gives an empty list, which equals what storedLines() returns for an empty table.
QStringList basinLines(const QString& table) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(basinText(demoBasin())).split('\n'))
        if (line.startsWith(table + '|'))
            lines << line;
    return lines;
}

class BasinWriterRoundTrip : public test::BackendTest {};

} // namespace

TEST_P(BasinWriterRoundTrip, everyTableReadsBackAsWritten) {
    BasinWriter(connection()).write(demoBasin());
    EXPECT_FALSE(connection().inTransaction());
    for (const TableDef& table : Schema::furrowline().tables()) {
        SCOPED_TRACE(table.name.toStdString());
        // Users, Logins and ScenarioResults start empty.
        EXPECT_EQ(storedLines(connection(), table), basinLines(table.name));
    }
}

TEST_P(BasinWriterRoundTrip, autoNumbersOfTheDatabaseReplaceTheBasinsOwn) {
    // A mix and a scenario made earlier take the numbers 1: the basin's rows
    // move up, and the references to them with them.
    db().run("INSERT INTO AltCropMixes (Description) VALUES ('Earlier mix');"
             "INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (0, 'Earlier scenario');");
    const Basin& basin = demoBasin();
    BasinWriter(connection()).write(basin);

    // Takes the basin's own numbers, not those in the database. The two sides are compared by name
    // because the numbers differ once the database has given out its own.
    const auto scenarioName = [&](int id) {
        for (const auto& s : basin.scenarios)
            if (s.scenarioId == id)
                return s.scenarioName;
        return QString();
    };
    const auto mixName = [&](int id) {
        for (const auto& m : basin.altMixes)
            if (m.mixId == id)
                return m.description;
        return QString();
    };
    QStringList expectedParents;
    for (const auto& s : basin.scenarios)
        if (s.parentId != 0)
            expectedParents << s.scenarioName + " < " + scenarioName(s.parentId);
    QStringList expectedMixes;
    for (const auto& c : basin.cropChanges)
        expectedMixes << scenarioName(c.scenarioId) + " : " + mixName(c.mixId);

    // The inner join drops scenarios whose ParentID matches no row, as the expected list drops
    // those with parent 0. A reference left at 1 would join to 'Earlier scenario' and show up in
    // the text.
    const RowSet parents =
        Statement(connection(), "SELECT s.ScenarioName, p.ScenarioName AS ParentName "
                                "FROM Scenarios s INNER JOIN Scenarios p ON s.ParentID = "
                                "p.ScenarioID ORDER BY s.ScenarioID")
            .open();
    QStringList storedParents;
    for (int r = 0; r < parents.recordCount(); ++r)
        storedParents << parents.value(r, 0).toString() + " < " + parents.value(r, 1).toString();
    EXPECT_EQ(storedParents, expectedParents);

    const TableDef& changes = *Schema::furrowline().table("ScenarioCropChanges");
    // The definition is needed for the key that sorts the changes in stored order, the order in
    // which expectedMixes was built.
    const RowSet mixes =
        Statement(connection(),
                  QStringLiteral(
                      "SELECT s.ScenarioName, m.Description FROM (ScenarioCropChanges c INNER JOIN "
                      "Scenarios s ON c.ScenarioID = s.ScenarioID) INNER JOIN AltCropMixes m ON "
                      "c.MixID = m.MixID ORDER BY c.%1")
                      .arg(Schema::furrowline().storedOrderKey(changes, backend())))
            .open();
    QStringList storedMixes;
    for (int r = 0; r < mixes.recordCount(); ++r)
        storedMixes << mixes.value(r, 0).toString() + " : " + mixes.value(r, 1).toString();
    EXPECT_EQ(storedMixes, expectedMixes);
}

TEST_P(BasinWriterRoundTrip, aFailedWriteLeavesNothingBehind) {
    // A zone that exists already breaks the Zones key halfway through.
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (40, 'In the way');");
    EXPECT_THROW(BasinWriter(connection()).write(demoBasin()), DbError);
    EXPECT_FALSE(connection().inTransaction());
    // One row with the earlier name shows both halves: the zones written before the clash are
    // gone, and the row that caused it is untouched.
    const RowSet zones = Statement(connection(), "SELECT ZoneName FROM Zones").open();
    ASSERT_EQ(zones.recordCount(), 1);
    EXPECT_EQ(zones.field(0).toString(), "In the way");
}

// A TEST_P runs only through an instantiation; this one supplies the backends.
FL_INSTANTIATE_ON_BOTH_BACKENDS(BasinWriterRoundTrip);
