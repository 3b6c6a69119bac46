/*
 * Checks how the start settings are read from an ini file and handed on to the application and
 * login objects. Most tests write a small file into a temporary folder, load it, and compare the
 * values with the defaults and the list of problems with what the user should be told. A missing
 * file is no problem, while a file that cannot be used gives the defaults and one problem text.
 * The later tests run a table of switch texts and check which fields applyTo() changes.
 */
#include "core/startupsettings.h"
#include "core/tappinfo.h"
#include "core/tdebug.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Compares the nine values but not problems(), so that a load that fell back can be compared with
// plain defaults. A new setting has to be added here too, or the tests that rely on this
// comparison will not notice it.
void expectSameValues(const fl::StartupSettings& a, const fl::StartupSettings& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.module, b.module);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.autoFillLogin, b.autoFillLogin);
    EXPECT_EQ(a.autoSubmitLogin, b.autoSubmitLogin);
    EXPECT_EQ(a.loginUserName, b.loginUserName);
    EXPECT_EQ(a.loginPassword, b.loginPassword);
    EXPECT_EQ(a.defaultAdminUserName, b.defaultAdminUserName);
    EXPECT_EQ(a.defaultAdminPassword, b.defaultAdminPassword);
}

// Each test gets a folder of its own, which QTemporaryDir removes together with the fixture.
class StartupSettingsFile : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        return fl::test::writeFileIn(folder, QStringLiteral("furrowline.ini"), bytes);
    }

    QTemporaryDir folder;
};

TEST(StartupSettings, ShippedDefaults) {
    const fl::StartupSettings s = fl::StartupSettings::defaults();
    EXPECT_EQ(s.name, QStringLiteral("Halvorn"));
    EXPECT_EQ(s.module, QStringLiteral("Furrowline"));
    // Only the presence of a text is checked, so the wording can change without touching this
    // test.
    EXPECT_FALSE(s.description.isEmpty());
    EXPECT_TRUE(s.autoFillLogin);
    EXPECT_TRUE(s.autoSubmitLogin);
    EXPECT_EQ(s.loginUserName, QString());
    EXPECT_EQ(s.loginPassword, QString());
    EXPECT_EQ(s.defaultAdminUserName, QStringLiteral("Admin"));
    EXPECT_EQ(s.defaultAdminPassword, QStringLiteral("Admin"));
}

TEST(StartupSettings, ShippedFileHoldsTheDefaultsAndSitsBesideThePrograms) {
    for (const char* path : {FL_SHIPPED_SETTINGS, FL_BUILT_SETTINGS}) {
        const fl::StartupSettings s = fl::StartupSettings::load(QString::fromUtf8(path));
        // This check carries the test: a missing file also loads as the defaults with no problem,
        // so the other two checks would pass without any file.
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(path))) << path;
        EXPECT_TRUE(s.problems().isEmpty()) << path;
        expectSameValues(s, fl::StartupSettings::defaults());
    }
}

// The file name does not follow the program's name: furrowline-calc reads furrowline.ini as well,
// so both programs share one set of settings.
TEST(StartupSettings, FileSitsBesideTheExecutable) {
    EXPECT_EQ(fl::StartupSettings::pathBeside(QStringLiteral("/opt/hv/furrowline")),
              QStringLiteral("/opt/hv/furrowline.ini"));
    EXPECT_EQ(fl::StartupSettings::pathBeside(QStringLiteral("/opt/hv/furrowline-calc")),
              QStringLiteral("/opt/hv/furrowline.ini"));
}

TEST_F(StartupSettingsFile, MissingFileGivesTheDefaults) {
    const fl::StartupSettings s =
        fl::StartupSettings::load(folder.filePath(QStringLiteral("furrowline.ini")));
    EXPECT_TRUE(s.problems().isEmpty());
    expectSameValues(s, fl::StartupSettings::defaults());
}

