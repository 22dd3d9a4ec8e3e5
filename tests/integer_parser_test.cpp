#include "stream/integer_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "integer_model.h"
#include "stream/fast_path.h"

namespace {

using stream::IntegerParser;

constexpr std::int64_t two_to_the_62 = std::int64_t{1} << 62;

struct Case {
  std::string line;
  std::optional<std::int64_t> value;  // nothing: a malformed value
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << '"' << c.line << '"';
}

// Hands the parser a piece of a line, which holds no line feed: all of it must be taken.
void take(IntegerParser& parser, std::string_view piece) {
  EXPECT_EQ(parser.take(piece.data(), piece.data() + piece.size()), piece.data() + piece.size());
}

std::optional<std::int64_t> parse_whole(const std::string& line) {
  IntegerParser parser;
  take(parser, line);
  return parser.finish();
}

// The line cut into two pieces at every point, and into single bytes.
std::vector<std::optional<std::int64_t>> parse_split(const std::string& line) {
  std::vector<std::optional<std::int64_t>> results;
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    IntegerParser parser;
    take(parser, std::string_view(line).substr(0, cut));
    take(parser, std::string_view(line).substr(cut));
    results.push_back(parser.finish());
  }
  IntegerParser parser;
  for (const char byte : line) take(parser, std::string_view(&byte, 1));
  results.push_back(parser.finish());
  return results;
}

class IntegerParserTest : public testing::TestWithParam<Case> {};

TEST_P(IntegerParserTest, GivesTheValueOrRejects) {
  EXPECT_EQ(parse_whole(GetParam().line), GetParam().value);
}

// `bytes` as the input stream holds them: 32 readable bytes before and after, which are no
// part of the input. Those before read as digits, so that a fast path that counts them gives a
// wrong value; those after as more digits, but no line feed, as the stream promises.
struct InBuffer {
  explicit InBuffer(const std::string& bytes)
      : storage(std::string(31, '9') + "\n" + bytes + "12345678" + std::string(24, '7')),
        size(bytes.size()) {}

  stream::FastLine fast_path() const { return stream::take_common_line(after(0)); }
  const char* after(std::size_t count) const { return storage.data() + 32 + count; }

  std::string storage;
  std::size_t size;
};

TEST_P(IntegerParserTest, FastPathTakesOnlyWhatTheDefinitionAccepts) {
  const std::string& line = GetParam().line;
  const InBuffer buffer(line + "\n7\n");
  const stream::FastLine taken = buffer.fast_path();
  if (integer_model::has_common_shape(line) && GetParam().value) {
    EXPECT_EQ(taken.next, buffer.after(line.size() + 1));
    EXPECT_EQ(taken.value, *GetParam().value);
  } else {
    EXPECT_EQ(taken.next, nullptr);  // left to the definition
  }
  EXPECT_EQ(InBuffer(line).fast_path().next, nullptr);
}

TEST_P(IntegerParserTest, PiecesGiveWhatTheWholeLineGives) {
  for (const auto& result : parse_split(GetParam().line)) EXPECT_EQ(result, GetParam().value);
}

const std::optional<std::int64_t> malformed;

