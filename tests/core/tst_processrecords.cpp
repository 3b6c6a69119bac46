/*
 * Checks the process-wide records AppInfo, Session and Debug: what a new record holds, how it is
 * cleared, and how setUpProcessRecords fills the three at the start of a program. The set-up
 * applies defaults, then a settings file beside the program where there is one, and takes the
 * version from the program file. Tests of the record types use local objects, while those of the
 * set-up change the globals and run in a fixture that restores them.
 */
#include "core/processrecords.h"
#include "core/tappinfo.h"
#include "core/tdebug.h"
#include "core/tsession.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Every field differs from its cleared value, so a field that ClearUser forgets is noticed. A
// field added to TUser belongs here and in expectCleared.
fl::TUser filledUser() {
    fl::TUser u;
    u.UserID = 7;
    u.Lastname = QStringLiteral("Halvorsen");
    u.Firstname = QStringLiteral("Ida");
    u.Initials = QStringLiteral("IH");
    u.Username = QStringLiteral("ida");
    u.FullName = QStringLiteral("Ida Halvorsen");
    u.Valid = true;
    u.LoginID = 42;
    u.RoleID = QStringLiteral("1");
    return u;
}

// A null and an empty QString compare equal, so either passes as cleared.
void expectCleared(const fl::TUser& u) {
    EXPECT_EQ(u.UserID, 0);
    EXPECT_EQ(u.LoginID, 0);
    EXPECT_FALSE(u.Valid);
    EXPECT_EQ(u.Lastname, QString());
    EXPECT_EQ(u.Firstname, QString());
    EXPECT_EQ(u.Initials, QString());
    EXPECT_EQ(u.Username, QString());
    EXPECT_EQ(u.FullName, QString());
    EXPECT_EQ(u.RoleID, QString());
}

// The two database texts go back to the word "None" and not to an empty text, so code that tests
// them for emptiness would not notice a reset session.
void expectReset(const fl::TSession& s) {
    expectCleared(s.User);
    EXPECT_FALSE(s.DatabaseInUse);
    EXPECT_FALSE(s.Connected);
    EXPECT_FALSE(s.LoggedIn);
    EXPECT_FALSE(s.SessionValid);
    EXPECT_EQ(s.DatabaseName, QStringLiteral("None"));
    EXPECT_EQ(s.DataSource, QStringLiteral("None"));
}

TEST(TUser, ClearUserEmptiesTheRecord) {
    fl::TUser u = filledUser();
    u.ClearUser();
    expectCleared(u);
}

// A new session and one that was reset must be in the same state, so both are held against the
// same check.
TEST(TSession, NewSessionIsReset) {
    expectReset(fl::TSession{});
}

TEST(TSession, ResetSessionClearsUserFlagsAndTexts) {
    fl::TSession s;
    s.User = filledUser();
    // All flags are raised first, since one that was already false would hide a reset that misses
    // it.
    s.DatabaseInUse = s.Connected = s.LoggedIn = s.SessionValid = true;
    s.DatabaseName = QStringLiteral("Basin");
    s.DataSource = QStringLiteral("/srv/basin.db");
    s.ResetSession();
    expectReset(s);
}

// The version is the only one of these texts that starts empty instead of with a placeholder in
// angle brackets.
TEST(TAppInfo, NewRecordHoldsThePlaceholders) {
    const fl::TAppInfo a;
    EXPECT_EQ(a.Name, QStringLiteral("<Application name>"));
    EXPECT_EQ(a.Module, QStringLiteral("<Module>"));
    EXPECT_EQ(a.Version, QString());
    EXPECT_EQ(a.Description, QStringLiteral("<Description>"));
    EXPECT_EQ(a.Title, QStringLiteral("<Title>"));
}

// A bare record has both login switches off. They are on only after setUpProcessRecords has
// applied its defaults.
TEST(TDebug, NewRecordIsOffAndEmpty) {
    const fl::TDebug d;
    EXPECT_FALSE(d.AutoFillLogin);
    EXPECT_FALSE(d.AutoSubmitLogin);
    EXPECT_EQ(d.LoginUserName, QString());
    EXPECT_EQ(d.LoginPassword, QString());
    EXPECT_EQ(d.DefaultAdminUserName, QString());
    EXPECT_EQ(d.DefaultAdminPassword, QString());
}

// The first pair is what the settings hold, the second what the user enters.
struct AdminCase {
    const char* settingName;
    const char* settingPassword;
    const char* name;
    const char* password;
    bool matches;
};

void PrintTo(const AdminCase& c, std::ostream* os) {
    *os << c.settingName << '/' << c.settingPassword << " vs " << c.name << '/' << c.password;
}

class DefaultAdmin : public ::testing::TestWithParam<AdminCase> {};

TEST_P(DefaultAdmin, MatchesWithoutRegardToLetterCase) {
    const AdminCase& c = GetParam();
    fl::TDebug d;
    d.DefaultAdminUserName = QString::fromUtf8(c.settingName);
    d.DefaultAdminPassword = QString::fromUtf8(c.settingPassword);
    EXPECT_EQ(d.matchesDefaultAdmin(QString::fromUtf8(c.name), QString::fromUtf8(c.password)),
              c.matches);
}