// Both switches are set to false because their default is true; a switch that was not read would
// show up. The two switches also use different words for false.
TEST_F(StartupSettingsFile, EveryValueComesFromTheFile) {
    const fl::StartupSettings s = fl::StartupSettings::load(
        write("[Application]\nName=Basin\nModule=Planner\nDescription=\"Made by us, 2024\"\n"
              "[Login]\nAutoFillLogin=false\nAutoSubmitLogin=no\nLoginUserName=Jan\n"
              "LoginPassword=\"se;cr,et \"\nDefaultAdminUserName=Root\n"
              "DefaultAdminPassword=Start1\n"));
    EXPECT_TRUE(s.problems().isEmpty()) << s.problems().join('\n').toStdString();
    EXPECT_EQ(s.name, QStringLiteral("Basin"));
    EXPECT_EQ(s.module, QStringLiteral("Planner"));
    EXPECT_EQ(s.description, QStringLiteral("Made by us, 2024"));
    EXPECT_FALSE(s.autoFillLogin);
    EXPECT_FALSE(s.autoSubmitLogin);
    EXPECT_EQ(s.loginUserName, QStringLiteral("Jan"));
    // Inside quotes the semicolon, the comma and the trailing space all belong to the value and
    // must come back unchanged.
    EXPECT_EQ(s.loginPassword, QStringLiteral("se;cr,et "));
    EXPECT_EQ(s.defaultAdminUserName, QStringLiteral("Root"));
    EXPECT_EQ(s.defaultAdminPassword, QStringLiteral("Start1"));
}

TEST_F(StartupSettingsFile, SettingsLeftOutKeepTheirDefaults) {
    const fl::StartupSettings s =
        fl::StartupSettings::load(write("[Login]\nAutoSubmitLogin=off\nLoginUserName=Jan\n"));
    // Starting from the defaults and changing just the two written settings makes the comparison
    // cover the seven that the file leaves out.
    fl::StartupSettings expected = fl::StartupSettings::defaults();
    expected.autoSubmitLogin = false;
    expected.loginUserName = QStringLiteral("Jan");
    EXPECT_TRUE(s.problems().isEmpty());
    expectSameValues(s, expected);
}

// A key written with nothing after the equals sign replaces the default "Admin" with an empty
// text; only a key that is left out keeps it.
TEST_F(StartupSettingsFile, EmptyTextsAreTakenAsWritten) {
    const fl::StartupSettings s =
        fl::StartupSettings::load(write("[Login]\nDefaultAdminUserName=\nDefaultAdminPassword=\n"));
    EXPECT_EQ(s.defaultAdminUserName, QString());
    EXPECT_EQ(s.defaultAdminPassword, QString());
}

// Without quotes the comma must neither split nor shorten the text: the comma and the space after
// it both come back.
TEST_F(StartupSettingsFile, UnquotedCommaTextIsJoinedBack) {
    const fl::StartupSettings s =
        fl::StartupSettings::load(write("[Application]\nDescription=Made by us, 2024\n"));
    EXPECT_EQ(s.description, QStringLiteral("Made by us, 2024"));
}

TEST_F(StartupSettingsFile, UnreadableFileGivesTheDefaultsAndSaysWhy) {
    const QString path = folder.filePath(QStringLiteral("furrowline.ini"));
    // A folder with the file's name exists but cannot be read as a file. Unlike removed read
    // permission, this also holds when the tests run as root.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("furrowline.ini")));
    const fl::StartupSettings s = fl::StartupSettings::load(path);
    expectSameValues(s, fl::StartupSettings::defaults());
    // Fatal on purpose: at(0) on an empty list would abort the whole test program.
    ASSERT_EQ(s.problems().size(), 1);
    EXPECT_TRUE(s.problems().at(0).contains(path));
}

// The settings are a few lines of a regular file: /dev/zero was read until
// memory ran out and a FIFO waited for ever; a NUL byte would cut a value.
TEST_F(StartupSettingsFile, AnythingButASmallRegularFileWithoutNulGivesTheDefaults) {
    const QString fifo = folder.filePath(QStringLiteral("fifo.ini"));
    // The FIFO must really exist, because a missing path loads as the defaults without a problem
    // and would fail below for a misleading reason.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    // The '#' bytes alone fill the allowed size, so the two lines before them push the file over
    // it. Those lines are valid, and Jan must still not be taken from them.
    const QString large = fl::test::writeFileIn(
        folder, QStringLiteral("large.ini"),
        "[Login]\nLoginUserName=Jan\n" + QByteArray(fl::StartupSettings::maximumSize, '#'));
    // The explicit length of 40 keeps the bytes after the NUL, where a C string would end. 29
    // bytes lead up to the value and "Start" takes five more, so the NUL is byte 35 counted from
    // one, as the message says.
    const QString nul = write(QByteArray("[Login]\nDefaultAdminPassword=Start\0rest\n", 40));
    // The reason text spells the limit out as 65536, while the large file is made from
    // maximumSize; a change of the limit has to be made here too.
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("it is not a regular file")},
        {fifo, QStringLiteral("it is not a regular file")},
        {large, QStringLiteral("it is larger than 65536 bytes")},
        {nul, QStringLiteral("it holds a NUL byte (at byte 35)")},
    };
    for (const auto& c : cases) {
        const fl::StartupSettings s = fl::StartupSettings::load(c.path);
        expectSameValues(s, fl::StartupSettings::defaults());
        // Comparing the whole list also proves that there is exactly one problem.
        EXPECT_EQ(s.problems(),
                  QStringList{QStringLiteral("The settings file \"%1\" cannot be read: %2; the "
                                             "defaults are used.")
                                  .arg(c.path, c.said)});
    }
}

