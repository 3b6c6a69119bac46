// The main window on a shared database.
//
// A PostgreSQL server process that goes in the middle of a calculation, of
// the scenario editor's save, of a crop mix save, of an inherit, in a commit,
// or while the window waits for the user; a server stopped the hard way in
// the middle of a run. Each time the error report says that the connection
// was lost, with the engine's text, nothing is half-stored, later actions say
// the same once each, and the window closes cleanly.
//
// A SQLite file that another writer holds: the window says that the database
// is busy once the busy timeout has passed, and changes nothing.
#include "mainwindow/tfrmmain.h"

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "cropmix/tfrmcropmix.h"
#include "data/connection.h"
#include "data/memtable.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindowparts.h"
#include "scenarios/tdgscenarioedit.h"
#include "scenarios/tfrmscenarios.h"
#include "support/killableserver.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace fl;

const QString lost = QStringLiteral("The connection to the database server was lost.");
const QString terminated = QStringLiteral("terminating connection due to administrator command");

void executeRaw(Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << "\nin "
                                 << sql.toStdString();
}

/// Every row of the tables the window writes, as text: equal texts, equal data.
QString storedRows(Connection& connection) {
    QString text;
    for (const char* sql : {"SELECT ScenarioID, ParentID, ScenarioName, HasChildren, LastChanged, "
                            "LastCalculated, IsCalculated FROM Scenarios ORDER BY ScenarioID",
                            "SELECT ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, "
                            "MixID FROM ScenarioCropChanges ORDER BY 1, 2, 3, 4, 5",
                            "SELECT ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, "
                            "NewMethodID FROM ScenarioMethodChanges ORDER BY 1, 2, 3, 4, 5",
                            "SELECT ScenarioID, AreaID, Annual, GrossMargin_Rk FROM "
                            "ScenarioResults ORDER BY 1, 2, 3, 4",
                            "SELECT MixID, Description, MixOK, Comment FROM AltCropMixes ORDER "
                            "BY MixID",
                            "SELECT MixID, CropID, CropPercentage FROM AltCropMixDetails ORDER BY "
                            "1, 2, 3"}) {
        const RowSet rows = Statement(connection, QString::fromLatin1(sql)).open();
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < rows.columns().size(); ++c)
                values.append(rows.value(r, c).toString());
            text += values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        text += QLatin1String("--\n");
    }
    return text;
}

enum class Action { Calculate, EditScenario, EditCropMix, Inherit, ShowResults };

/// Records what the error report shows, with the context it names.
class RecordingPresenter : public ErrorReportPresenter {
public:
    void present(const ErrorReportEntry& entry) noexcept override { entries.append(entry); }
    QList<ErrorReportEntry> entries;
};

/// The modules and the main window on a connection of their own, and what
/// the user does in them.
class WindowRig : public test::MainWindowParts {
public:
    explicit WindowRig(Connection& window)
        : m_window(window) {}
    ~WindowRig() { close(); }

    void open() {
        ASSERT_NO_FATAL_FAILURE(
            makeModules(m_window, messages, progress, m_logFolder.filePath("errors.log")));
        report->setPresenter(&presenter);
        showMain(messages);
        clear();
    }

    void clear() {
        messages.clear();
        presenter.entries.clear();
    }

    /// Every message shown so far, for a failure's description.
    QString everything() const {
        QStringList texts;
        for (const ErrorReportEntry& entry : presenter.entries)
            texts.append(QStringLiteral("[report, %1] %2").arg(entry.context, entry.message));
        for (const ScriptedMessages::Shown& shown : messages.shown())
            texts.append(QStringLiteral("[box] ") + shown.request.text);
        return texts.join(QLatin1String("\n---\n"));
    }

    /// Closes the window and releases the modules, as the program's end does.
    void close() {
        if (main) {
            main->close();
            QApplication::processEvents();
        }
        releaseParts();
    }

    void act(Action action) {
        TfrmScenarios& page = *main->frmScenarios();
        switch (action) {
        case Action::Calculate:
            page.actCalcSenariosExecute();
            break;
        case Action::EditScenario:
            ASSERT_TRUE(irrigation->tblScenarios().locate("ScenarioID", {2}));
            page.setEditorRunner([](TdgScenarioEdit& dialog) {
                dialog.show();
                MemTable& crops = dialog.cdCropC();
                crops.first();
                crops.edit();
                crops.setValue(QStringLiteral("ReplacePercentage"), 15);
                crops.post();
                dialog.accept();
            });
            page.actEditScenarioExecute();
            page.setEditorRunner(nullptr);
            break;
        case Action::EditCropMix:
            saveMixShares(1, 55.0, 45.0);
            break;
        case Action::Inherit:
            ASSERT_TRUE(irrigation->tblScenarios().locate("ScenarioID", {2}));
            page.actInheritScenarioExecute();
            break;
        case Action::ShowResults: {
            // The Scenarios tab, then its Results tab, as the user clicks them.
            const auto click = [](PageControl& tabs, int index) {
                QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                                  tabs.tabBar()->tabRect(index).center());
            };
            click(*main->pcMain(), 1);
            click(*main->pcScenarios(), main->pcScenarios()->indexOf(main->tsResults()));
            EXPECT_NE(main->pcScenarios()->currentWidget(), main->tsResults());
            click(*main->pcMain(), 0);
            break;
        }
        }
        // Whatever a failure left for later runs now: a box that came back
        // on its own would be counted.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    /// The texts of the error reports and error boxes shown so far.
    QStringList errors() const {
        QStringList texts;
        for (const ErrorReportEntry& entry : presenter.entries)
            texts.append(entry.message);
        for (const ScriptedMessages::Shown& shown : messages.shown())
            if (shown.request.kind == MessageKind::Error)
                texts.append(shown.request.text);
        return texts;
    }

