// ReduceDegrees: every angle into 0 to 360 as repeated steps of 360 would bring it.
#include "trigkurv/sinetable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Feeds ReduceDegrees a table of angles and compares the results with the expected ones, from zero
// through the multiples of 360 to the ends of int32_t.
TEST(ReduceDegrees, BringsEveryAngleIntoTheTable) {
    struct Case {
        int32_t degrees;
        int32_t reduced;
        const char* why;
    };
    // Stepping ends as soon as the value lies in 0 to 360, so the two signs differ: 720 steps down
    // to 360 and stops there, while -360 steps up to 0 and stops there.
    const Case cases[] = {
        {0, 0, "zero stays"},
        {360, 360, "the top of the table stays"},
        {361, 1, "one turn and a degree"},
        {720, 360, "a positive multiple of 360 gives 360, not 0"},
        {450, 90, "c = 450 is c = 90"},
        {-1, 359, "just below zero"},
        {-90, 270, "c = -90 is c = 270"},
        {-360, 0, "a negative multiple of 360 gives 0"},
        {-450, 270, "c = -450 is c = -90"},
        {2 * 180 * 99999, 360, "the last step of F5 with b = 99999: a whole number of turns"},
        {199998, 198, "the first step of F5 with b = 99999"},
        {INT32_MAX, 127, "no overflow at the top of the range"},
        {INT32_MIN + 1, 233, "no overflow at the bottom of the range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trigkurv::ReduceDegrees(c.degrees), c.reduced) << c.degrees << ": " << c.why;
}

} // namespace
