// The program's main sequence on a real database of both backends: the
// splash steps, a cancelled login, and a normal run to the logout.
#include "app/mainsequence.h"
#include "app/signalcloser.h"

#include "app/tfrmnavlogin.h"
#include "app/tfrmnavsplash.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "core/tdebug.h"
#include "data/passwordhash.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "loginfixtures.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindow/tfrmdebug.h"
#include "mainwindow/tfrmmain.h"
#include "scenarios/tfrmscenarios.h"
#include "sharedwindows/images.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"
#include "users/tfrmusers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

template <typename T>
T* topLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget))
            return found;
    return nullptr;
}

class MainSequence : public fl::test::BackendTest {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().runFile("engine/basin.sql");
        executable = folder.filePath("furrowline");
        fl::test::writeTextFile(folder.filePath("furrowline.CON"),
                                fl::test::connectionFileFor(db().connectionString()));
        fl::Debug.DefaultAdminUserName = "Admin";
        fl::Debug.DefaultAdminPassword = "Admin";
        fl::Debug.LoginUserName = "Admin";
        fl::Debug.LoginPassword = "Admin";
        fl::Debug.AutoFillLogin = true;
        report = std::make_unique<fl::ErrorReport>(messages, folder.filePath("errors.log"));
        loginsBefore = fl::test::storedLogins(db().connection()).size();
    }

    /// Runs the sequence; `step` is called every few milliseconds while it
    /// runs (inside the login's and the main window's event loops) until it
    /// returns true. A sequence that hangs is ended after 20 seconds.
    int run(const std::function<bool()>& step) {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (step())
                poll.stop();
        });
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            hung = true;
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            if (fl::TfrmMain* main = topLevel<fl::TfrmMain>())
                main->close();
        });
        watchdog.start(20000);
        return fl::runMainSequence(executable, messages, *report, settingsProblems);
    }

    fl::test::ProcessRecordsGuard records;
    QTemporaryDir folder;
    QString executable;
    fl::ScriptedMessages messages;
    std::unique_ptr<fl::ErrorReport> report;
    bool hung = false;
    qsizetype loginsBefore = 0;
    QStringList settingsProblems;
};

TEST_P(MainSequence, ACancelledLoginEndsWithoutTheModulesAndTheMainWindow) {
    bool cancelled = false;
    QString status;
    QStringList steps;
    const int exitCode = run([&] {
        EXPECT_EQ(qApp->findChild<fl::TdmIrrigation*>(), nullptr);
        EXPECT_EQ(topLevel<fl::TfrmMain>(), nullptr);
        auto* login = qobject_cast<fl::TfrmNavLogin*>(QApplication::activeModalWidget());
        if (!login)
            return false;
        const fl::TfrmNavSplash* splash = topLevel<fl::TfrmNavSplash>();
        if (splash) {
            status = splash->labSplashInfo()->text();
            steps = splash->memSplashInfo()->toPlainText().split('\n');
        }
        login->reject();
        cancelled = true;
        return true;
    });
    EXPECT_FALSE(hung);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(qApp->findChild<fl::TdmIrrigation*>(), nullptr);
    EXPECT_EQ(topLevel<fl::TfrmMain>(), nullptr);
    EXPECT_EQ(topLevel<fl::TfrmNavSplash>(), nullptr); // released with the connection module
    EXPECT_EQ(fl::test::storedLogins(db().connection()).size(), loginsBefore);

    // The status line holds the latest step, the list every step, each after a space.
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(status, steps.last());
    for (const QString& step : steps)
        EXPECT_TRUE(step.startsWith(' ') && step.size() > 1) << step.toStdString();
}