    ScriptedMessages messages;
    RecordingPresenter presenter;
    test::RecordingProgressFactory progress;

private:
    Connection& m_window;
    QTemporaryDir m_logFolder;
};

/// After the loss, every later action says the same, once: no box comes
/// back on its own, and no other failure stands in for the first.
void expectLaterActionsSayTheConnectionWasLost(WindowRig& rig, const QString& engineText) {
    for (Action next :
         {Action::Inherit, Action::Calculate, Action::EditScenario, Action::ShowResults}) {
        rig.clear();
        rig.act(next);
        const QStringList shown = rig.errors();
        ASSERT_EQ(shown.size(), 1) << rig.everything().toStdString();
        EXPECT_TRUE(shown[0].startsWith(lost + ' ')) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(engineText)) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains("not open")) << shown[0].toStdString();
    }
}

// ---- a server process that goes

/// What the user does, and where the server process is to end.
struct Case {
    const char* name;
    /// The table whose write ends the window's server process ("" for none:
    /// it is ended from outside before the action).
    const char* table;
    /// The end comes at the commit (a deferred trigger) rather than at the write.
    bool atCommit;
    Action action;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LostConnectionInTheWindow : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_db.runFile("engine/basin.sql");
        // The window's own connection: the test's stays to look and to end it.
        m_window.setConnectionString(m_db.connectionString());
        m_window.open();
        rig.open();
    }

    void TearDown() override { rig.close(); }

    /// The window's server process ends itself at the first write of table
    /// (at the commit after such a write when atCommit).
    void endSessionAt(const QString& table, bool atCommit) {
        executeRaw(m_db.connection(), QStringLiteral(R"sql(
            CREATE FUNCTION fl_end_session() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                PERFORM pg_terminate_backend(pg_backend_pid());
                PERFORM pg_sleep(5);
                RETURN NULL;
            END $$)sql"));
        executeRaw(m_db.connection(),
                   atCommit ? QStringLiteral("CREATE CONSTRAINT TRIGGER end_session AFTER INSERT "
                                             "OR UPDATE OR DELETE ON %1 DEFERRABLE INITIALLY "
                                             "DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                                             "fl_end_session()")
                                  .arg(table)
                            : QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT OR UPDATE "
                                             "OR DELETE ON %1 FOR EACH STATEMENT EXECUTE "
                                             "FUNCTION fl_end_session()")
                                  .arg(table));
    }

    /// Ends the window's server process from outside, as an administrator's
    /// pg_terminate_backend does, and waits until it is gone.
    void terminateWindowSession() {
        executeRaw(m_db.connection(),
                   "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname "
                   "= current_database() AND pid <> pg_backend_pid()");
    }

    test::TestDatabase m_db{Backend::PostgreSQL};
    Connection m_window;
    WindowRig rig{m_window};
};

