/*
 * Checks fl::formatGeneral, which writes a double with at most fifteen significant digits, and
 * fl::formatWhole, which writes 64-bit whole numbers in full. The tables for formatGeneral are
 * split by the form expected: fixed, with exponent, with a comma as separator, and not finite. A
 * further test reads the texts back as numbers.
 */
#include "core/numbertext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <ostream>

namespace {

struct GeneralCase {
    double value;
    const char* text;
    // Defaults to the point, so only the cases with a comma have to name it.
    char separator = '.';
};

void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << c.text;
}

class FormatGeneral : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneral, GivesTheShortestFormWithFifteenDigits) {
    const GeneralCase c = GetParam();
    EXPECT_EQ(fl::formatGeneral(c.value, QLatin1Char(c.separator)), QLatin1String(c.text));
}

// Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is stored as about
// 0.30000000000000004 and shows as "0.3". Zeros at the end are dropped, and negative zero loses
// its sign.
INSTANTIATE_TEST_SUITE_P(
    Fixed, FormatGeneral,
    ::testing::Values(GeneralCase{0.0, "0"}, GeneralCase{-0.0, "0"}, GeneralCase{0.1, "0.1"},
                      GeneralCase{0.1 + 0.2, "0.3"}, GeneralCase{1.0 / 3, "0.333333333333333"},
                      GeneralCase{2.0 / 3, "0.666666666666667"}, GeneralCase{100, "100"},
                      GeneralCase{-100, "-100"}, GeneralCase{123.456, "123.456"},
                      GeneralCase{-123.456, "-123.456"}, GeneralCase{1e-5, "0.00001"},
                      GeneralCase{-1e-5, "-0.00001"}, GeneralCase{0.000123, "0.000123"},
                      GeneralCase{1e14, "100000000000000"},
                      GeneralCase{9.99999999999999e14, "999999999999999"},
                      GeneralCase{1.0000000000000002, "1"},
                      GeneralCase{1234567890.123456789, "1234567890.12346"},
                      GeneralCase{0.1234567890123456, "0.123456789012346"},
                      // Rounded at the 15th digit, exact ties to the even digit.
                      GeneralCase{123456789012345.6, "123456789012346"},
                      GeneralCase{123456789012345.5, "123456789012346"},
                      GeneralCase{123456789012344.5, "123456789012344"}));

// The form is chosen after rounding. 9.999999999999999e14 has sixteen nines, rounds up to 1E15 and
// takes the exponent, while fifteen nines fit and stay fixed in the table above. At the small end
// 0.00001 is still fixed and 9.99999E-6 is not. The exponent has no plus sign and no padding.
INSTANTIATE_TEST_SUITE_P(Exponent, FormatGeneral,
                         ::testing::Values(GeneralCase{1e15, "1E15"}, GeneralCase{-1e15, "-1E15"},
                                           GeneralCase{9.999999999999999e14, "1E15"},
                                           GeneralCase{1e20, "1E20"}, GeneralCase{1.5e-7, "1.5E-7"},
                                           GeneralCase{-2.25e16, "-2.25E16"},
                                           GeneralCase{9.99999e-6, "9.99999E-6"},
                                           GeneralCase{1e100, "1E100"},
                                           GeneralCase{123456789012345678.0, "1.23456789012346E17"},
                                           GeneralCase{DBL_MAX, "1.79769313486232E308"},
                                           GeneralCase{5e-324, "4.94065645841247E-324"}));

// The separator is used in the fixed form and before an exponent alike. Where there is no fraction
// none is written, and thousands are not grouped.
INSTANTIATE_TEST_SUITE_P(
    LocaleSeparator, FormatGeneral,
    ::testing::Values(GeneralCase{0.5, "0,5", ','}, GeneralCase{-1234.5, "-1234,5", ','},
                      GeneralCase{1.5e-7, "1,5E-7", ','}, GeneralCase{0.00002, "0,00002", ','},
                      GeneralCase{1e20, "1E20", ','}, GeneralCase{1234567, "1234567", ','}));

// These have no digits to round, so they come out as words, and only infinity carries a sign.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, FormatGeneral,
    ::testing::Values(GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                      GeneralCase{std::numeric_limits<double>::infinity(), "INF"},
                      GeneralCase{-std::numeric_limits<double>::infinity(), "-INF"}));

TEST(FormatGeneral, ReadsBackToTheSameFifteenDigits) {
    for (const double value : {0.1, 1.0 / 3, 123.456, 1e20, 1.5e-7, -2.25e16, 6.02214076e23}) {
        const QString text = fl::formatGeneral(value);
        bool ok = false;
        const double back = text.toDouble(&ok);
        ASSERT_TRUE(ok) << text.toStdString();
        EXPECT_EQ(fl::formatGeneral(back), text);
        // Fifteen digits do not restore every double exactly; 1.0 / 3 comes back slightly smaller.
        // Rounding at the fifteenth digit shifts a value by at most 5e-15 of its size, which the
        // bound of 1e-14 covers.
        EXPECT_NEAR(back, value, std::abs(value) * 1e-14);
    }
}

TEST(FormatWhole, WritesPlainDecimal) {
    EXPECT_EQ(fl::formatWhole(0LL), QStringLiteral("0"));
    EXPECT_EQ(fl::formatWhole(-42LL), QStringLiteral("-42"));
    EXPECT_EQ(fl::formatWhole(1234567LL), QStringLiteral("1234567"));
    // The lowest value cannot be negated within 64 bits, so code that strips the sign first would
    // overflow here.
    EXPECT_EQ(fl::formatWhole(std::numeric_limits<qlonglong>::min()),
              QStringLiteral("-9223372036854775808"));
    // Passed through a signed type, this value would come out as -1.
    EXPECT_EQ(fl::formatWhole(std::numeric_limits<qulonglong>::max()),
              QStringLiteral("18446744073709551615"));
}

} // namespace
