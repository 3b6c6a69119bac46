// Exports basin L (5 000 zones, 200 scenarios) from a SQLite file with
// BasinExport and imports the folder into an empty database with
// BasinImport (every check included), beside the sqlite3 shell writing the
// same tables with ".mode csv" and reading the same files with ".import"
// into the same tables of an empty database (one transaction, as ours).
// Runs alternate; prints the medians and the ratios. Our export must hold
// every stored row, as many as the shell writes, and our import must give
// the source's rows value for value (the shell's as many rows), or the run
// fails; --plant-difference[=export|import] spoils one to show that.
//   bench_basinio [REPEATS] [--small]     (default 5; --small: basin S)
#include "benchcheck.h"
#include "sqlitebasin.h"
#include "timing.h"

#include "basin/basinexport.h"
#include "basin/basinimport.h"
#include "basin/basintables.h"
#include "data/statement.h"
#include "data/storedvalue.h"
#include "demobasin/basingenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <map>

using namespace fl;
using namespace fl::bench;

namespace {

const char* const benchmark = "bench_basinio";

QStringList columnsOf(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.name;
    return names;
}

/// Runs the sqlite3 shell on a database with a script; fails the run when it fails.
void runShell(const QString& database, const QString& script) {
    QProcess shell;
    shell.setProgram(QStringLiteral("sqlite3"));
    shell.setArguments({QStringLiteral("-batch"), database});
    shell.setStandardInputFile(script);
    shell.start();
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
        std::fprintf(stderr, "%s: the sqlite3 shell failed: %s\n", benchmark,
                     shell.readAllStandardError().constData());
        std::exit(1);
    }
}

void writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", benchmark, qPrintable(path));
        std::exit(1);
    }
}

QString shellExportScript(const QString& folder) {
    QString script = QStringLiteral(".headers on\n.mode csv\n");
    for (const TableDef* table : basintables::all())
        script += QStringLiteral(".once %1\nSELECT %2 FROM %3 ORDER BY rowid;\n")
                      .arg(QDir(folder).filePath(basintables::fileName(*table)),
                           columnsOf(*table).join(QStringLiteral(", ")), table->name);
    return script;
}

QString shellImportScript(const QString& folder) {
    QString script = QStringLiteral("BEGIN;\n");
    for (const TableDef* table : basintables::all())
        script += QStringLiteral(".import --csv --skip 1 %1 %2\n")
                      .arg(QDir(folder).filePath(basintables::fileName(*table)), table->name);
    return script + QStringLiteral("COMMIT;\n");
}

/// Records of a CSV file less its header (a record may span lines: counted
/// by line ends outside quotes).
qint64 recordsOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    qint64 records = 0;
    bool quoted = false;
    for (char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            ++records;
    }
    return records - 1;
}

qint64 rowsOf(Connection& connection, const TableDef& table) {
    Statement count(connection, QStringLiteral("SELECT Count(*) AS N FROM %1").arg(table.name));
    return count.open().value(0, 0).toLongLong();
}

