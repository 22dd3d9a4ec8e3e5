#include "stream/decimal_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "stream/decimal_counter.h"

namespace {

using stream::DecimalText;

TEST(DecimalTextTest, WritesSignAndDigitsOnly) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {9, "9"},
      {10, "10"},
      {-1000, "-1000"},
      {(std::int64_t{1} << 62) - 1, "4611686018427387903"},
      {-(std::int64_t{1} << 62), "-4611686018427387904"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(DecimalText(value).line(), std::string(text) + "\n");
}

// The text of `value` as std::to_chars makes it, and its line feed.
std::string to_chars_line(std::int64_t value) {
  char text[24];
  const auto result = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, result.ptr) + "\n";
}

// Every digit count, both signs, and the edges between the counts, where the count turns.
TEST(DecimalTextTest, AgreesWithToCharsAroundEveryPowerOfTen) {
  std::uint64_t power = 1;
  for (int exponent = 0; exponent <= 18; ++exponent, power *= 10) {
    for (const std::uint64_t magnitude : {power - 1, power, power + 1, 2 * power - 1}) {
      for (const std::int64_t value :
           {static_cast<std::int64_t>(magnitude), -static_cast<std::int64_t>(magnitude)}) {
        EXPECT_EQ(DecimalText(value).line(), to_chars_line(value));
      }
    }
  }
}

// Every digit in every place: all numbers of up to five digits, and a spread of longer ones.
TEST(DecimalTextTest, AgreesWithToCharsOnEveryDigitInEveryPlace) {
  for (std::int64_t value = -100000; value <= 100000; ++value) {
    ASSERT_EQ(DecimalText(value).line(), to_chars_line(value));
  }
  std::uint64_t state = 88172645463325252;  // xorshift64, for numbers of every length
  for (int i = 0; i < 100000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const auto value = static_cast<std::int64_t>(state >> (i % 64));
    ASSERT_EQ(DecimalText(value).line(), to_chars_line(value));
  }
}

// Of a 17- to 19-digit number, the 1 to 3 digits before the last sixteen: every one of them,
// with the sixteen's own edges after it.
TEST(DecimalTextTest, EveryLeadingPartOfALongNumber) {
  constexpr std::uint64_t ten_to_the_16 = 10000000000000000;
  constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  for (std::uint64_t leading = 1; leading <= 922; ++leading) {
    for (const std::uint64_t rest : {std::uint64_t{0}, std::uint64_t{1}, ten_to_the_16 - 1}) {
      // Capped at 2^63 - 1, which 922 * 10^16 + 10^16 - 1 would pass.
      const std::uint64_t magnitude = std::min(leading * ten_to_the_16 + rest, largest);
      const auto value = static_cast<std::int64_t>(magnitude);
      ASSERT_EQ(DecimalText(value).line(), to_chars_line(value));
      ASSERT_EQ(DecimalText(-value).line(), to_chars_line(-value));
    }
  }
}

// A text is written as the tail of a line, alone or behind a head, so its line feed must
// follow it directly, even where a longer text was before: each value is made in the storage of
// the longest text there is.
TEST(DecimalTextTest, IsTheTailOfALine) {
  std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  std::uint64_t power = 1;
  for (int exponent = 0; exponent <= 18; ++exponent, power *= 10) {
    for (const std::uint64_t magnitude : {power, 2 * power - 1}) {
      values.push_back(static_cast<std::int64_t>(magnitude));
      values.push_back(-static_cast<std::int64_t>(magnitude));
    }
  }
  std::optional<DecimalText> text;
  for (const std::int64_t value : values) {
    text.emplace(std::numeric_limits<std::int64_t>::min());
    ASSERT_EQ(text->line_after("target = "), "target = -9223372036854775808\n");
    text.emplace(value);
    EXPECT_EQ(text->line(), to_chars_line(value));
    EXPECT_EQ(text->line_after("target = "), "target = " + to_chars_line(value));
    EXPECT_EQ(text->line_after("tour = "), "tour = " + to_chars_line(value));
  }
}

// The counter's text and line across every carry up to four digits.
TEST(DecimalCounterTest, CountsUpInPlace) {
  stream::DecimalCounter counter;
  EXPECT_EQ(counter.line_after("tour = "), "tour = 0\n");
  for (int count = 1; count <= 10000; ++count) {
    counter.count_up();
    ASSERT_EQ(counter.line_after("tour = "), "tour = " + std::to_string(count) + "\n");
  }
}

}  // namespace
