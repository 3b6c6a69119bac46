#include "core/progress.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Cases, ProgressPosition,
                         ::testing::Values(PositionCase{1, 8, 12}, PositionCase{3, 8, 38},
                                           PositionCase{2, 3, 67}, PositionCase{0, 10, 0},
                                           PositionCase{10, 10, 100}, PositionCase{5, 0, 0},
                                           PositionCase{5, -3, 0}, PositionCase{1, 200, 0},
                                           PositionCase{3, 200, 2}));

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(fl::roundHalfEven(2.5), 2.0);
    EXPECT_EQ(fl::roundHalfEven(3.5), 4.0);
    EXPECT_EQ(fl::roundHalfEven(-2.5), -2.0);
    EXPECT_EQ(fl::roundHalfEven(33.5), 34.0);
    EXPECT_EQ(fl::roundHalfEven(32.5), 32.0);
    EXPECT_EQ(fl::roundHalfEven(2.4999999999999996), 2.0);
    EXPECT_EQ(fl::roundHalfEven(2.5000000000000004), 3.0);
    EXPECT_EQ(fl::roundHalfEven(-0.7), -1.0);
}

} // namespace