INSTANTIATE_TEST_SUITE_P(
    Syntax, IntegerParserTest,
    testing::Values(Case{"5", 5}, Case{"-5", -5}, Case{"007", 7}, Case{"0", 0}, Case{"-0", 0},
                    Case{"0_", 0}, Case{"", malformed}, Case{"+5", malformed},
                    Case{" 5", malformed}, Case{"5 ", malformed}, Case{"5\t", malformed},
                    Case{"12\r", malformed}, Case{std::string("5\0", 2), malformed},
                    Case{"0x1F", 31}, Case{"0X1f", 31}, Case{"0xaBcD", 0xabcd}, Case{"0o17", 15},
                    Case{"0O17", 15}, Case{"0b101", 5}, Case{"0B101", 5}, Case{"-0x1", -1},
                    Case{"-0b0", 0}, Case{"0x00ff", 255}, Case{"1_000", 1000}, Case{"1_", 1},
                    Case{"1__", 1}, Case{"0x1_F", 31}, Case{"-1_2_", -12}, Case{"_1", malformed},
                    Case{"-_1", malformed}, Case{"0x_1", malformed}, Case{"-", malformed},
                    Case{"0x", malformed}, Case{"0o", malformed}, Case{"0b", malformed},
                    Case{"-0x", malformed}, Case{"00x1", malformed}, Case{"0_x1", malformed},
                    Case{"0o8", malformed}, Case{"0b2", malformed}, Case{"1A", malformed},
                    Case{"12a", malformed}, Case{"1e3", malformed}, Case{"--1", malformed},
                    Case{"-+1", malformed}, Case{"1-", malformed}, Case{"0x-1", malformed},
                    Case{"x1", malformed}, Case{"0xg", malformed},
                    Case{"\xff"
                         "1",
                         malformed}));

INSTANTIATE_TEST_SUITE_P(
    Range, IntegerParserTest,
    testing::Values(
        Case{"4611686018427387903", two_to_the_62 - 1},  // 2^62 - 1
        Case{"4611686018427387904", malformed},          // 2^62
        Case{"-4611686018427387904", -two_to_the_62}, Case{"-4611686018427387905", malformed},
        Case{"0000000000000000000000000000004611686018427387903", two_to_the_62 - 1},
        Case{"18446744073709551615", malformed},  // 2^64 - 1
        Case{"18446744073709551616", malformed},  // 2^64
        Case{"99999999999999999999999999999", malformed},
        Case{"0x3fffffffffffffff", two_to_the_62 - 1}, Case{"0x4000000000000000", -two_to_the_62},
        Case{"0x7fffffffffffffff", -1}, Case{"0x8000000000000000", malformed},
        Case{"0xffffffffffffffff", malformed}, Case{"0x10000000000000000", malformed},
        Case{"-0x4000000000000001", two_to_the_62 - 1}, Case{"-0x4000000000000000", -two_to_the_62},
        Case{"-0x7fffffffffffffff", 1}, Case{"-0x8000000000000000", malformed},
        Case{"0o777777777777777777777", -1}, Case{"0o1000000000000000000000", malformed},
        Case{"0b" + std::string(63, '1'), -1}, Case{"0b1" + std::string(63, '0'), malformed},
        Case{"0x" + std::string(100, '0') + "1", 1},
        // Where the fast path's words turn: 7, 8, 16 and 19 digits, and 20, which it leaves.
        Case{"1234567", 1234567}, Case{"-12345678", -12345678},
        Case{"1234567890123456", 1234567890123456}, Case{"12345678901234567", 12345678901234567},
        Case{"-0000000000000000005", -5}, Case{"00000000000000000005", 5},
        Case{"9999999999999999999", malformed}, Case{"-4611686018427387904_", -two_to_the_62},
        // Decimal digits grouped in threes, as thousands are written.
        Case{"1_000_000", 1000000}, Case{"-4_611_686_018_427_387_904", -two_to_the_62},
        Case{"4_611_686_018_427_387_904", malformed},
        Case{"461_168_601_842_738_790_3", two_to_the_62 - 1},
        Case{"18_446_744_073_709_551_616", malformed}, Case{"1_234_567_8", 12345678},
        Case{"1_234__567", 1234567}, Case{"12_345_67_", 1234567}, Case{"1_234_5678", 12345678},
        Case{"000_000_000_000_000_000_000_000_001", 1}, Case{"1_234_567_", 1234567},
        Case{"1_23a_567", malformed}, Case{"1_234_56\r", malformed},
        Case{"1_000_000_000_000_000_000", 1000000000000000000},
        Case{"10_000_000_000_000_000_000", malformed}, Case{"_100_000", malformed},
        Case{"1000_000", 1000000},
        // Hexadecimal digits: 16 at most on the fast path, and after them the definition's.
        Case{"-0x0000000000000001", -1}, Case{"0X00000000000000001", 1},
        Case{"0xFfFfFfFfFfFfFfF", 0xfffffffffffffff},
        Case{"-0x3FFFFFFFFFFFFFFF", 1 - two_to_the_62}, Case{"0x1g", malformed},
        Case{"0x1 ", malformed}));

