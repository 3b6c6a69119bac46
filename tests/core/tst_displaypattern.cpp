/*
 * Runs fl::DisplayPattern over tables of a pattern, a value and the text expected for them, and
 * checks that patterns it cannot use are refused. Every table feeds the same parameterised test,
 * so a new case is one more entry and needs no new test body. The tables are split by topic:
 * grouping, rounding, the sign of zero, patterns without groups, optional digits and the type of
 * the value. Two plain tests at the end cover the refusal and the free function formatDisplay.
 */
#include "core/displaypattern.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// The pattern is read as Latin-1 and the expected text as UTF-8. The value is a QVariant because
// its type matters to the result as much as its number.
struct PatternCase {
    const char* pattern;
    QVariant value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase. Without it a failing case would be named by its raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" " << c.value.toString().toStdString() << " -> \"" << c.text
        << '"';
}

class DisplayPatternFormat : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DisplayPatternFormat, ShowsTheValueAsThePatternSays) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(fl::DisplayPattern(QLatin1String(c.pattern)).format(c.value),
              QString::fromUtf8(c.text));
}

// The spaces mark groups of three, and the 0 before the point keeps one digit there, so 0.0 shows
// as "0.0" and not as ".0".
const char* const grouped1 = "# ### ##0.0";
const char* const grouped0 = "# ### ##0";

// Groups go on to the left beyond the length of the pattern, as 1e20 shows. Grouping has to follow
// rounding: 999999.96 rounds up to 1000000.0, which has one digit more and needs another space.
INSTANTIATE_TEST_SUITE_P(
    GroupedOneDecimal, DisplayPatternFormat,
    ::testing::Values(PatternCase{grouped1, 12345678.9, "12 345 678.9"},
                      PatternCase{grouped1, 1234.0, "1 234.0"},
                      PatternCase{grouped1, 123.0, "123.0"}, PatternCase{grouped1, 0.0, "0.0"},
                      PatternCase{grouped1, -1234567.8, "-1 234 567.8"},
                      PatternCase{grouped1, 1e20, "100 000 000 000 000 000 000.0"},
                      PatternCase{grouped1, 999999.96, "1 000 000.0"},
                      PatternCase{grouped1, 5e-324, "0.0"}));

// Halves away from zero on the exact decimal value of the double.
INSTANTIATE_TEST_SUITE_P(
    Rounding, DisplayPatternFormat,
    ::testing::Values(
        PatternCase{grouped1, 2.25, "2.3"}, PatternCase{grouped1, -2.25, "-2.3"},
        PatternCase{grouped1, 0.25, "0.3"}, PatternCase{grouped1, 0.15, "0.1"},
        PatternCase{grouped1, 0.35, "0.3"}, PatternCase{grouped1, 0.45, "0.5"},
        PatternCase{grouped1, -0.05, "-0.1"}, PatternCase{grouped1, 999.95, "1 000.0"},
        PatternCase{grouped1, QVariant(2.25f), "2.3"},
        PatternCase{grouped1, QVariant(0.15f), "0.2"}, PatternCase{grouped0, 2.5, "3"},
        PatternCase{grouped0, -2.5, "-3"}, PatternCase{grouped0, 1234567.5, "1 234 568"},
        PatternCase{grouped0, 0.49999999999999994, "0"}, PatternCase{"##0.00", 2.675, "2.67"},
        PatternCase{"##0.00", 0.125, "0.13"}, PatternCase{"##0.00", -0.125, "-0.13"},
        PatternCase{"#0.00", 1.005, "1.00"}, PatternCase{"#0.00", 1234.565, "1234.57"},
        PatternCase{"###0", 0.5, "1"}, PatternCase{"###0", -0.5, "-1"}));

// A negative value that rounds to zero shows no sign.
INSTANTIATE_TEST_SUITE_P(NegativeZero, DisplayPatternFormat,
                         ::testing::Values(PatternCase{grouped1, -0.04, "0.0"},
                                           PatternCase{grouped1, -0.0, "0.0"},
                                           PatternCase{grouped0, -0.4, "0"},
                                           PatternCase{"#0.00", -0.004, "0.00"}));

