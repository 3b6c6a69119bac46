#include "core/error.h"
#include "data/connectionstring.h"

#include <gtest/gtest.h>

namespace {

using fl::Backend;
using fl::ConnectionString;

struct ParseCase {
    const char* text;
    Backend backend;
    const char* dataSource;
    const char* catalog;
    const char* user;
};

class ConnectionStringParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, ReadsProviderAndValues) {
    const ParseCase c = GetParam();
    const ConnectionString parsed = ConnectionString::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.backend(), c.backend);
    EXPECT_EQ(parsed.dataSource(), QString::fromUtf8(c.dataSource));
    EXPECT_EQ(parsed.initialCatalog(), QString::fromUtf8(c.catalog));
    EXPECT_EQ(parsed.userId(), QString::fromUtf8(c.user));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    ::testing::Values(
        ParseCase{"Provider=SQLite;Data Source=HVIrrigation.sqlite", Backend::SQLite,
                  "HVIrrigation.sqlite", "", ""},
        // names without regard to letter case, the provider too
        ParseCase{"provider=sqlite;DATA SOURCE=a.db", Backend::SQLite, "a.db", "", ""},
        // empty elements name nothing, also at the end (a file ending in blank lines)
        ParseCase{";;Provider=SQLite;;Data Source=a.db;;", Backend::SQLite, "a.db", "", ""},
        // the value is everything after the first "="
        ParseCase{"Provider=SQLite;Data Source=x=y.db", Backend::SQLite, "x=y.db", "", ""},
        // spaces inside a value stay
        ParseCase{"Provider=SQLite;Data Source=My Data/basin file.db", Backend::SQLite,
                  "My Data/basin file.db", "", ""},
        ParseCase{"Provider=PostgreSQL;Data Source=db.example.org:5433;Initial Catalog=basin;"
                  "User ID=planner",
                  Backend::PostgreSQL, "db.example.org:5433", "basin", "planner"},
        ParseCase{"Provider=postgresql;Data Source=/run/postgresql;Initial Catalog=hv",
                  Backend::PostgreSQL, "/run/postgresql", "hv", ""},
        // a name given twice: the later one counts
        ParseCase{"Provider=SQLite;Data Source=a.db;Data Source=b.db", Backend::SQLite, "b.db", "",
                  ""}));

struct ErrorCase {
    const char* text;
    const char* expected; ///< part of the error text
};

class ConnectionStringErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConnectionStringErrors, SaysWhy) {
    const ErrorCase c = GetParam();
    try {
        ConnectionString::parse(QString::fromUtf8(c.text));
        FAIL() << "no error for " << c.text;
    } catch (const fl::Error& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringErrors,
    ::testing::Values(ErrorCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=HVIrrigation.mdb",
                                "provider not supported: \"Microsoft.Jet.OLEDB.4.0\""},
                      ErrorCase{"Data Source=HVIrrigation.sqlite", "provider not supported"},
                      ErrorCase{"", "provider not supported"},
                      // the header in other letter case stays in the string and is no element
                      ErrorCase{"[halvornirrigation];Provider=SQLite;Data Source=a.db",
                                "\"[halvornirrigation]\" has no \"=\""}));

} // namespace

namespace {

// A password in the connection file is refused whatever the provider, as an
// element or inside an address, and the refusal never quotes it.
class ConnectionStringPasswords : public ::testing::TestWithParam<const char*> {};

TEST_P(ConnectionStringPasswords, AreRefusedWithoutBeingQuoted) {
    try {
        ConnectionString::parse(QString::fromUtf8(GetParam()));
        ADD_FAILURE() << "accepted " << GetParam();
    } catch (const fl::Error& e) {
        EXPECT_TRUE(e.message().startsWith("The connection string holds a password."))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("s3cret")) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringPasswords,
    ::testing::Values("Provider=SQLite;Data Source=a.db;Password=s3cret",
                      "Provider=SQLite;Data Source=a.db;pwd=s3cret",
                      "Provider=PostgreSQL;Data Source=/run/pg;Initial Catalog=hv;PASSWORD=s3cret",
                      "Provider=PostgreSQL;Data Source=/run/pg;Initial "
                      "Catalog=postgresql://ida:s3cret@db.example.org/hv",
                      "Provider=SQLite;Data Source=file://ida:s3cret@host/a.db",
                      // before the provider is known, and for an unknown one
                      "Password=s3cret;Provider=Jet"));

TEST(WithoutPasswords, MasksEveryUserAndPasswordForm) {
    struct Case {
        const char* text;
        const char* masked;
    };
    for (const Case& c :
         {Case{"postgresql://ida:s3cret@db.example.org/hv",
               "postgresql://ida:***@db.example.org/hv"},
          Case{"could not translate host name \"ida:s3cret@db\" to address",
               "could not translate host name \"ida:***@db\" to address"},
          Case{"unable to open database file: \"/data/ida:s3cret@x/a.db\"",
               "unable to open database file: \"/data/ida:***@x/a.db\""},
          Case{"Data Source=ida:@db", "Data Source=ida:***@db"},
          // nothing to mask: no user, no "@", a plain mail address, a port
          Case{"a:b c@d :x@y", "a:b c@d :x@y"}, Case{"ida@example.org", "ida@example.org"},
          Case{"db.example.org:5433", "db.example.org:5433"}}) {
        EXPECT_EQ(fl::withoutPasswords(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked))
            << c.text;
    }
}

} // namespace