// Short decimal lines are converted a word at a time, in pairs of digits: every digit in every
// place of up to five digits, with and without a sign and leading zeros, both ways.
TEST(IntegerParserTest, EveryShortDecimalLine) {
  for (int value = -99999; value <= 99999; ++value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    for (const std::string& line : {std::to_string(value), (value < 0 ? "-0" : "0") + digits}) {
      const InBuffer buffer(line + "\n");
      const stream::FastLine taken = buffer.fast_path();
      ASSERT_EQ(taken.next, buffer.after(line.size() + 1)) << line;
      ASSERT_EQ(taken.value, value) << line;
      ASSERT_EQ(parse_whole(line), value) << line;
    }
  }
}

// Long digit runs are taken several bytes at a time: a byte that is no digit must be caught at
// every place of such a run, above all the bytes on either side of "0" to "9" and high bytes.
TEST(IntegerParserTest, NonDigitAnywhereInALongRun) {
  // Next to the digits, either side of "0" to "9", "a" to "f" and "A" to "F", and high bytes.
  const std::string decimal_bad =
      std::string("/:;<=>?", 7) + std::string("\0 a\x10\x19\x80\xb0\xb9\xff", 9);
  const std::string hexadecimal_bad =
      std::string("/:;<=>?@G`g", 11) + std::string("\0 \x80\xff", 4);
  const std::pair<std::string, const std::string&> runs[] = {
      {"12345678", decimal_bad},
      {"123456789", decimal_bad},
      {"1234567890123456", decimal_bad},
      {"1234567890123456789", decimal_bad},
      {"1_234_567_890_123_456_789", decimal_bad},
      {"0x123456789aBcDeF0", hexadecimal_bad},
  };
  for (const auto& [digits, bad_bytes] : runs) {
    for (const std::string& sign : {std::string(), std::string("-")}) {
      ASSERT_TRUE(parse_whole(sign + digits).has_value());
      for (std::size_t at = 0; at < digits.size(); ++at) {
        for (const char bad : bad_bytes) {
          std::string line = sign + digits;
          line[sign.size() + at] = bad;
          EXPECT_EQ(parse_whole(line), std::nullopt)
              << "byte " << static_cast<int>(static_cast<unsigned char>(bad)) << " at " << at
              << " of " << line;
          for (const auto& result : parse_split(line)) EXPECT_EQ(result, std::nullopt);
          EXPECT_EQ(InBuffer(line + "\n").fast_path().next, nullptr);
        }
      }
    }
  }
}

TEST(IntegerParserTest, LongLineOfZerosEndingInFive) {
  IntegerParser parser;
  const std::string zeros(65536, '0');
  for (int i = 0; i < 32; ++i) take(parser, zeros);
  take(parser, "5");
  EXPECT_EQ(parser.finish(), 5);
}

TEST(IntegerParserTest, StopsAtTheLineFeed) {
  const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
      {"12\n34", 12},
      {"\n5", std::nullopt},
      {"-\n", std::nullopt},
      {"0\n1", 0},
      {"0x\n1", std::nullopt},
      {"123456789012\n1", 123456789012},
      {"1x2\n3", std::nullopt},
      {"_\n", std::nullopt},
      {"99999999999999999999\n", std::nullopt}};
  for (const auto& [text, value] : cases) {
    IntegerParser parser;
    EXPECT_EQ(parser.take(text.data(), text.data() + text.size()), text.data() + text.find('\n'))
        << text;
    EXPECT_EQ(parser.finish(), value) << text;
  }
}

}  // namespace