TEST_P(MainSequence, ANormalRunShowsTheMainWindowAndEndsWithTheLogoutWritten) {
    bool seen = false;
    const int exitCode = run([&] {
        // The default administrator's first login: Login by hand, then the
        // new password it asks for, typed twice.
        if (auto* login = qobject_cast<fl::TfrmNavLogin*>(QApplication::activeModalWidget())) {
            if (!login->asksNewPassword()) {
                login->btnLogin()->click();
            } else {
                login->labNewPass()->setText("green fields");
                login->labRepeatPass()->setText("green fields");
                login->btnLogin()->click();
            }
            return false;
        }
        fl::TfrmMain* main = topLevel<fl::TfrmMain>();
        if (!main || !main->isVisible())
            return false;
        seen = true;
        // Made in order, all owned by the application; the splash stays behind.
        EXPECT_NE(qApp->findChild<fl::TdmIrrigation*>(), nullptr);
        EXPECT_NE(qApp->findChild<fl::TdmScenarios*>(), nullptr);
        EXPECT_NE(topLevel<fl::TfrmNavSplash>(), nullptr);
        const fl::TfrmDebug* debug = topLevel<fl::TfrmDebug>();
        EXPECT_NE(debug, nullptr);
        if (debug) {
            EXPECT_FALSE(debug->isVisible());
            EXPECT_EQ(debug->windowTitle(), "frmDebug");
            EXPECT_EQ(debug->size(), QSize(889, 515));
        }
        EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
        // Every window carries the program's icon, not a generic one.
        const QImage icon = fl::programIcon().pixmap(32, 32).toImage();
        EXPECT_FALSE(icon.isNull());
        for (const QWidget* window :
             {static_cast<const QWidget*>(main), static_cast<const QWidget*>(debug)})
            if (window)
                EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage(), icon);
        // The default administrator was just made: after the information
        // box the window opens on the users page, ready for a new password.
        EXPECT_TRUE(messages.texts().join('\n').contains("System/Users page"));
        EXPECT_EQ(main->pcMain()->currentWidget(), main->tsSystem());
        EXPECT_EQ(main->focusWidget(), main->frmUsers()->edtCurrentPassword());
        const QList<fl::test::LoginRow> logins = fl::test::storedLogins(db().connection());
        EXPECT_EQ(logins.size(), loginsBefore + 1);
        EXPECT_TRUE(!logins.isEmpty() && logins.last().timeEnd.isNull());
        main->actExit()->trigger();
        return true;
    });
    EXPECT_FALSE(hung);
    EXPECT_TRUE(seen);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(topLevel<fl::TfrmMain>(), nullptr);
    EXPECT_EQ(topLevel<fl::TfrmDebug>(), nullptr);
    EXPECT_EQ(topLevel<fl::TfrmNavSplash>(), nullptr);
    EXPECT_EQ(qApp->findChild<fl::TdmIrrigation*>(), nullptr);
    const QList<fl::test::LoginRow> logins = fl::test::storedLogins(db().connection());
    ASSERT_EQ(logins.size(), loginsBefore + 1);
    EXPECT_FALSE(logins.last().timeEnd.isNull());
    EXPECT_GE(logins.last().timeEnd.toDateTime(), logins.last().timeStart);
    EXPECT_TRUE(fl::PasswordHash::verify(
        fl::test::storedUsers(db().connection(), "Password").last().toString(), "green fields"));
}

TEST_P(MainSequence, AnAutomaticLoginWithTheDefaultPasswordEndsWithAMessage) {
    fl::Debug.AutoSubmitLogin = true;
    bool mainShown = false;
    const int exitCode = run([&] {
        mainShown = mainShown || topLevel<fl::TfrmMain>() != nullptr;
        return false;
    });
    EXPECT_FALSE(hung);
    EXPECT_FALSE(mainShown);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.texts().join('\n').contains("still the default one"));
    const QList<fl::test::LoginRow> logins = fl::test::storedLogins(db().connection());
    ASSERT_EQ(logins.size(), loginsBefore + 1);
    EXPECT_FALSE(logins.last().timeEnd.isNull());
}

TEST_P(MainSequence, AnOrdinaryLoginOpensOnHome) {
    fl::test::addUser(db().connection(), {"ida", fl::test::hashOf("tulip tulip")});
    fl::Debug.LoginUserName = "ida";
    fl::Debug.LoginPassword = "tulip tulip";
    fl::Debug.AutoSubmitLogin = true;
    bool seen = false;
    run([&] {
        fl::TfrmMain* main = topLevel<fl::TfrmMain>();
        if (!main || !main->isVisible())
            return false;
        seen = true;
        EXPECT_EQ(main->pcMain()->currentWidget(), main->tsHome());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        main->actExit()->trigger();
        return true;
    });
    EXPECT_FALSE(hung);
    EXPECT_TRUE(seen);
}

// The start-up settings that were not used are told on the splash window and
// in the error log, not only on a terminal the desktop user never sees.
TEST_P(MainSequence, SettingsProblemsAreSplashStepsAndLogged) {
    const QString problem = "The setting Login/AutoSubmitLogin in \"furrowline.ini\" is \"nope\", "
                            "which is neither true nor false; false is used.";
    settingsProblems = {problem};
    QStringList steps;
    EXPECT_EQ(run([&] {
                  auto* login = qobject_cast<fl::TfrmNavLogin*>(QApplication::activeModalWidget());
                  if (!login)
                      return false;
                  if (const fl::TfrmNavSplash* splash = topLevel<fl::TfrmNavSplash>())
                      steps = splash->memSplashInfo()->toPlainText().split('\n');
                  login->reject();
                  return true;
              }),
              0);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), ' ' + problem);
    EXPECT_TRUE(steps.contains(" Connected")) << steps.join('|').toStdString();
    QFile log(report->logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("Start-up settings\t" + problem)) << logged.toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

