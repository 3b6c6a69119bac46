/*
 * Helpers that the basin copy tests share: one runs a copy, one fills a database with values that
 * are hard to carry, and the others turn a database into something a test can compare. The readers
 * walk the tables of Schema::furrowline(), so rows in a table outside that schema go unnoticed.
 * sqliteContents() keeps how SQLite stored each value, while logicalContents() evens out the
 * differences between the backends. Their SQL goes through query(), which throws when it fails, so
 * a broken read cannot pass for an empty table.
 */
#include "copyfixtures.h"

#include "calculationrig.h"
#include "data/connection.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "data/storedvalue.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace fl::test {

// Errors of the copy leave here as exceptions, so a test that expects a refusal has to catch them.
// The target name is fixed, whatever database is behind the connection.
BasinCopyReport copyBasin(Connection& source, Connection& target, bool replace,
                          Progress* progress) {
    BasinCopy copy(source, target);
    copy.setReplace(replace);
    copy.setTargetName(QStringLiteral("target"));
    copy.setProgress(progress);
    return copy.run();
}

namespace {

// Goes to the Qt database directly. The result stands before its first row, so callers must call
// next() before they read a value.
QSqlQuery query(Connection& connection, const QString& sql) {
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    // Forward-only has to be set before exec() to take effect. The error carries the SQL, since
    // the statements are put together from the schema.
    if (!q.exec(sql))
        throw DbError(q.lastError().text() + QStringLiteral("\nin: ") + sql);
    return q;
}

QString hexDouble(double value) {
    return QString::asprintf("%a", value);
}

} // namespace

// Reads each table by rowid and writes one line per row, then one line per auto-number position.
// It uses typeof(), rowid and sqlite_sequence, so it works on SQLite only.
QString sqliteContents(Connection& connection) {
    QStringList lines;
    for (const TableDef& table : Schema::furrowline().tables()) {
        // The rowid comes first, then two result columns for each table column: its typeof() and
        // its value. A table of three columns thus gives seven.
        QStringList columns{QStringLiteral("rowid")};
        for (const ColumnDef& column : table.columns)
            columns << QStringLiteral("typeof(%1)").arg(column.name) << column.name;
        QSqlQuery rows = query(
            connection,
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(", "), table.name));
        while (rows.next()) {
            QStringList fields{table.name, rows.value(0).toString()};
            // Storage classes sit at the odd positions 1, 3, 5 and so on, each with its value one
            // further on.
            for (int c = 1; c < columns.size(); c += 2) {
                const QString storage = rows.value(c).toString();
                const QVariant value = rows.value(c + 1);
                // Texts go out as hex so that a '|' or line break inside one cannot be taken for a
                // separator. The storage class in front keeps NULL ("null:") apart from an empty
                // text ("text:").
                fields << storage + QLatin1Char(':') +
                              (storage == QLatin1String("real")
                                   ? hexDouble(value.toDouble())
                                   : QString::fromLatin1(value.toString().toUtf8().toHex()));
            }
            lines << fields.join(QLatin1Char('|'));
        }
    }
    // sqlite_sequence remembers the highest number given out even when its row is gone, which the
    // rows alone would not show.
    QSqlQuery sequences =
        query(connection, QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name"));
    while (sequences.next())
        lines << QStringLiteral("sequence %1 %2")
                     .arg(sequences.value(0).toString(), sequences.value(1).toString());
    return lines.join(QLatin1Char('\n'));
}