// Name and password are both compared without regard to letter case, but nothing is trimmed: a
// space at the end prevents the match. An empty password in the settings matches an empty one
// entered. An empty name in the settings matches nobody, not even an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultAdmin,
                         ::testing::Values(AdminCase{"Admin", "Admin", "Admin", "Admin", true},
                                           AdminCase{"Admin", "Admin", "ADMIN", "admin", true},
                                           AdminCase{"Admin", "Admin", "Admin", "Admin ", false},
                                           AdminCase{"Admin", "Admin", "Admin", "", false},
                                           AdminCase{"Admin", "Admin", "Root", "Admin", false},
                                           AdminCase{"Admin", "", "admin", "", true},
                                           AdminCase{"", "", "", "", false},
                                           AdminCase{"", "x", "", "x", false}));

// setUpProcessRecords changes the process-wide records; every test puts them
// back as they were.
class ProcessRecords : public ::testing::Test {
protected:
    // GoogleTest calls this also after a failed ASSERT in the test body, so a failing test does
    // not pass its changes on to the next.
    void TearDown() override {
        fl::AppInfo = savedAppInfo;
        fl::Session = savedSession;
        fl::Debug = savedDebug;
    }

    // A program with the embedded version in a folder of its own, optionally
    // with a settings file beside it.
    QString programInFolder(const QByteArray* settings = nullptr) {
        const QString path = folder.filePath(QStringLiteral("furrowline"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(FL_VERSION_PROBE), path));
        // A null pointer means no file at all, which is a different case from an empty file.
        if (settings) {
            QFile file(folder.filePath(QStringLiteral("furrowline.ini")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed when the block ends, so the settings are on disk before the path
            // is returned and used.
            file.write(*settings);
        }
        return path;
    }

    // GoogleTest builds a new fixture for each test, so these copies are taken before the test
    // body can change the globals.
    const fl::TAppInfo savedAppInfo = fl::AppInfo;
    const fl::TSession savedSession = fl::Session;
    const fl::TDebug savedDebug = fl::Debug;
    QTemporaryDir folder;
};

TEST_F(ProcessRecords, WithoutSettingsFileTheDefaultsApply) {
    // Leftovers are put in first, so the set-up has to replace the records and cannot pass by
    // filling only what is empty.
    fl::Session.User = filledUser();
    fl::Session.Connected = true;
    fl::AppInfo.Title = QStringLiteral("changed");

    // The returned list holds the problems found in the settings. A missing file is not one of
    // them.
    EXPECT_TRUE(fl::setUpProcessRecords(programInFolder()).isEmpty());

    EXPECT_EQ(fl::AppInfo.Name, QStringLiteral("Halvorn"));
    EXPECT_EQ(fl::AppInfo.Module, QStringLiteral("Furrowline"));
    EXPECT_EQ(fl::AppInfo.Version, QStringLiteral("1.1.1.0"));
    // Only checked to be filled in and no longer the placeholder, so the wording can change
    // without touching this test.
    EXPECT_FALSE(fl::AppInfo.Description.isEmpty());
    EXPECT_NE(fl::AppInfo.Description, QStringLiteral("<Description>"));
    // The set-up gives the title no value of its own, but the changed text is gone, so the record
    // was reset first.
    EXPECT_EQ(fl::AppInfo.Title, QStringLiteral("<Title>"));
    expectReset(fl::Session);
    EXPECT_TRUE(fl::Debug.AutoFillLogin);
    EXPECT_TRUE(fl::Debug.AutoSubmitLogin);
    EXPECT_EQ(fl::Debug.LoginUserName, QString());
    EXPECT_EQ(fl::Debug.LoginPassword, QString());
    EXPECT_EQ(fl::Debug.DefaultAdminUserName, QStringLiteral("Admin"));
    EXPECT_EQ(fl::Debug.DefaultAdminPassword, QStringLiteral("Admin"));
}

TEST_F(ProcessRecords, SettingsBesideTheProgramApply) {
    // "maybe" is no truth value: it is reported as the one problem and the default, true, stays.
    // The lines after it still apply, and the module, which the file leaves out, keeps its
    // default.
    const QByteArray settings = "[Application]\nName=Basin\n"
                                "[Login]\nAutoFillLogin=maybe\nAutoSubmitLogin=false\n"
                                "LoginUserName=Jan\n";
    const QStringList problems = fl::setUpProcessRecords(programInFolder(&settings));

    EXPECT_EQ(problems.size(), 1);
    EXPECT_EQ(fl::AppInfo.Name, QStringLiteral("Basin"));
    EXPECT_EQ(fl::AppInfo.Module, QStringLiteral("Furrowline"));
    EXPECT_EQ(fl::AppInfo.Version, QStringLiteral("1.1.1.0"));
    EXPECT_TRUE(fl::Debug.AutoFillLogin);
    EXPECT_FALSE(fl::Debug.AutoSubmitLogin);
    EXPECT_EQ(fl::Debug.LoginUserName, QStringLiteral("Jan"));
}

TEST_F(ProcessRecords, ProgramWithoutVersionGivesAnEmptyVersion) {
    // Called without a path. A version that cannot be found leaves an empty text and does not stop
    // the set-up.
    fl::setUpProcessRecords();
    EXPECT_EQ(fl::AppInfo.Version, QString());
}

} // namespace
