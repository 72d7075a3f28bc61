/*
 * Checks three functions by value, with no real clock: one formats milliseconds as a bracketed tag
 * in seconds, one subtracts tick counts, and one joins a new status text to the old.
 */
#include "common/elapsed.h"

#include <gtest/gtest.h>

using namespace taksor;

struct TagCase {
    std::uint32_t ms;
    const char* comma;
    const char* dot;
};

TEST(ElapsedTag, TwoDecimalsRoundedHalfUpOnWholeMilliseconds) {
    // 125 ms is 12.5 hundredths and goes up to 0.13. 1005 ms must give 1.01, though 1.005 as a
    // double lies just below the half. For the largest value, adding 5 in 32 bits before dividing
    // would wrap to 4.
    const TagCase cases[] = {TagCase{0, "[0,00 s] ", "[0.00 s] "}, TagCase{4, "[0,00 s] ", "[0.00 s] "},
                                           TagCase{5, "[0,01 s] ", "[0.01 s] "},
                                           TagCase{125, "[0,13 s] ", "[0.13 s] "},
                                           TagCase{1005, "[1,01 s] ", "[1.01 s] "},
                                           TagCase{65432, "[65,43 s] ", "[65.43 s] "},
                                           TagCase{1234500, "[1234,50 s] ", "[1234.50 s] "},
                                           TagCase{4294967295u, "[4294967,30 s] ", "[4294967.30 s] "}};
    for (const auto& c : cases) {
        EXPECT_EQ(ElapsedTag(c.ms, ","), c.comma) << c.ms;
        EXPECT_EQ(ElapsedTag(c.ms, "."), c.dot) << c.ms;
    }
}

TEST(ElapsedMs, SurvivesAWrapOfTheTickCounter) {
    // The start comes first: 6 ticks reach the wrap to 0 and 10 follow, so unsigned subtraction
    // gives 16.
    EXPECT_EQ(ElapsedMs(4294967290u, 10u), 16u);
    EXPECT_EQ(ElapsedMs(100u, 100u), 0u);
    EXPECT_EQ(ElapsedMs(0u, 4294967295u), 4294967295u);
}

TEST(CombineStatus, ModesReplaceAppendPrependAndIgnoreOthers) {
    EXPECT_EQ(CombineStatus("old", "new", StatusMode::Replace), "new");
    EXPECT_EQ(CombineStatus("old", "new", StatusMode::Append), "oldnew");
    EXPECT_EQ(CombineStatus("old", "new", StatusMode::Prepend), "newold");
    // A value that is none of the three modes keeps the old text and drops the new.
    EXPECT_EQ(CombineStatus("old", "new", static_cast<StatusMode>(3)), "old");
    EXPECT_EQ(CombineStatus("old", "new", static_cast<StatusMode>(-1)), "old");
    // An empty new text still clears the old one under Replace.
    EXPECT_EQ(CombineStatus("old", "", StatusMode::Replace), "");
    EXPECT_EQ(CombineStatus("old", "", StatusMode::Append), "old");
    EXPECT_EQ(CombineStatus("old", "", StatusMode::Prepend), "old");
}
