#include "stream/integer_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "integer_lines.h"
#include "parse_whole.h"

namespace {

using stream::IntegerParser;

using integer_lines::Case;

// Hands the parser a piece of a line, which holds no line feed: all of it must be taken.
void take(IntegerParser& parser, std::string_view piece) {
  EXPECT_EQ(parser.take(piece.data(), piece.data() + piece.size()), piece.data() + piece.size());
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

TEST_P(IntegerParserTest, PiecesGiveWhatTheWholeLineGives) {
  for (const auto& result : parse_split(GetParam().line)) EXPECT_EQ(result, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Syntax, IntegerParserTest, testing::ValuesIn(integer_lines::syntax));
INSTANTIATE_TEST_SUITE_P(Range, IntegerParserTest, testing::ValuesIn(integer_lines::range));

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