TEST_P(LostConnectionInTheWindow, IsReportedOnceNothingIsHalfStoredAndTheWindowCloses) {
    const Case& c = GetParam();
    const QString before = storedRows(m_db.connection());
    if (*c.table)
        endSessionAt(QString::fromLatin1(c.table), c.atCommit);
    else
        terminateWindowSession();

    rig.act(c.action);
    const QStringList shown = rig.errors();
    ASSERT_EQ(shown.size(), 1) << rig.everything().toStdString();
    EXPECT_TRUE(shown[0].startsWith(lost + ' ')) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(terminated)) << shown[0].toStdString();
    // Only a commit that was cut off leaves its outcome unknown.
    EXPECT_EQ(shown[0].contains("it is not known whether"), c.atCommit) << shown[0].toStdString();
    EXPECT_TRUE(m_window.isLost());
    EXPECT_EQ(storedRows(m_db.connection()), before);

    expectLaterActionsSayTheConnectionWasLost(rig, terminated);
    EXPECT_EQ(storedRows(m_db.connection()), before);

    rig.clear();
    rig.close();
    EXPECT_TRUE(rig.everything().isEmpty()) << rig.everything().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LostConnectionInTheWindow,
    ::testing::Values(
        Case{"Calculation", "ScenarioResults", false, Action::Calculate},
        Case{"CalculationCommit", "Scenarios", true, Action::Calculate},
        Case{"ScenarioEditorSave", "ScenarioCropChanges", false, Action::EditScenario},
        Case{"ScenarioEditorCommit", "ScenarioCropChanges", true, Action::EditScenario},
        Case{"CropMixSave", "AltCropMixDetails", false, Action::EditCropMix},
        Case{"CropMixCommit", "AltCropMixDetails", true, Action::EditCropMix},
        Case{"Inherit", "Scenarios", false, Action::Inherit},
        Case{"InheritCommit", "Scenarios", true, Action::Inherit},
        Case{"IdleBeforeInherit", "", false, Action::Inherit},
        Case{"IdleBeforeCalculation", "", false, Action::Calculate},
        Case{"IdleBeforeScenarioEditor", "", false, Action::EditScenario},
        Case{"IdleBeforeCropMixEditor", "", false, Action::EditCropMix}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- a server stopped the hard way

/// Runs a script of the program's dialect in one transaction.
void loadScript(Connection& connection, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    connection.beginTransaction();
    for (const QString& sql : test::splitScript(QString::fromUtf8(file.readAll())))
        Statement(connection, sql).execute();
    connection.commit();
}

// pg_ctl stop -m immediate in the middle of a run, on a server of the test's
// own: the run reports the lost connection, later actions say the same, the
// window closes, and the server, started again, holds what it held before.
TEST(ServerStoppedInTheWindow, MidRunIsALostConnectionAndNothingIsStored) {
    test::KillableServer server;
    const QString basin = server.createDatabase(QStringLiteral("basin"));
    Connection helper;
    helper.setConnectionString(basin);
    helper.open();
    loadScript(helper, QStringLiteral(FL_FIXTURES_DIR "/engine/basin.sql"));
    const QString before = storedRows(helper);
    helper.close();

    Connection window;
    window.setConnectionString(basin);
    window.open();
    {
        WindowRig rig(window);
        rig.open();
        bool stopped = false;
        rig.progress.onReport = [&](const test::ProgressReport& report) {
            if (!stopped && report.message.contains("(1/")) {
                stopped = true;
                server.crash();
            }
        };
        rig.act(Action::Calculate);
        ASSERT_TRUE(stopped);
        const QStringList shown = rig.errors();
        ASSERT_EQ(shown.size(), 1) << rig.everything().toStdString();
        EXPECT_TRUE(shown[0].startsWith(lost + ' ')) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("nothing of it was stored")) << shown[0].toStdString();
        EXPECT_TRUE(window.isLost());

        expectLaterActionsSayTheConnectionWasLost(rig, QString());
        rig.clear();
        rig.close();
        EXPECT_TRUE(rig.everything().isEmpty()) << rig.everything().toStdString();
    }

    server.resume();
    helper.open();
    EXPECT_EQ(storedRows(helper), before);
}

// ---- a SQLite file that another writer holds

class BusyDatabaseInTheWindow : public ::testing::TestWithParam<Action> {
protected:
    void SetUp() override {
        m_db.runFile("engine/basin.sql");
        m_window.setConnectionString(m_db.connectionString());
        m_window.open();
        // Short waits keep the test short; the behaviour is the same at 5 s.
        m_window.setBusyTimeout(300);
        rig.open();
        rig.scenarios->setRunLockWait(std::chrono::milliseconds(600));
    }

    void TearDown() override { rig.close(); }

    test::TestDatabase m_db{Backend::SQLite};
    Connection m_window;
    WindowRig rig{m_window};
};

// The other writer is the test's own connection, in a write transaction:
// the window's change waits the busy timeout and then says the database is
// busy (a run as well: the writer is no calculation), and changes nothing;
// once the other writer is done the same action goes through.
TEST_P(BusyDatabaseInTheWindow, SaysSoAfterTheBusyTimeoutAndChangesNothing) {
    const QString before = storedRows(m_db.connection());
    m_db.connection().beginImmediateTransaction();
    rig.act(GetParam());
    m_db.connection().rollback();
    const QStringList shown = rig.errors();
    ASSERT_EQ(shown.size(), 1) << rig.everything().toStdString();
    // A run too: the writer is no calculation (it holds no calculation lock).
    EXPECT_TRUE(shown[0].startsWith("The database is busy. ")) << shown[0].toStdString();
    EXPECT_EQ(storedRows(m_db.connection()), before);

    rig.clear();
    rig.act(GetParam());
    EXPECT_TRUE(rig.errors().isEmpty()) << rig.errors().join('\n').toStdString();
    EXPECT_NE(storedRows(m_db.connection()), before);
}

INSTANTIATE_TEST_SUITE_P(Operations, BusyDatabaseInTheWindow,
                         ::testing::Values(Action::Calculate, Action::EditScenario,
                                           Action::EditCropMix, Action::Inherit),
                         [](const ::testing::TestParamInfo<Action>& info) {
                             switch (info.param) {
                             case Action::Calculate:
                                 return std::string("Calculation");
                             case Action::EditScenario:
                                 return std::string("ScenarioEditorSave");
                             case Action::EditCropMix:
                                 return std::string("CropMixSave");
                             case Action::Inherit:
                                 return std::string("Inherit");
                             case Action::ShowResults:
                                 return std::string("ShowResults");
                             }
                             return std::string();
                         });

} // namespace
