#include "stream/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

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
  for (const auto& [value, text] : cases) EXPECT_EQ(DecimalText(value).view(), text);
}

// Every digit count and the edges between them, where the count and the eight-digit steps turn.
TEST(DecimalTextTest, AgreesWithToCharsAroundEveryPowerOfTen) {
  std::uint64_t power = 1;
  for (int exponent = 0; exponent <= 18; ++exponent, power *= 10) {
    for (const std::uint64_t magnitude : {power - 1, power, power + 1, 2 * power - 1}) {
      for (const std::int64_t value :
           {static_cast<std::int64_t>(magnitude), -static_cast<std::int64_t>(magnitude)}) {
        char expected[24];
        const auto result = std::to_chars(std::begin(expected), std::end(expected), value);
        EXPECT_EQ(DecimalText(value).view(), std::string_view(expected, result.ptr - expected));
      }
    }
  }
}

}  // namespace