struct SwitchCase {
    const char* text;
    bool value; // the default (true) when the text is not a switch value
    bool problem;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SwitchCase. A failing case is then named by its text instead of by its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StartupSettingsSwitch : public StartupSettingsFile,
                              public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StartupSettingsSwitch, ReadsTheSwitchOrKeepsTheDefault) {
    const SwitchCase& c = GetParam();
    // The password line is there for the check below that a problem text names the faulty key
    // without giving away other values of the file.
    const fl::StartupSettings s = fl::StartupSettings::load(
        write(QByteArray("[Login]\nAutoFillLogin=") + c.text + "\nLoginPassword=hidden\n"));
    EXPECT_EQ(s.autoFillLogin, c.value);
    // A bad value for one switch must leave the other at its default.
    EXPECT_TRUE(s.autoSubmitLogin);
    ASSERT_EQ(s.problems().size(), c.problem ? 1 : 0);
    if (c.problem) {
        EXPECT_TRUE(s.problems().at(0).contains(QLatin1String("Login/AutoFillLogin")));
        EXPECT_FALSE(s.problems().at(0).contains(QLatin1String("hidden")));
    }
}

// Upper and lower case make no difference. Of the numbers just 0 and 1 count, and a list such as
// "true, false" is not accepted for its first entry. An empty switch is a problem, although an
// empty text setting is taken as written.
INSTANTIATE_TEST_SUITE_P(
    Values, StartupSettingsSwitch,
    ::testing::Values(SwitchCase{"true", true, false}, SwitchCase{"TRUE", true, false},
                      SwitchCase{"yes", true, false}, SwitchCase{"On", true, false},
                      SwitchCase{"1", true, false}, SwitchCase{"false", false, false},
                      SwitchCase{"False", false, false}, SwitchCase{"no", false, false},
                      SwitchCase{"OFF", false, false}, SwitchCase{"0", false, false},
                      SwitchCase{"maybe", true, true}, SwitchCase{"", true, true},
                      SwitchCase{"2", true, true}, SwitchCase{"true, false", true, true},
                      SwitchCase{"@Variant(junk)", true, true}));

TEST(StartupSettings, ApplyToSetsTheTextsAndTheLoginSettingsOnly) {
    fl::StartupSettings s = fl::StartupSettings::defaults();
    s.loginUserName = QStringLiteral("Jan");
    s.autoSubmitLogin = false;
    fl::TAppInfo appInfo;
    // Set beforehand to a value that the settings do not hold, so that an overwritten version
    // would be seen.
    appInfo.Version = QStringLiteral("9.8.7.6");
    fl::TDebug debug;
    s.applyTo(appInfo, debug);

    EXPECT_EQ(appInfo.Name, QStringLiteral("Halvorn"));
    EXPECT_EQ(appInfo.Module, QStringLiteral("Furrowline"));
    EXPECT_EQ(appInfo.Description, s.description);
    EXPECT_EQ(appInfo.Version, QStringLiteral("9.8.7.6"));
    EXPECT_EQ(appInfo.Title, QStringLiteral("<Title>"));
    EXPECT_TRUE(debug.AutoFillLogin);
    EXPECT_FALSE(debug.AutoSubmitLogin);
    EXPECT_EQ(debug.LoginUserName, QStringLiteral("Jan"));
    EXPECT_EQ(debug.LoginPassword, QString());
    EXPECT_EQ(debug.DefaultAdminUserName, QStringLiteral("Admin"));
    EXPECT_EQ(debug.DefaultAdminPassword, QStringLiteral("Admin"));
}

} // namespace
