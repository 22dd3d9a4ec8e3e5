#include "stream/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
