// The desktop program as a user meets it, measured in child processes:
//
//   - start-up: from the process's start to the main window shown and idle
//     (the event queue drained once after it showed), the login answered by
//     the start-up settings of the benchmark's own ini (auto-fill and
//     auto-submit, which waits its fixed 500 ms), on the demo basin and on
//     basin L;
//   - "Calculate scenarios" pressed on the scenario page of the running main
//     window on basin L, with the progress window shown, against
//     furrowline-calc --yes on a fresh copy of the same basin, interleaved;
//     both by the run's own clock (TdmScenarios' lastRun, which furrowline-calc
//     prints).
//
// Medians of RUNS runs each (default 5). The children run on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
//   bench_mainwindow [RUNS]
//   bench_mainwindow --child startup|calculate PROGRAM   (what a run starts)
#include "app/mainsequence.h"
#include "core/errorreport.h"
#include "core/processrecords.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "data/statement.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/tfrmmain.h"
#include "scenarios/tfrmscenarios.h"
#include "sharedwindows/guardedapplication.h"
#include "sqlitebasin.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, const QString& what) {
    if (!ok) {
        std::fprintf(stderr, "bench_mainwindow: %s\n", qPrintable(what));
        std::exit(1);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ---- the child: the program's own main sequence

fl::TfrmMain* shownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<fl::TfrmMain*>(widget); main && main->isVisible())
            return main;
    return nullptr;
}

int child(int argc, char** argv, const QString& what, const QString& program) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fl::setUpProcessRecords(program);
    fl::GuardedApplication app(argc, argv);
    fl::ScriptedMessages messages; // every box answered with OK or Yes
    QTemporaryDir logFolder;
    fl::ErrorReport report(messages, logFolder.filePath("errors.log"));
    app.setErrorReport(&report);

    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        fl::TfrmMain* main = shownMainWindow();
        if (!main)
            return;
        poll.stop();
        // Idle: whatever the showing queued has run.
        QTimer::singleShot(0, main, [&, main] {
            if (what == QLatin1String("startup")) {
                std::printf("ready\n");
            } else {
                QElapsedTimer clock;
                clock.start();
                main->frmScenarios()->actCalcSenarios()->trigger();
                const double window = clock.nsecsElapsed() / 1e9;
                auto* scenarios = qApp->findChild<fl::TdmScenarios*>();
                std::printf("calculated %.4f %.4f %lld\n", scenarios->lastRun().seconds, window,
                            static_cast<long long>(scenarios->lastRun().resultRows));
            }
            std::fflush(stdout);
            main->close();
        });
    });
    poll.start();
    const int status = fl::runMainSequence(program, messages, report);
    app.setErrorReport(nullptr);
    for (const QString& text : messages.texts())
        if (text.contains(QLatin1String("rror")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    return status;
}

// ---- the parent

using fl::bench::writeSQLiteBasin;

/// The administrator the children log in as. Its password is not the
/// settings' default, which a login would ask to change before it opens.
const char benchPassword[] = "bench password";

/// Adds the administrator "Admin" with benchPassword to the basin at path.
void addAdministrator(const QString& path) {
    fl::Connection connection;
    fl::bench::openSQLiteFile(connection, path);
    fl::Statement add(connection,
                      QStringLiteral("INSERT INTO Users (UserRoleID, UserRoleCode, Firstname, "
                                     "Lastname, Initials, Username, Password, Active) VALUES (1, "
                                     "'ADMIN', 'Bench', 'Bench', 'B', 'Admin', :Password, 1)"));
    add.bind(QStringLiteral("Password"),
             fl::PasswordHash::hash(QString::fromLatin1(benchPassword)));
    add.execute();
}

/// A program folder: the path "furrowline" (no file) beside its connection
/// file and its start-up settings, which log in by themselves.
QString programFolder(const QString& folder, const QString& database) {
    QDir().mkpath(folder);
    QFile con(folder + QStringLiteral("/furrowline.CON"));
    check(con.open(QIODevice::WriteOnly), QStringLiteral("cannot write ") + con.fileName());
    con.write("[HalvornIrrigation]\nProvider=SQLite\nData^Source=" + database.toUtf8() + "\n");
    con.close();
    QFile ini(folder + QStringLiteral("/furrowline.ini"));
    check(ini.open(QIODevice::WriteOnly), QStringLiteral("cannot write ") + ini.fileName());
    ini.write(QByteArray("[Login]\nAutoFillLogin=true\nAutoSubmitLogin=true\nLoginUserName=Admin\n"
                         "LoginPassword=") +
              benchPassword + "\nDefaultAdminUserName=Admin\nDefaultAdminPassword=Admin\n");
    ini.close();
    return folder + QStringLiteral("/furrowline");
}

void copyFresh(const QString& from, const QString& to) {
    QFile::remove(to);
    check(QFile::copy(from, to), QStringLiteral("cannot copy ") + from);
}

/// Runs a child and returns its wall time and its output.
struct ChildRun {
    double seconds = 0;
    QString output;
};

ChildRun runChild(const QString& self, const QString& what, const QString& program) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(self, {QStringLiteral("--child"), what, program});
    check(process.waitForStarted(), QStringLiteral("cannot start ") + self);
    QString output;
    double seconds = 0;
    while (seconds == 0 && process.waitForReadyRead(120000)) {
        output += QString::fromLocal8Bit(process.readAllStandardOutput());
        if (output.contains(QLatin1Char('\n')))
            seconds = clock.nsecsElapsed() / 1e9;
    }
    check(process.waitForFinished(120000) && process.exitCode() == 0 && seconds > 0,
          QStringLiteral("the child (%1) failed: %2").arg(what, output));
    return {seconds, output + QString::fromLocal8Bit(process.readAllStandardOutput())};
}

