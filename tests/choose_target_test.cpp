/*
 * Runs choose_target over a table of named turns and expects the smallest of a turn's first seven
 * values back, whatever the eighth is. Each row becomes a test of its own, so a failure names the
 * row that broke.
 */
#include "code/choose_target.h"

#include <gtest/gtest.h>

#include "decimal_range.h"

namespace {

using code::choose_target;
using code::Mountains;

// Short names, for the table.
constexpr std::int64_t lowest = lowest_decimal;
constexpr std::int64_t highest = highest_decimal;

struct Case {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  Mountains mountains;
  // The expected value itself, not its index: {3, -7, 0, -2, 9, 9, 9, 9} expects -7, not 1.
  std::int64_t answer;
};

class ChooseTargetTest : public testing::TestWithParam<Case> {};

TEST_P(ChooseTargetTest, AnswersTheEarliestSmallestOfTheFirstSeven) {
  EXPECT_EQ(choose_target(GetParam().mountains), GetParam().answer);
  // Nothing is kept between turns: the same values give the same answer again.
  EXPECT_EQ(choose_target(GetParam().mountains), GetParam().answer);
}

// The eighth value matters where it is the smallest: with -100 there, the answer stays 3, the
// seventh.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTargetTest,
    testing::Values(Case{"AllEqual", {4, 4, 4, 4, 4, 4, 4, 4}, 4},
                    Case{"Ascending", {1, 2, 3, 4, 5, 6, 7, 8}, 1},
                    Case{"Negatives", {3, -7, 0, -2, 9, 9, 9, 9}, -7},
                    Case{"SmallestLast", {9, 8, 7, 6, 5, 4, 3, 9}, 3},
                    Case{"EighthTakesNoPart", {9, 8, 7, 6, 5, 4, 3, -100}, 3},
                    Case{"Extremes", {highest, 0, lowest, highest, lowest, 5, 6, 7}, lowest},
                    Case{"AllHighest",
                         {highest, highest, highest, highest, highest, highest, highest, highest},
                         highest},
                    Case{"LowestBesideHighest",
                         {highest, highest, highest, highest, highest, highest, lowest, lowest},
                         lowest}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