// Reads each value by the type the schema gives it, not by what the driver returns, so that both
// backends end in the same text.
QString logicalContents(Connection& connection) {
    const Schema& schema = Schema::furrowline();
    QStringList lines;
    for (const TableDef& table : schema.tables()) {
        // A table without a key of its own is ordered by a column whose name depends on the
        // backend, such as rowid or RowOrder for CropMixes. That column is not among
        // table.columns, so it is selected in front of them.
        const QString order = schema.storedOrderKey(table, connection.backend());
        QStringList columns;
        if (!table.hasOwnKey())
            columns << order;
        for (const ColumnDef& column : table.columns)
            columns << column.name;
        QSqlQuery rows = query(connection, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                               .arg(columns.join(", "), table.name, order));
        while (rows.next()) {
            QStringList fields{table.name};
            for (int c = 0; c < columns.size(); ++c) {
                // Maps a result column to its schema column. In a keyless table c = 0 gives -1,
                // the order key, and c = 1 gives column 0; otherwise both numbers are the same.
                const int at = c - (table.hasOwnKey() ? 0 : 1);
                const FieldType type = at < 0 ? FieldType::Int64 : table.columns[at].type;
                const QVariant raw = rows.value(c);
                // Handled before the value is read by type. The word NULL cannot be mistaken for a
                // text, because texts are written as hex digits.
                if (raw.isNull()) {
                    fields << QStringLiteral("NULL");
                    continue;
                }
                const std::optional<QVariant> value = storedvalue::read(raw, type);
                // A value that does not fit its type goes into the text instead of ending the
                // read, so it shows up as a difference.
                if (!value) {
                    fields << QStringLiteral("unreadable ") + raw.toString();
                } else if (type == FieldType::Float) {
                    fields << hexDouble(value->toDouble());
                } else if (type == FieldType::Boolean) {
                    fields << QString::number(value->toBool() ? 1 : 0);
                } else if (type == FieldType::DateTime) {
                    fields << value->toDateTime().toString(sqliteDateTimeFormat);
                } else {
                    fields << QString::fromLatin1(value->toString().toUtf8().toHex());
                }
            }
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// A result of 0 means that every table of the schema is empty, which is how the tests check that a
// failed copy left nothing behind. count(*) gives one row even for an empty table.
qint64 allRows(Connection& connection) {
    qint64 rows = 0;
    for (const TableDef& table : Schema::furrowline().tables()) {
        QSqlQuery count =
            query(connection, QStringLiteral("SELECT count(*) FROM %1").arg(table.name));
        count.next();
        rows += count.value(0).toLongLong();
    }
    return rows;
}

void writeAwkwardBasin(Connection& connection) {
    BasinWriter(connection).write(demoBasin());
    const bool sqlite = connection.backend() == Backend::SQLite;
    // Characters of every kind: accents, a character beyond the BMP, quotes,
    // tab, line breaks, other control characters, DEL.
    const QString awkward = QStringLiteral("Zürich ✓ 𝄞 \"q\" 'a' \\ \t\n\r\x01\x1f\x7f end");
    connection.beginTransaction();
    // The ASSERT macros return from the function they stand in, which must therefore return void.
    // Here they leave only the lambda: a failed insert marks the test as failed, and the
    // statements after it still run.
    const auto insert = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q(connection.database());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& value : values)
            q.addBindValue(value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    const double denormal = 4.9406564584124654e-324;
    // The description has 255 characters but takes 510 bytes in UTF-8, so a length counted in
    // bytes would come out differently. The numbers are the smallest denormal and the largest
    // finite double.
    insert(QStringLiteral("INSERT INTO Zones (ZoneID, ZoneName, Country, Description, AgroEconID, "
                          "ScreenedArea, RSArea, Demand) VALUES (9001, ?, NULL, ?, NULL, ?, ?, ?)"),
           {awkward, QString(255, QChar(0x00e9)), denormal, 1.7976931348623157e308, -0.1});
    // The empty name must stay distinct from the NULLs in zone 9001. 0.1 + 0.2 is not the double
    // nearest to 0.3, so rounding on the way would change it.
    insert(QStringLiteral("INSERT INTO Zones (ZoneID, ZoneName, ScreenedArea, RSArea, Demand) "
                          "VALUES (9002, '', ?, ?, ?)"),
           {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
            0.1 + 0.2});
    // A scenario and a mix with a description of many lines; then the last
    // of each deleted, so that the next number is not the largest plus one.
    const QString dateTime = QStringLiteral("2024-02-29 23:59:59.999");
    // Boolean literals differ by backend, so they are put into the SQL by arg(), while the texts
    // and the date-time are bound. The date is a leap day in its last millisecond.
    insert(QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, Description, "
                          "HasChildren, LastChanged, LastCalculated, IsCalculated, CalcResults, "
                          "ShowResults) VALUES (40, 0, ?, ?, %1, ?, NULL, %2, %1, %2)")
               .arg(sqlite ? "0" : "FALSE", sqlite ? "1" : "TRUE"),
           {awkward, awkward + QStringLiteral("\n\nsecond paragraph"), dateTime});
    insert(QStringLiteral(
               "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (41, 0, 'gone')"),
           {});
    // Deleting does not hand the number back: 40 is the largest ID left, but SQLite's position
    // stays at 41, so the next scenario gets 42.
    insert(QStringLiteral("DELETE FROM Scenarios WHERE ScenarioID = 41"), {});
    insert(QStringLiteral("INSERT INTO AltCropMixes (MixID, Description) VALUES (30, 'gone')"), {});
    insert(QStringLiteral("DELETE FROM AltCropMixes WHERE MixID = 30"), {});
    // Only the hash is stored; a test logs in with the plain plannerPassword. The logins below
    // belong to this user 7.
    insert(QStringLiteral("INSERT INTO Users (UserID, UserRoleID, UserRoleCode, Firstname, "
                          "Lastname, Initials, Username, Password, Active) VALUES (7, 1, 'ADMIN', "
                          "?, NULL, 'FP', 'planner', ?, %1)")
               .arg(sqlite ? "1" : "TRUE"),
           {QStringLiteral("Fée"), PasswordHash::hash(plannerPassword)});
    insert(
        QStringLiteral("INSERT INTO Logins (LoginID, UserID, TimeStart, TimeEnd, Version) VALUES "
                       "(12, 7, '2026-12-31 23:59:59.001', NULL, '1.0.0.0')"),
        {});
    // Midnight at the turn of the year, with zero milliseconds: a conversion that drops the time
    // or shifts the zone would show here.
    insert(
        QStringLiteral("INSERT INTO Logins (LoginID, UserID, TimeStart, TimeEnd, Version) VALUES "
                       "(13, 7, '2027-01-01 00:00:00.000', '2027-01-01 08:30:15.250', NULL)"),
        {});
    // Rows of a keyless table whose rowids have gaps: the order keys come along.
    insert(QStringLiteral("DELETE FROM CropMixes WHERE AgroEconID = (SELECT min(AgroEconID) FROM "
                          "CropMixes)"),
           {});
    connection.commit();
}

} // namespace fl::test