double calcToolSeconds(const QString& con) {
    QProcess process;
    process.start(QStringLiteral(FL_CALC_TOOL), {con, QStringLiteral("--yes")});
    check(process.waitForFinished(300000) && process.exitCode() == 0,
          QStringLiteral("furrowline-calc failed: ") +
              QString::fromLocal8Bit(process.readAllStandardError()));
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("stored in ([0-9.]+) s")).match(out);
    check(m.hasMatch(), QStringLiteral("furrowline-calc said: ") + out);
    return m.captured(1).toDouble();
}

int parent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The children's Qt wants a private runtime folder, as under a login session.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/furrowline-runtime-bench");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    check(folder.isValid(), QStringLiteral("no temporary folder"));

    const QString demo = folder.filePath(QStringLiteral("demo.db"));
    const QString large = folder.filePath(QStringLiteral("large.db"));
    writeSQLiteBasin(demo, fl::BasinGenerator::demo());
    writeSQLiteBasin(large, fl::BasinGenerator::synthetic(fl::BasinSize::large()));
    addAdministrator(demo);
    addAdministrator(large);
    const QString demoProgram = programFolder(folder.filePath(QStringLiteral("demo")), demo);
    const QString largeProgram = programFolder(folder.filePath(QStringLiteral("large")), large);

    std::printf("start-up to the main window shown and idle, median of %d (s):\n", runs);
    for (const auto& [name, program] :
         {std::pair{"demo basin", demoProgram}, std::pair{"basin L", largeProgram}}) {
        runChild(self, QStringLiteral("startup"), program); // warms the caches
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(runChild(self, QStringLiteral("startup"), program).seconds);
        const double m = median(times);
        std::printf("  %-12s %.3f   (%.3f without the login's 500 ms auto-submit wait)\n", name, m,
                    m - 0.5);
    }

    // The calculation: each run on a fresh copy of L, interleaved.
    const QString windowCopy = folder.filePath(QStringLiteral("window.db"));
    const QString toolCopy = folder.filePath(QStringLiteral("tool.db"));
    const QString windowProgram =
        programFolder(folder.filePath(QStringLiteral("window")), windowCopy);
    const QString toolCon =
        QFileInfo(programFolder(folder.filePath(QStringLiteral("tool")), toolCopy)).absolutePath() +
        QStringLiteral("/furrowline.CON");
    std::vector<double> windowRun, windowWall, tool;
    long long rows = 0;
    for (int i = 0; i < runs; ++i) {
        copyFresh(large, windowCopy);
        const ChildRun run = runChild(self, QStringLiteral("calculate"), windowProgram);
        const QStringList parts = run.output.section(QStringLiteral("calculated "), 1).split(' ');
        check(parts.size() >= 3, QStringLiteral("the window said: ") + run.output);
        windowRun.push_back(parts[0].toDouble());
        windowWall.push_back(parts[1].toDouble());
        rows = parts[2].trimmed().toLongLong();
        copyFresh(large, toolCopy);
        tool.push_back(calcToolSeconds(toolCon));
    }
    const double w = median(windowRun);
    const double t = median(tool);
    std::printf("\"Calculate scenarios\" on basin L, median of %d (s), %lld result rows:\n", runs,
                rows);
    std::printf("  in the main window  %.3f   (%.3f from the press to the end)\n", w,
                median(windowWall));
    std::printf("  furrowline-calc     %.3f\n", t);
    std::printf("  window / tool       %.2f x   (target <= 1.3 x)\n", w / t);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return parent(argc, argv);
}
