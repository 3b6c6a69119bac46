// The scenario editor on a scenario with 5 000 crop and 5 000 method changes
// (SQLite), against the bare lower bound of the same work, runs interleaved:
//   open   the editor made and shown (both lists read into its tables)
//          | both lists read with one prepared query each;
//   save   one percentage changed in each list, then SaveChanges
//          | in one transaction, the scenario's rows of both tables deleted
//          and inserted again with prepared statements, LastChanged set.
//   bench_scenarioeditor [ROWS] [REPEATS]   (5000 15)
#include "sqlitefile.h"
#include "timing.h"

#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "scenarios/tdgscenarioedit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The order here is a contract: the reader takes the five values by index and the writer binds
// them by index to parameters listed in the same order. Adding or moving a column means changing
// the parameter lists and the loops that count to 5.
const QString cropColumns =
    QStringLiteral("AgroEconID, ScenarioID, MixID, ReplacePercentage, ReplaceEnterprise");
const QString methodColumns =
    QStringLiteral("AgroEconID, ScenarioID, OldMethodID, ReplacePercentage, NewMethodID");

// Creates the schema, a parent scenario 1 with its child 2, and the rows the changes refer to,
// then gives scenario 2 the requested number of crop changes and as many method changes.
void fill(fl::Connection& connection, int rows) {
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::SQLite))
        connection.execute(sql);
    // One transaction around all inserts; without it SQLite would commit each statement on its
    // own, which makes filling thousands of rows very slow.
    connection.beginTransaction();
    connection.execute(QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, "
                                      "ScenarioName, HasChildren) VALUES (1, 0, 'Base', 1)"));
    connection.execute(QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, "
                                      "ScenarioName, HasChildren) VALUES (2, 1, 'Busy', 0)"));
    // IDs 1 to 20 cover every reference made below, where the largest divisor is 20.
    for (int i = 1; i <= 20; ++i) {
        connection.execute(
            QStringLiteral("INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (%1, "
                           "'Region %1')")
                .arg(i));
        connection.execute(QStringLiteral("INSERT INTO IrrigationMethods (MethodID, MethodName, "
                                          "Efficiency) VALUES (%1, 'Method %1', 70)")
                               .arg(i));
        connection.execute(QStringLiteral("INSERT INTO CropEnterprises (EnterpriseID, "
                                          "Description) VALUES (%1, 'Enterprise %1')")
                               .arg(i));
        connection.execute(QStringLiteral("INSERT INTO AltCropMixes (MixID, Description, MixOK) "
                                          "VALUES (%1, 'Mix %1', 1)")
                               .arg(i));
    }
    fl::Statement crop(connection, QStringLiteral("INSERT INTO ScenarioCropChanges (%1) VALUES "
                                                  "(:A, 2, :M, :P, :E)")
                                       .arg(cropColumns));
    fl::Statement method(connection, QStringLiteral("INSERT INTO ScenarioMethodChanges (%1) VALUES "
                                                    "(:A, 2, :O, :P, :N)")
                                         .arg(methodColumns));
    // Different divisors vary the combinations while the IDs stay in range. For i = 25 the crop
    // row gets region 6, mix 7, percentage 25 and enterprise 9; the method row gets region 6, old
    // method 13, percentage 25 and new method 4. Region and mix repeat together after 380 rows,
    // region and old method after 260, so 5000 rows hold repeated pairs.
    for (int i = 0; i < rows; ++i) {
        crop.bind("A", i % 20 + 1);
        crop.bind("M", i % 19 + 1);
        crop.bind("P", i % 100);
        crop.bind("E", i % 17 + 1);
        crop.execute();
        method.bind("A", i % 20 + 1);
        method.bind("O", i % 13 + 1);
        method.bind("P", i % 100);
        method.bind("N", i % 11 + 1);
        method.execute();
    }
    connection.commit();
}

// Both lists in memory, each row holding its five values in the order of the column constants.
struct ReadRows {
    std::vector<std::vector<QVariant>> crops, methods;
};

// Reads both lists through statements the caller keeps, so they are bound and run again rather
// than made anew. The pairs hold pointers, so the loop fills the result directly.
ReadRows lowerBoundRead(fl::Statement& crops, fl::Statement& methods) {
    ReadRows rows;
    for (auto [statement, target] : {std::pair{&crops, &rows.crops}, {&methods, &rows.methods}}) {
        statement->bind("ScenarioID", 2);
        fl::Cursor cursor = statement->openCursor();
        while (cursor.next()) {
            std::vector<QVariant> row;
            for (int c = 0; c < 5; ++c)
                row.push_back(cursor.value(c));
            target->push_back(std::move(row));
        }
    }
    return rows;
}

