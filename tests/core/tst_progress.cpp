/*
 * Checks the number functions behind a progress display: a step and a step count become a whole
 * percentage, halves go to the even neighbour, and a double becomes a 64-bit integer or no value
 * at all. The tests share no state; the percentage cases come from a table.
 */
#include "core/progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

struct PositionCase {
    int step;
    int stepCount;
    int position;
};

class ProgressPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ProgressPosition, RoundsHalvesToEven) {
    const PositionCase c = GetParam();
    EXPECT_EQ(fl::progressPosition(c.step, c.stepCount), c.position);
}

// 1 of 8 is 12.5 and goes down to the even 12, while 3 of 8 is 37.5 and goes up to 38; 1 of 200 is
// 0.5 and gives 0, 3 of 200 is 1.5 and gives 2. A step count of zero or less gives 0 whatever the
// step is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressPosition,
    ::testing::Values(PositionCase{1, 8, 12}, PositionCase{3, 8, 38}, PositionCase{2, 3, 67},
                      PositionCase{0, 10, 0}, PositionCase{10, 10, 100}, PositionCase{5, 0, 0},
                      PositionCase{5, -3, 0}, PositionCase{1, 200, 0}, PositionCase{3, 200, 2},
                      // beyond int: the ends of its range
                      PositionCase{INT_MAX, 1, INT_MAX}, PositionCase{INT_MIN, 1, INT_MIN},
                      PositionCase{INT_MAX, 3, INT_MAX}));

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(fl::roundHalfEven(2.5), 2.0);
    EXPECT_EQ(fl::roundHalfEven(3.5), 4.0);
    EXPECT_EQ(fl::roundHalfEven(-2.5), -2.0);
    EXPECT_EQ(fl::roundHalfEven(33.5), 34.0);
    EXPECT_EQ(fl::roundHalfEven(32.5), 32.0);
    // These are the doubles next to 2.5 on either side. They are no halves, so each goes to its
    // nearest whole number; a tolerance around the half would fail here.
    EXPECT_EQ(fl::roundHalfEven(2.4999999999999996), 2.0);
    EXPECT_EQ(fl::roundHalfEven(2.5000000000000004), 3.0);
    EXPECT_EQ(fl::roundHalfEven(-0.7), -1.0);
}

} // namespace

namespace {

// A plain conversion of a double beyond 64 bits is undefined (it gave the
// most negative number): such values have no whole number.
TEST(RoundedWhole, IsNoneBeyondThe64BitRange) {
    // One more than the largest qint64, yet exact as a double. Its negative is the smallest qint64
    // and still converts, so the range includes its lower end and excludes this upper one.
    const double twoTo63 = 9223372036854775808.0;
    EXPECT_EQ(fl::roundedWhole(2.5), 2);
    EXPECT_EQ(fl::roundedWhole(-1234.5), -1234);
    EXPECT_EQ(fl::roundedWhole(-twoTo63), std::numeric_limits<qint64>::min());
    EXPECT_EQ(fl::roundedWhole(9.2e18), qint64(9200000000000000000));
    for (const double beyond : {twoTo63, 1e19, -1e19, 1e300, -HUGE_VAL, HUGE_VAL, std::nan("")})
        EXPECT_EQ(fl::roundedWhole(beyond), std::nullopt) << beyond;
    EXPECT_EQ(fl::int64InRange(twoTo63), std::nullopt);
}

} // namespace