/// Every basin table's rows in stored order, as exact text.
QStringList basinText(Connection& connection) {
    QStringList lines;
    for (const TableDef* table : basintables::all()) {
        Statement select(connection,
                         QStringLiteral("SELECT %1 FROM %2")
                             .arg(columnsOf(*table).join(QStringLiteral(", ")), table->name));
        Cursor cursor = select.openCursor();
        while (cursor.next()) {
            QStringList fields{table->name};
            for (int c = 0; c < int(table->columns.size()); ++c) {
                const QVariant value = cursor.value(c);
                fields << (value.isNull() ? QStringLiteral("<null>") : storedvalue::text(value));
            }
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Plant plant(argc, argv);
    bool small = false;
    int repeats = 5;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--small") == 0)
            small = true;
        else
            repeats = std::max(1, std::atoi(argv[a]));
    }
    const Basin basin = BasinGenerator::synthetic(small ? BasinSize() : BasinSize::large());
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("source.db"));
    writeSQLiteBasin(source, basin);
    Connection sourceConnection;
    openSQLiteFile(sourceConnection, source);

    Figures ours, shell, oursImport, shellImport;
    QString folder;
    int run = 0;
    const auto emptyDatabase = [&](const QString& name) {
        const QString path = work.filePath(name);
        writeSQLiteBasin(path, Basin());
        return path;
    };
    for (int r = 0; r < repeats; ++r) {
        ++run;
        // Export: ours, then the shell's, each into a new folder.
        folder = work.filePath(QStringLiteral("ours%1").arg(run));
        BasinExport::Summary summary;
        ours.ms.push_back(
            millisecondsOf([&] { summary = BasinExport(sourceConnection).write(folder); }));
        const QString shellFolder = work.filePath(QStringLiteral("shell%1").arg(run));
        QDir().mkpath(shellFolder);
        const QString exportScript = work.filePath(QStringLiteral("export%1.sql").arg(run));
        writeText(exportScript, shellExportScript(shellFolder));
        shell.ms.push_back(millisecondsOf([&] { runShell(source, exportScript); }));
        for (const TableDef* table : basintables::all()) {
            const QString file = basintables::fileName(*table);
            qint64 mine = recordsOf(QDir(folder).filePath(file));
            if (plant.in("export", true) && table->name == QLatin1String("Zones"))
                --mine;
            const qint64 stored = rowsOf(sourceConnection, *table);
            const qint64 theirs = recordsOf(QDir(shellFolder).filePath(file));
            if (mine != stored || theirs != stored)
                pathsDiffer(benchmark, QStringLiteral("%1: %2 rows stored, %3 exported, %4 by the "
                                                      "shell")
                                           .arg(file)
                                           .arg(stored)
                                           .arg(mine)
                                           .arg(theirs));
        }

        // Import of our folder: ours with every check, the shell's .import.
        const QString target = emptyDatabase(QStringLiteral("ours%1.db").arg(run));
        Connection targetConnection;
        openSQLiteFile(targetConnection, target);
        BasinImport::Outcome outcome;
        oursImport.ms.push_back(millisecondsOf(
            [&] { outcome = BasinImport(targetConnection).run(folder, BasinImport::Options()); }));
        if (!outcome.stored)
            pathsDiffer(benchmark, QStringLiteral("the import refused the folder: %1")
                                       .arg(outcome.problems.errorLines().join('\n')));
        const QString shellTarget = emptyDatabase(QStringLiteral("shell%1.db").arg(run));
        const QString importScript = work.filePath(QStringLiteral("import%1.sql").arg(run));
        writeText(importScript, shellImportScript(folder));
        shellImport.ms.push_back(millisecondsOf([&] { runShell(shellTarget, importScript); }));

        if (plant.in("import"))
            targetConnection.execute(QStringLiteral(
                "UPDATE Zones SET ScreenedArea = ScreenedArea + 1e-9 WHERE ZoneID = 1"));
        // Ours must be the source value for value (scenarios out of date, as
        // the source's uncalculated ones are); the shell's as many rows.
        const QStringList expected = basinText(sourceConnection);
        const QStringList got = basinText(targetConnection);
        if (got != expected) {
            qsizetype at = 0;
            while (at < std::min(got.size(), expected.size()) && got[at] == expected[at])
                ++at;
            pathsDiffer(benchmark, QStringLiteral("imported row %1 differs:\n  source   %2\n  "
                                                  "imported %3")
                                       .arg(at)
                                       .arg(expected.value(at), got.value(at)));
        }
        Connection shellConnection;
        openSQLiteFile(shellConnection, shellTarget);
        for (const TableDef* table : basintables::all())
            if (rowsOf(shellConnection, *table) != rowsOf(sourceConnection, *table))
                pathsDiffer(benchmark, QStringLiteral("%1: the shell imported %2 rows of %3")
                                           .arg(table->name)
                                           .arg(rowsOf(shellConnection, *table))
                                           .arg(rowsOf(sourceConnection, *table)));
        if (r == 0)
            std::printf("basin %s: %lld rows in %d tables, folder %.1f MB\n", small ? "S" : "L",
                        static_cast<long long>(summary.rows), summary.tables, [&] {
                            qint64 bytes = 0;
                            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
                                bytes += info.size();
                            return bytes / 1e6;
                        }());
    }
    std::printf("export: ours %.0f ms (%.0f–%.0f), sqlite3 .mode csv %.0f ms (%.0f–%.0f): %.2f ×\n",
                ours.median(), ours.low(), ours.high(), shell.median(), shell.low(), shell.high(),
                ours.median() / shell.median());
    std::printf("import: ours %.0f ms (%.0f–%.0f), sqlite3 .import %.0f ms (%.0f–%.0f): %.2f ×\n",
                oursImport.median(), oursImport.low(), oursImport.high(), shellImport.median(),
                shellImport.low(), shellImport.high(), oursImport.median() / shellImport.median());
    return 0;
}
