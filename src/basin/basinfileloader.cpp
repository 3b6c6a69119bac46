/*
 * Reads the CSV files of a basin folder into rows laid out by the schema, and turns faults into
 * entries of a shared problem list instead of stopping at the first. For each schema table the
 * folder's listing is searched, the file is opened, its header is mapped to schema columns, and
 * each record is then parsed through that mapping. The result has an entry for each table in
 * schema order, whether its file was found or not. A broken header ends only its own file, and a
 * broken record only itself, so one pass reports as much as it can.
 */
#include "basin/basinfileloader.h"

#include "basin/basincsvreader.h"
#include "basin/basinproblems.h"
#include "basin/basintables.h"
#include "basin/basintexts.h"
#include "basin/basinvalues.h"
#include "core/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <filesystem>

namespace fl {

namespace {

/// The file names of a folder by their lower-case form.
QHash<QString, QString> filesByLowerName(const QString& folder) {
    // Subfolders are listed too, so a folder bearing a table's file name is later reported as no
    // regular file rather than as missing. When two names differ only in case, the one listed
    // later replaces the other.
    QHash<QString, QString> files;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                     QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        files.insert(name.toLower(), name);
    return files;
}

// The overload with an error code does not throw: a path that cannot be examined gives false and
// is reported like any other irregular file. Symbolic links are followed, so a link to a regular
// file passes.
bool isRegularFile(const QString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error);
}

// Meant for a value that has a problem. The first flag set decides, and a problem with no flag set
// counts as not a number.
BasinProblemKind kindOf(const basinvalues::Parsed& parsed) {
    if (parsed.nonFinite)
        return BasinProblemKind::NotFinite;
    if (parsed.tooLong)
        return BasinProblemKind::TooLong;
    if (parsed.outOfRange)
        return BasinProblemKind::OutOfRange;
    return BasinProblemKind::NotANumber;
}

} // namespace

// The problem list is held by reference and must outlive the loader.
BasinFileLoader::BasinFileLoader(QString folder, BasinProblems& problems, Progress* progress)
    : m_folder(std::move(folder))
    , m_problems(problems)
    , m_progress(progress) {}

LoadedBasin BasinFileLoader::load() {
    LoadedBasin basin;
    const QHash<QString, QString> files = filesByLowerName(m_folder);
    const QList<const TableDef*>& tables = basintables::all();
    int step = 0;
    for (const TableDef* def : tables) {
        LoadedTable table;
        table.def = def;
        table.file = basintables::fileName(*def);
        // Sized before the file is looked for, so hasColumn can be indexed by schema column even
        // for a table whose file is absent.
        table.hasColumn.assign(def->columns.size(), false);
        if (m_progress)
            m_progress->updateProgress(basintexts::checking(table.file), step, int(tables.size()));
        ++step;
        const auto found = files.constFind(table.file.toLower());
        if (found == files.constEnd()) {
            // An absent file is a problem only for a required table; for the others present stays
            // false and nothing is noted.
            if (basintables::isRequired(*def))
                m_problems.add({BasinProblemKind::MissingFile,
                                table.file,
                                0,
                                {},
                                basintexts::missingFile(),
                                std::nullopt});
        } else {
            // From here on problems name the file as it is spelled on disk, not as the schema
            // spells it.
            table.file = *found;
            // Set before reading, so a file that cannot be read still counts as present; its fault
            // is in the problem list.
            table.present = true;
            loadTable(table, QDir(m_folder).filePath(*found));
        }
        basin.tables.push_back(std::move(table));
    }
    return basin;
}

// Faults of opening and of the CSV format end up in the problem list, so load() goes on with the
// next table.
void BasinFileLoader::loadTable(LoadedTable& table, const QString& path) {
    // A pipe or a device would block or never end: only regular files are opened.
    if (!isRegularFile(path)) {
        m_problems.add({BasinProblemKind::Unreadable,
                        table.file,
                        0,
                        {},
                        basintexts::notRegularFile(),
                        std::nullopt});
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.add({BasinProblemKind::Unreadable,
                        table.file,
                        0,
                        {},
                        basintexts::cannotRead(file.errorString()),
                        std::nullopt});
        return;
    }
    BasinCsvReader reader(file);
    try {
        readRows(table, reader);
    } catch (const BasinCsvError& e) {
        // Rows read before the format error stay in the table; the error carries the line where
        // reading stopped.
        m_problems.add(
            {BasinProblemKind::FileFormat, table.file, e.line(), {}, e.message(), std::nullopt});
    }
}

