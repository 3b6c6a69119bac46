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