// Replaces both lists of scenario 2 with the given rows. The insert statements are made in here,
// so making them counts in the time the caller takes.
void lowerBoundWrite(fl::Connection& connection, const ReadRows& rows) {
    connection.beginTransaction();
    connection.execute(QStringLiteral("DELETE FROM ScenarioCropChanges WHERE ScenarioID = 2"));
    connection.execute(QStringLiteral("DELETE FROM ScenarioMethodChanges WHERE ScenarioID = 2"));
    fl::Statement crop(connection, QStringLiteral("INSERT INTO ScenarioCropChanges (%1) VALUES "
                                                  "(:A, :S, :M, :P, :E)")
                                       .arg(cropColumns));
    fl::Statement method(connection, QStringLiteral("INSERT INTO ScenarioMethodChanges (%1) VALUES "
                                                    "(:A, :S, :O, :P, :N)")
                                         .arg(methodColumns));
    for (auto [statement, source] : {std::pair{&crop, &rows.crops}, {&method, &rows.methods}}) {
        // Values are matched to parameters by position: the names must come back in the order they
        // stand in the statement, so that the second one, S, receives ScenarioID from index 1.
        const QStringList names = statement->parameterNames();
        for (const std::vector<QVariant>& row : *source) {
            for (int c = 0; c < 5; ++c)
                statement->bind(names[c], row[std::size_t(c)]);
            statement->execute();
        }
    }
    connection.execute(QStringLiteral("UPDATE Scenarios SET LastChanged = '2026-01-01 "
                                      "00:00:00.000' WHERE ScenarioID = 2"));
    connection.commit();
}

/// One percentage of a list changed, as a user would in its grid.
void changeOne(fl::MemTable& rows, int value) {
    // The value can be set only on a current row in edit state, and post hands the edit to the
    // table before the save.
    rows.first();
    rows.edit();
    rows.setValue(QStringLiteral("ReplacePercentage"), value);
    rows.post();
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, whose constructor picks the platform plugin; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number reads as 0 and so is raised to the minimum, 10 rows or 1 repeat; at
    // least one counted run is left for the medians.
    const int rows = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    // Declared before the connection, so it is destroyed after it and the database is closed by
    // the time the folder is removed.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("editor.db"));
    fl::Connection connection;
    fl::bench::openNewSQLiteFile(connection, file);
    fill(connection, rows);
    fl::ScriptedMessages messages;
    fl::TdmIrrigation irrigation(connection, messages);
    irrigation.tblScenarios().locate(QStringLiteral("ScenarioID"), {2});
    // Both read statements are made once, outside the timed parts, and serve all runs.
    fl::Statement readCrops(connection,
                            QStringLiteral("SELECT %1 FROM ScenarioCropChanges WHERE ScenarioID "
                                           "= :ScenarioID")
                                .arg(cropColumns));
    fl::Statement readMethods(connection,
                              QStringLiteral("SELECT %1 FROM ScenarioMethodChanges WHERE "
                                             "ScenarioID = :ScenarioID")
                                  .arg(methodColumns));

    std::vector<double> open, save, boundOpen, boundSave;
    bool right = true;
    // Counts from 0 through repeats, so 15 repeats make 16 passes; pass 0 is a warm-up.
    for (int run = 0; run <= repeats; ++run) {
        std::unique_ptr<fl::TdgScenarioEdit> dialog;
        const double opened = fl::bench::millisecondsOf([&] {
            dialog = std::make_unique<fl::TdgScenarioEdit>(irrigation, messages);
            dialog->setScenarioID(2);
            dialog->setScenarioName(QStringLiteral("Busy"));
            dialog->setEditable(true);
            dialog->show();
        });
        // Checked before anything is edited: an editor that opens fast because it loaded too few
        // rows must not pass.
        right = right && dialog->cdCropC().recordCount() == rows &&
                dialog->cdMethodC().recordCount() == rows;
        // The edits stay outside the timing. The run number serves as the new percentage, so
        // successive runs write different values.
        changeOne(dialog->cdCropC(), run);
        changeOne(dialog->cdMethodC(), run);
        const double saved = fl::bench::millisecondsOf([&] { dialog->SaveChanges(); });
        // The editor is gone before the bound is timed, and its destruction counts in neither
        // figure.
        dialog.reset();

        ReadRows read;
        const double boundOpened =
            fl::bench::millisecondsOf([&] { read = lowerBoundRead(readCrops, readMethods); });
        // These rows were read after the editor saved, so the counts also show whether the save
        // lost or doubled any.
        right = right && int(read.crops.size()) == rows && int(read.methods.size()) == rows;
        // Writes back just what was read, leaving the next run the same number of rows.
        const double boundSaved =
            fl::bench::millisecondsOf([&] { lowerBoundWrite(connection, read); });
        if (run > 0) {
            open.push_back(opened);
            save.push_back(saved);
            boundOpen.push_back(boundOpened);
            boundSave.push_back(boundSaved);
        }
    }
    const fl::bench::Spread o = fl::bench::spreadOf(open), bo = fl::bench::spreadOf(boundOpen);
    const fl::bench::Spread s = fl::bench::spreadOf(save), bs = fl::bench::spreadOf(boundSave);
    std::printf("scenario editor, %d crop and %d method changes, %d interleaved runs\n", rows, rows,
                repeats);
    std::printf("open  %8.2f ms (%.2f-%.2f)   lower bound %8.2f ms (%.2f-%.2f)   %5.2f x\n",
                o.median, o.low, o.high, bo.median, bo.low, bo.high, o.median / bo.median);
    std::printf("save  %8.2f ms (%.2f-%.2f)   lower bound %8.2f ms (%.2f-%.2f)   %5.2f x\n",
                s.median, s.low, s.high, bs.median, bs.low, bs.high, s.median / bs.median);
    // Wrong row counts fail the run whatever the times. With a bound of 20 ms, a median of up to
    // 60 ms meets the target.
    const bool met = right && o.median <= 3 * bo.median && s.median <= 3 * bs.median;
    std::printf("rows right: %s\ntargets (within 3 x) %s\n", right ? "yes" : "NO",
                met ? "met" : "NOT MET");
    // The exit status carries the verdict, so a script can act on it without parsing the output.
    return met ? 0 : 1;
}