// The first record is the header and fixes the field count and the mapping for all that follow. A
// missing or malformed header ends the file, since without it no value could be given to a column.
void BasinFileLoader::readRows(LoadedTable& table, BasinCsvReader& reader) {
    const TableDef& def = *table.def;
    BasinCsvRecord record;
    if (!reader.next(record)) {
        m_problems.add({BasinProblemKind::FileFormat,
                        table.file,
                        0,
                        {},
                        basintexts::emptyFile(),
                        std::nullopt});
        return;
    }
    if (!record.problem.isEmpty()) {
        m_problems.add({BasinProblemKind::FileFormat,
                        table.file,
                        record.line,
                        {},
                        record.problem,
                        std::nullopt});
        return;
    }
    // Field i of a line holds schema column fieldColumn[i] (-1: ignored).
    std::vector<int> fieldColumn(record.fields.size(), -1);
    // The reverse mapping: the field that first named each schema column, or -1 while none has. It
    // serves to spot a repeated name.
    std::vector<int> firstField(def.columns.size(), -1);
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        const QString name = record.fields[i].trimmed();
        const int column = table.column(name);
        if (column < 0) {
            // The field keeps its -1 in fieldColumn, so its values are skipped in each record,
            // though it still counts towards the number of fields.
            m_problems.add({BasinProblemKind::UnknownColumn, table.file, record.line, name,
                            basintexts::unknownColumn(), std::nullopt});
        } else if (firstField[column] >= 0) {
            // The first field of that name keeps the column and the repeat is ignored. With a
            // header ID,Name,ID the third field finds firstField 0, and the message says column 1,
            // counted from one.
            m_problems.add({BasinProblemKind::HeaderColumn, table.file, record.line,
                            def.columns[column].name,
                            basintexts::duplicateColumn(firstField[column] + 1), std::nullopt});
        } else {
            firstField[column] = int(i);
            fieldColumn[i] = column;
            table.hasColumn[column] = true;
        }
    }
    // Can only be judged after the whole header has been read. A missing optional column is no
    // fault here; the import fills it with its default.
    for (int column = 0; column < int(def.columns.size()); ++column)
        if (!table.hasColumn[column] && !basintables::isOptionalColumn(def, def.columns[column]))
            m_problems.add({BasinProblemKind::HeaderColumn, table.file, record.line,
                            def.columns[column].name, basintexts::missingColumn(), std::nullopt});
    // Kept apart because the loop below reads each further record into the same object.
    const qsizetype fieldCount = record.fields.size();
    while (reader.next(record)) {
        if (!record.problem.isEmpty()) {
            m_problems.add({BasinProblemKind::FileFormat,
                            table.file,
                            record.line,
                            {},
                            record.problem,
                            std::nullopt});
            continue;
        }
        // With too few or too many fields it is unclear which value belongs to which column, so
        // the record is dropped as a whole and reading goes on.
        if (record.fields.size() != fieldCount) {
            m_problems.add({BasinProblemKind::FieldCount,
                            table.file,
                            record.line,
                            {},
                            basintexts::fieldCount(record.fields.size(), fieldCount),
                            std::nullopt});
            continue;
        }
        LoadedRow row;
        row.line = record.line;
        // One slot for each schema column, in schema order whatever the order in the file. Slots
        // that no field fills stay null.
        row.values.resize(def.columns.size());
        for (qsizetype i = 0; i < fieldCount; ++i) {
            const int column = fieldColumn[i];
            if (column < 0)
                continue;
            // Whether the field was quoted goes along with its text, because the export tells an
            // empty text from a null by the quotes alone.
            basinvalues::Parsed parsed =
                basinvalues::parse(record.fields[i], record.quoted[i], def.columns[column]);
            if (!parsed.problem.isEmpty()) {
                m_problems.add({kindOf(parsed), table.file, record.line, def.columns[column].name,
                                parsed.problem, record.fields[i]});
                // One bit for each schema column: a fault in column 3 sets the value 8. The mask
                // has 64 bits, so a table may have at most 64 columns.
                row.badColumns |= quint64(1) << column;
            } else {
                row.values[column] = std::move(parsed.value);
            }
        }
        // A row with bad values is still added, so its other values remain available to the checks
        // across tables.
        table.rows.push_back(std::move(row));
    }
}

} // namespace fl
