#include "stream/fast_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "integer_lines.h"
#include "integer_model.h"
#include "parse_whole.h"
#include "stream/vector_steps.h"

namespace {

using integer_lines::Case;

// Where no step pays (vector_steps.h), the fast path leaves every line to the definition.
#if defined(STREAM_VECTOR_STEPS_NONE)
constexpr bool takes_common_lines = false;
#else
constexpr bool takes_common_lines = true;
#endif

// `bytes` as the input stream holds them: 32 readable bytes before and after, which are no
// part of the input. Those before end in an earlier line whose bytes are `filler`: digits, so
// that a fast path that counts them gives a wrong value, or underscores, so that one that takes
// them for a group's mark reads a short line as grouped. Those after are digits, but no line
// feed, as the stream promises.
struct InBuffer {
  explicit InBuffer(const std::string& bytes, char filler = '9')
      : storage(std::string(31, filler) + "\n" + bytes + "12345678" + std::string(24, '7')) {}

  stream::FastLine fast_path() const { return stream::take_common_line(after(0)); }
  const char* after(std::size_t count) const { return storage.data() + 32 + count; }

  std::string storage;
};

// The fast path's verdict on `line` with its line feed, beside both fillers: taken with the
// definition's value exactly when the line has a common shape, or left. The model judges, and
// the definition must agree with it. Returns whether it was taken.
bool check_line(const std::string& line) {
  const std::optional<std::int64_t> expected = integer_model::value_of(line);
  EXPECT_EQ(parse_whole(line), expected) << line;
  const bool common = takes_common_lines && expected && integer_model::has_common_shape(line);
  for (const char filler : {'9', '_'}) {
    const InBuffer buffer(line + "\n", filler);
    const stream::FastLine taken = buffer.fast_path();
    if (common) {
      EXPECT_EQ(taken.next, buffer.after(line.size() + 1)) << line << " after " << filler;
      EXPECT_EQ(taken.value, *expected) << line << " after " << filler;
    } else {
      EXPECT_EQ(taken.next, nullptr) << line << " after " << filler;  // left to the definition
    }
  }
  return common;
}

class FastPathTest : public testing::TestWithParam<Case> {};

// Every line of the definition's own tables: the fast path takes it with its value, or leaves it.
TEST_P(FastPathTest, TakesOnlyWhatTheDefinitionAccepts) {
  check_line(GetParam().line);
  // Without its line feed a line is not whole yet, whatever follows in the readable bytes.
  EXPECT_EQ(InBuffer(GetParam().line).fast_path().next, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Syntax, FastPathTest, testing::ValuesIn(integer_lines::syntax));
INSTANTIATE_TEST_SUITE_P(Range, FastPathTest, testing::ValuesIn(integer_lines::range));

// The bodies of every length of every shape, with and without a sign, and the length past
// each shape's longest: each row of the table, and a row beyond it.
std::vector<std::string> bodies_of_every_length() {
  std::vector<std::string> bodies;
  const std::string digits = "4611686018427387903";  // 2^62 - 1
  const std::string nines(20, '9');
  for (std::size_t count = 1; count <= 20; ++count) {
    bodies.push_back(digits.substr(0, std::min(count, digits.size())) +
                     std::string(count > digits.size() ? count - digits.size() : 0, '0'));
    bodies.push_back(std::string(count - 1, '0') + "7");
    bodies.push_back(nines.substr(0, count));
  }
  for (std::size_t count = 1; count <= 17; ++count) {
    bodies.push_back("0x" + std::string("3fFfAbCdEf0123456").substr(0, count));
    bodies.push_back("0X" + std::string(count - 1, '0') + "f");
  }
  // Grouped: 1 to 3 digits first, then groups, up to 24 digits.
  const std::string groups[] = {"_168", "_601", "_842", "_738", "_790", "_399", "_000"};
  for (const std::string first : {"4", "46", "461", "0", "00", "999"}) {
    std::string grouped = first;
    for (const std::string& group : groups) {
      grouped += group;
      bodies.push_back(grouped);
    }
  }
  return bodies;
}

TEST(FastPathRowsTest, TakesEveryShapeAtEveryLengthItHas) {
  for (const std::string& body : bodies_of_every_length()) {
    for (const std::string sign : {"", "-"}) check_line(sign + body);
  }
}

// One limit a row serves both signs, so two lines of the common shapes are left: a "-" before
// a zero magnitude, and the prefixed magnitude 2^63 - 1 without one. The definition reads them.
TEST(FastPathRowsTest, LeavesNegativeZeroAndTheLargestPattern) {
  const Case left[] = {{"-0", 0},
                       {"-000", 0},
                       {"-0_000", 0},
                       {"-0x0", 0},
                       {"-0X00", 0},
                       {"0x7fffffffffffffff", -1},
                       {"0X7FFFFFFFFFFFFFFF", -1}};
  for (const auto& [line, value] : left) {
    EXPECT_EQ(InBuffer(line + "\n").fast_path().next, nullptr) << line;
    EXPECT_EQ(parse_whole(line), value) << line;
  }
  if (!takes_common_lines) return;
  // Their neighbours are taken.
  EXPECT_EQ(InBuffer("-0x7fffffffffffffff\n").fast_path().value, 1);
  EXPECT_EQ(InBuffer("0x7ffffffffffffffe\n").fast_path().value, -2);
  EXPECT_EQ(InBuffer("-1\n").fast_path().value, -1);
}

// Every byte at every place of a line of each shape: above all the bytes that the step's
// arithmetic brings near a digit, "_" to "h" at a group's mark (taken off by "_", they give 0
// to 9) and letters in a decimal place, and high bytes.
TEST(FastPathRowsTest, EveryByteAtEveryPlace) {
  const std::string lines[] = {"7",
                               "-12",
                               "1_234",
                               "-1_000_000",
                               "4_611_686_018_427_387_903",
                               "1234567890123456789",
                               "-98765",
                               "0x1aF",
                               "-0X0123456789abcdef",
                               "0x3fffffffffffffff"};
  for (const std::string& line : lines) {
    ASSERT_EQ(check_line(line), takes_common_lines) << line;
    for (std::size_t at = 0; at < line.size(); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string changed = line;
        changed[at] = static_cast<char>(byte);
        if (byte != '\n') check_line(changed);
      }
    }
  }
}

// Short decimal lines are joined pair by pair: every digit in every place of up to five digits,
// with and without a sign and leading zeros.
TEST(FastPathRowsTest, EveryShortDecimalLine) {
  for (int value = -99999; value <= 99999; ++value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    for (const std::string& line : {std::to_string(value), (value < 0 ? "-0" : "0") + digits}) {
      const InBuffer buffer(line + "\n");
      const stream::FastLine taken = buffer.fast_path();
      ASSERT_EQ(taken.next, takes_common_lines ? buffer.after(line.size() + 1) : nullptr) << line;
      if (takes_common_lines) {
        ASSERT_EQ(taken.value, value) << line;
      }
    }
  }
}

// Lines too long for any row are left: of 30 bytes, with the line feed in the window; of 31,
// with it on the window's last byte; of 32 and more, with it past the window.
TEST(FastPathRowsTest, LeavesLinesLongerThanItsWindow) {
  for (const std::size_t zeros : {29, 30, 31, 40}) {
    const std::string line = std::string(zeros, '0') + "5";
    EXPECT_EQ(InBuffer(line + "\n").fast_path().next, nullptr) << zeros;
    EXPECT_EQ(parse_whole(line), 5);
  }
}

}  // namespace
