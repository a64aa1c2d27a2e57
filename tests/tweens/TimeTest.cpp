/*
 * Checks how the clock adds up real and scaled time, and that bad input leaves it unchanged.
 */
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qm {
namespace {

// A new scale applies from the next frame on. Scaled time is 0.5 × 1 + 0.5 × 0 + 0.25 × 2 = 1.0,
// while real time is the plain sum, 1.25.
TEST(TimeTest, ScaleChangesScaledTimeOnly)
{
    Time time;
    time.beginFrame(0.5);
    time.setTimeScale(0);
    time.beginFrame(0.5);
    time.setTimeScale(2);
    time.beginFrame(0.25);

    EXPECT_EQ(time.frameCount(), 3u);
    EXPECT_DOUBLE_EQ(time.realTime(), 1.25);
    EXPECT_DOUBLE_EQ(time.time(), 1.0);
    EXPECT_DOUBLE_EQ(time.deltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(time.realDeltaTime(), 0.25);
}

TEST(TimeTest, RefusesNegativeAndNonFiniteValues)
{
    // NaN needs its own case, since it compares false with everything and passes a bare test for
    // negative values.
    double const bad[] = {-0.001, std::numeric_limits<double>::infinity(), std::nan("")};
    for (double value : bad) {
        Time time;
        EXPECT_THROW(time.beginFrame(value), std::invalid_argument) << value;
        EXPECT_THROW(time.setTimeScale(value), std::invalid_argument) << value;
        EXPECT_EQ(time.frameCount(), 0u);
        EXPECT_EQ(time.timeScale(), 1);
    }
}

}
}
