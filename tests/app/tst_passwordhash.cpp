// Password hashes of the Users table: argon2id in libsodium's text form.

#include "data/passwordhash.h"

#include <gtest/gtest.h>

namespace {

using fl::PasswordHash;

// Checks that equal passwords hash to different texts, that just the hashed password verifies, and
// that text which is no complete hash verifies nothing. The tests feed freshly made hashes to
// isHash and verify instead of keeping sample hashes.
TEST(PasswordHash, HashIsArgon2idWithAFreshSaltEachTime) {
    const QString first = PasswordHash::hash(QStringLiteral("tulip"));
    const QString second = PasswordHash::hash(QStringLiteral("tulip"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$"))) << first.toStdString();
    // Two users with the same password must not be recognisable by equal texts. verify therefore
    // takes the salt from the stored text, as the checks below show with one password against both
    // hashes.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("tulip")));
    EXPECT_TRUE(PasswordHash::isHash(first));
    EXPECT_TRUE(PasswordHash::verify(first, QStringLiteral("tulip")));
    EXPECT_TRUE(PasswordHash::verify(second, QStringLiteral("tulip")));
}

struct VerifyCase {
    const char* name;
    QString password;
    QString entered;
    bool verifies;
};

class PasswordVerify : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(PasswordVerify, OnlyTheSamePasswordVerifies) {
    const VerifyCase& c = GetParam();
    EXPECT_EQ(PasswordHash::verify(PasswordHash::hash(c.password), c.entered), c.verifies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordVerify,
    ::testing::Values(VerifyCase{"Same", "tulip", "tulip", true},
                      VerifyCase{"OtherLetterCase", "tulip", "Tulip", false},
                      VerifyCase{"TrailingSpace", "tulip", "tulip ", false},
                      VerifyCase{"Empty", "", "", true},
                      VerifyCase{"EmptyAgainstText", "", "x", false},
                      VerifyCase{"QuotesAndSql", "it's'; DROP TABLE Users; --",
                                 "it's'; DROP TABLE Users; --", true},
                      VerifyCase{"NonAscii", QString::fromUtf8("S\u00f8lvberg-\u00e6\u00f8\u00e5"),
                                 QString::fromUtf8("S\u00f8lvberg-\u00e6\u00f8\u00e5"), true},
                      VerifyCase{"NonAsciiAgainstLatinLookalike",
                                 QString::fromUtf8("S\u00f8lvberg"), QStringLiteral("Solvberg"),
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordHash, PlainTextOrDamagedHashVerifiesNothing) {
    EXPECT_FALSE(PasswordHash::isHash(QStringLiteral("tulip")));
    EXPECT_FALSE(PasswordHash::isHash(QString()));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("tulip"), QStringLiteral("tulip")));
    // An unset stored value must not pass for an empty password. The Empty case above succeeds
    // because it goes through hash first.
    EXPECT_FALSE(PasswordHash::verify(QString(), QString()));

    QString damaged = PasswordHash::hash(QStringLiteral("tulip"));
    // The cut is at the end, so the leading $argon2id$ survives and isHash still says true. A true
    // isHash is thus no promise that verify can succeed.
    damaged.chop(4);
    EXPECT_TRUE(PasswordHash::isHash(damaged));
    EXPECT_FALSE(PasswordHash::verify(damaged, QStringLiteral("tulip")));
}

} // namespace