// The places before the point are a minimum and not a limit: "#0.00" shows all eight digits of
// 12345678. 0.05 becomes "0.1" because the stored double lies slightly above 0.05.
INSTANTIATE_TEST_SUITE_P(Ungrouped, DisplayPatternFormat,
                         ::testing::Values(PatternCase{"#0.00", 0.5, "0.50"},
                                           PatternCase{"#0.00", 12345678.0, "12345678.00"},
                                           PatternCase{"##0.0", 0.05, "0.1"},
                                           PatternCase{"##0.0", 1234.56, "1234.6"},
                                           PatternCase{"###0", 12345.4, "12345"},
                                           PatternCase{"###0", 0.0, "0"},
                                           PatternCase{"##0.00", 98765.4321, "98765.43"}));

// A 0 forces a digit and a # shows one only when it is needed: "000" pads 5 to "005", "#.00" drops
// the zero before the point, and "0.0#" gives "1.25" but "1.2". A lone "#" is the exception, since
// zero still shows as "0".
INSTANTIATE_TEST_SUITE_P(
    OtherPatternForms, DisplayPatternFormat,
    ::testing::Values(PatternCase{"#.00", 0.5, ".50"}, PatternCase{"000", 5, "005"},
                      PatternCase{"0.0#", 1.25, "1.25"}, PatternCase{"0.0#", 1.2, "1.2"},
                      PatternCase{"0.0#", 1.0, "1.0"}, PatternCase{"#", 0, "0"},
                      PatternCase{"### ###", 1234567, "1 234 567"}));

// Whole numbers must not pass through a double: -9007199254740993 is one beyond 2^53 in size and
// would end in 992. The lowest qlonglong has no positive counterpart in 64 bits, so its sign
// cannot be taken off by negating it. Text that reads as a number is formatted, other text is
// shown unchanged, and a null of any type tried here gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, DisplayPatternFormat,
    ::testing::Values(PatternCase{grouped1, 1234567, "1 234 567.0"},
                      PatternCase{grouped0, QVariant(qlonglong(-9007199254740993)),
                                  "-9 007 199 254 740 993"},
                      PatternCase{grouped1, QVariant(std::numeric_limits<qlonglong>::min()),
                                  "-9 223 372 036 854 775 808.0"},
                      PatternCase{grouped0, QVariant(std::numeric_limits<qulonglong>::max()),
                                  "18 446 744 073 709 551 615"},
                      PatternCase{grouped0, QVariant(uint(4000000000u)), "4 000 000 000"},
                      PatternCase{grouped1, QVariant(QStringLiteral("1234.55")), "1 234.6"},
                      PatternCase{grouped1, QVariant(QStringLiteral("-0.04")), "0.0"},
                      PatternCase{grouped1, QVariant(QStringLiteral("0012")), "12.0"},
                      PatternCase{grouped1, QVariant(QStringLiteral("n/a")), "n/a"},
                      PatternCase{grouped1, QVariant(), ""},
                      PatternCase{grouped1, QVariant(QMetaType(QMetaType::Double)), ""},
                      PatternCase{grouped0, QVariant(QMetaType(QMetaType::Int)), ""},
                      PatternCase{grouped1, std::numeric_limits<double>::quiet_NaN(), "NAN"},
                      PatternCase{grouped1, std::numeric_limits<double>::infinity(), "INF"},
                      PatternCase{grouped1, -std::numeric_limits<double>::infinity(), "-INF"}));

// The constructor throws, so a bad pattern is noticed before any value is formatted. Refused are
// patterns without a digit place, a comma, a # before a 0 after the point, a second point and
// foreign characters such as % or letters.
TEST(DisplayPattern, RejectsPatternsItCannotShow) {
    for (const char* pattern : {"", " ", ".", "abc", "#,##0.0", "0.#0", "0.0.0", "0%"})
        EXPECT_THROW(fl::DisplayPattern{QLatin1String(pattern)}, fl::Error) << pattern;
}

// Pattern and value are those of the first grouped case, so the function and the class have to
// agree.
TEST(DisplayPattern, FormatDisplayIsTheOneShotForm) {
    EXPECT_EQ(fl::formatDisplay(12345678.9, QStringLiteral("# ### ##0.0")),
              QStringLiteral("12 345 678.9"));
}

} // namespace