// A start that failed ends with 1, so that a launcher or a script can tell it
// from a normal end or a cancelled login (0).
TEST_P(MainSequence, AFailedStartEndsWithOne) {
    const auto cancelLogin = [] {
        auto* login = qobject_cast<fl::TfrmNavLogin*>(QApplication::activeModalWidget());
        if (login)
            login->reject();
        return login != nullptr;
    };
    const QString file = folder.filePath("furrowline.CON");

    QFile::remove(file);
    EXPECT_EQ(run(cancelLogin), 1) << "no connection file";

    fl::test::writeTextFile(file, "[HalvornIrrigation]\nProvider=SQLite\nData^Source=" +
                                      folder.filePath("no/such/folder/basin.db").toUtf8());
    EXPECT_EQ(run(cancelLogin), 1) << "a database that does not open";

    // The login meets a database error (shown by the general error report),
    // then the user gives up.
    fl::test::writeTextFile(file, fl::test::connectionFileFor(db().connectionString()));
    db().run("DROP TABLE Logins");
    db().run("DROP TABLE Users");
    bool failedAtLogin = false;
    EXPECT_EQ(run([&] {
                  auto* login = qobject_cast<fl::TfrmNavLogin*>(QApplication::activeModalWidget());
                  if (!login)
                      return false;
                  EXPECT_ANY_THROW(login->btnClickExecute(login->btnLogin()));
                  failedAtLogin = true;
                  login->reject();
                  return true;
              }),
              1);
    EXPECT_TRUE(failedAtLogin);
    EXPECT_FALSE(hung);
}

// A signal to end (here SIGTERM, raised in this process) closes the main
// window as Exit does: the description typed but not yet stored is stored,
// and the login record gets its end time.
TEST_P(MainSequence, AnEndSignalClosesTheMainWindowAsExitDoes) {
    fl::test::addUser(db().connection(), {"ida", fl::test::hashOf("tulip tulip")});
    fl::Debug.LoginUserName = "ida";
    fl::Debug.LoginPassword = "tulip tulip";
    fl::Debug.AutoSubmitLogin = true;
    const fl::SignalCloser closer;
    bool typed = false;
    run([&] {
        fl::TfrmMain* main = topLevel<fl::TfrmMain>();
        if (!main || !main->isVisible() || QApplication::activeModalWidget())
            return false;
        main->pcMain()->setCurrentWidget(main->tsScenarios());
        main->activateWindow();
        auto* description = main->frmScenarios()->findChild<QPlainTextEdit*>("dbmDescription");
        if (!description)
            return true;
        description->setFocus();
        QTest::keyClicks(description, " after a signal");
        typed = true;
        std::raise(SIGTERM);
        return true;
    });
    EXPECT_FALSE(hung);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(closer.requested());
    EXPECT_EQ(topLevel<fl::TfrmMain>(), nullptr);
    const QList<QVariantList> descriptions = fl::test::storedRows(
        db().connection(), "SELECT Description FROM Scenarios WHERE Description LIKE '%signal%'");
    EXPECT_EQ(descriptions.size(), 1);
    const QList<fl::test::LoginRow> logins = fl::test::storedLogins(db().connection());
    ASSERT_EQ(logins.size(), loginsBefore + 1);
    EXPECT_FALSE(logins.last().timeEnd.isNull());
}

// A basin whose map label tables hold only their described label columns
// (no Map_HVZones.ZoneID, no Map_HVAgroEconRegions.AgroEconID): the program
// starts and every page and sub-page opens without an error.
TEST_P(MainSequence, EveryPageOpensOnMapTablesWithOnlyTheirLabels) {
    db().connection().execute("ALTER TABLE Map_HVZones DROP COLUMN ZoneID");
    db().connection().execute("ALTER TABLE Map_HVAgroEconRegions DROP COLUMN AgroEconID");
    fl::test::addUser(db().connection(), {"ida", fl::test::hashOf("tulip tulip")});
    fl::Debug.LoginUserName = "ida";
    fl::Debug.LoginPassword = "tulip tulip";
    fl::Debug.AutoSubmitLogin = true;
    int pagesShown = 0;
    const int exitCode = run([&] {
        fl::TfrmMain* main = topLevel<fl::TfrmMain>();
        if (!main || !main->isVisible())
            return false;
        for (fl::PageControl* pages : main->findChildren<fl::PageControl*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                // A tab may refuse (results out of date): answered by the script.
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
                ++pagesShown;
            }
        }
        main->actExit()->trigger();
        return true;
    });
    EXPECT_FALSE(hung);
    EXPECT_EQ(exitCode, 0);
    EXPECT_GE(pagesShown, 8); // the main tabs and the sub-tabs
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains("no such column") || text.contains("does not exist") ||
                     text.contains("rror"))
            << text.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("errors.log")));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(MainSequence);

} // namespace
