#include "stream/read_integers.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "failure_ending.h"
#include "line_collector.h"
#include "scripted_system_calls.h"

namespace {

using Script = ScriptedSystemCalls;
using Values = std::array<std::int64_t, 8>;

class ReadIntegersTest : public testing::Test {
 protected:
  Ending ending_of_read() {
    Values values{};
    return ending_of(stream::read_integers(*input, values));
  }

  Values read() {
    Values values{};
    EXPECT_EQ(ending_of(stream::read_integers(*input, values)), without_failure());
    return values;
  }

  std::string next_line() {
    LineCollector collector;
    EXPECT_EQ(ending_of(input->read_line(collector)), without_failure());
    return collector.line;
  }

  ScriptedSystemCalls system;
  std::unique_ptr<stream::InputStream> input = std::make_unique<stream::InputStream>(0);
};

TEST_F(ReadIntegersTest, ConvertsEachLineInOrder) {
  system.script_reads({Script::deliver("1\n-2\n0x10\n0b1\n0o7\n1_0\n7\n8\n9\n")});
  EXPECT_EQ(read(), (Values{1, -2, 16, 1, 7, 10, 7, 8}));
  EXPECT_EQ(next_line(), "9");
}

// A line for `value` in one of the fast path's shapes: decimal, hexadecimal or grouped.
std::string line_of(std::int64_t value, int shape) {
  const std::string sign = value < 0 ? "-" : "";
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::ostringstream hexadecimal;
  hexadecimal << std::hex << (value < 0 ? -value : value);
  switch (shape % 3) {
    case 0:
      return sign + digits + "\n";
    case 1:
      return sign + "0x" + hexadecimal.str() + "\n";
    default:
      return sign + digits.substr(0, digits.size() - 3) + "_" + digits.substr(digits.size() - 3) +
             "\n";
  }
}

// The fast path takes the lines before line k where they lie, whatever their shapes; line k it
// leaves, because of its shape or because it is not whole in the buffer, and the definition
// reads it from where the fast path stopped. The lines after it are again the fast path's.
TEST(ReadIntegersHandOverTest, AfterAnyNumberOfFastLines) {
  for (int k = 0; k < 8; ++k) {
    for (const bool split_by_a_read : {false, true}) {
      std::string before, after;
      Values expected{};
      for (int i = 0; i < 8; ++i) {
        expected[i] = i < k ? (i + 1) * 1001 : i == k ? 1234 : -100100 - i;
      }
      for (int i = 0; i < k; ++i) before += line_of(expected[i], i);
      for (int i = k + 1; i < 8; ++i) after += line_of(expected[i], i);
      ScriptedSystemCalls system;
      auto input = std::make_unique<stream::InputStream>(0);
      if (split_by_a_read) {
        system.script_reads(
            {Script::deliver(before + "12"), Script::deliver("34\n" + after + "5\n")});
      } else {
        system.script_reads({Script::deliver(before + "0o2322\n" + after + "5\n")});
      }
      Values values{};
      EXPECT_EQ(ending_of(stream::read_integers(*input, values)), without_failure());
      EXPECT_EQ(values, expected) << "line " << k << (split_by_a_read ? " split by a read" : "");
      LineCollector collector;
      EXPECT_EQ(ending_of(input->read_line(collector)), without_failure());
      EXPECT_EQ(collector.line, "5") << "line " << k;
    }
  }
}

// Lines of which one is malformed, and the line after it, which is where the stream must stop.
using MalformedThenNext = std::pair<std::string, std::string>;

class ReadIntegersMalformedTest : public ReadIntegersTest,
                                  public testing::WithParamInterface<MalformedThenNext> {};

TEST_P(ReadIntegersMalformedTest, StopsAtTheFirstLineThatFails) {
  const auto& [lines, next] = GetParam();
  system.script_reads({Script::deliver(lines)});
  EXPECT_EQ(ending_of_read(), failure(stream::Failure::Kind::malformed_value));
  EXPECT_EQ(next_line(), next);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadIntegersMalformedTest,
                         testing::Values(
                             // a blank after the digits
                             MalformedThenNext{"1\n2\n3 \n4\n", "4"},
                             // decimal, out of range
                             MalformedThenNext{"1\n2\n99999999999999999999\n4\n", "4"},
                             // the empty eighth line
                             MalformedThenNext{"1\n2\n3\n4\n5\n6\n7\n\n9\n", "9"},
                             MalformedThenNext{"-\n2\n", "2"}));

TEST_F(ReadIntegersTest, EndOfInputInsideATurn) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n")});
  EXPECT_EQ(ending_of_read(), end_of_input());
}

TEST_F(ReadIntegersTest, LastLineWithoutLineFeedCompletesTheTurn) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n6\n7\n42")});
  EXPECT_EQ(read(), (Values{1, 2, 3, 4, 5, 6, 7, 42}));
  EXPECT_EQ(ending_of_read(), end_of_input());
}

TEST_F(ReadIntegersTest, LineAcrossReadsAndLongerThanTheBuffer) {
  const std::string zeros(65536, '0');
  system.script_reads(
      {Script::deliver("1\n2\n3\n4\n5\n6\n7\n"), Script::deliver(zeros), Script::deliver("5\n")});
  EXPECT_EQ(read(), (Values{1, 2, 3, 4, 5, 6, 7, 5}));
}

TEST_F(ReadIntegersTest, TwoTurnsFromOneRead) {
  system.script_reads(
      {Script::deliver("1\n2\n3\n4\n5\n6\n7\n8\n-1\n-2\n-3\n-4\n-5\n-6\n-7\n-8\n")});
  EXPECT_EQ(read(), (Values{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(read(), (Values{-1, -2, -3, -4, -5, -6, -7, -8}));
  EXPECT_EQ(system.read_sizes, std::vector<std::size_t>{65536});
}

// Reads that end inside a line, right after a line feed or with bytes of earlier reads still
// in the buffer past the new ones: the line feed of an earlier read is no end of a line, and a
// line the definition finished is followed from where it ended.
TEST(ReadIntegersChunkTest, EveryLineWholeWhereverTheReadsEnd) {
  const std::vector<std::vector<std::string>> scripts = {
      {"1\n2\n3\n4\n5\n6\n7\n8\n", "5\n123", "4\n6\n7\n8\n9\n10\n11\n"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n12", "34\n5\n6", "\n7\n8\n9\n10\n11\n"},
  };
  const std::vector<Values> turns = {{1, 2, 3, 4, 5, 6, 7, 8},
                                     {5, 1234, 6, 7, 8, 9, 10, 11},
                                     {1, 2, 3, 4, 5, 6, 7, 8},
                                     {1234, 5, 6, 7, 8, 9, 10, 11}};
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    ScriptedSystemCalls system;
    auto input = std::make_unique<stream::InputStream>(0);
    for (const std::string& bytes : scripts[i]) system.script_reads({Script::deliver(bytes)});
    for (std::size_t turn = 0; turn < 2; ++turn) {
      Values values{};
      EXPECT_EQ(ending_of(stream::read_integers(*input, values)), without_failure());
      EXPECT_EQ(values, turns[2 * i + turn]) << "script " << i << ", turn " << turn;
    }
  }
}

// A read shorter than an earlier one leaves that read's bytes in the buffer past its end, line
// feeds among them. They are no input: a line that runs up to them waits for the next read, and
// so does a turn that starts at them.
TEST(ReadIntegersStaleBytesTest, LinesEndOnlyAtLineFeedsThatArrived) {
  const auto repeat = [](const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
  };
  const auto all = [](std::int64_t value) {
    Values values;
    values.fill(value);
    return values;
  };
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<Values> turns;  // and then the end of input
  };
  const std::vector<Case> cases = {
      {"an earlier line feed just at the end",
       {repeat("1000\n", 7) + "1\n", repeat("2\n", 8) + "3\n-12345678901234567",
        "8\n" + repeat("3\n", 6)},
       {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1},
        all(2),
        {3, -123456789012345678, 3, 3, 3, 3, 3, 3}}},
      {"earlier lines past the end",
       {repeat("1000000\n", 8), repeat("2222\n", 8), repeat("3000000\n", 8)},
       {all(1000000), all(2222), all(3000000)}},
  };
  // A case stops at its first failed turn, whose read may have left the stream in any state.
  const auto play = [](const Case& c) {
    ScriptedSystemCalls system;
    auto input = std::make_unique<stream::InputStream>(0);
    for (const std::string& bytes : c.reads) system.script_reads({Script::deliver(bytes)});
    for (std::size_t turn = 0; turn < c.turns.size(); ++turn) {
      Values values{};
      ASSERT_EQ(ending_of(stream::read_integers(*input, values)), without_failure())
          << c.name << ", turn " << turn;
      ASSERT_EQ(values, c.turns[turn]) << c.name << ", turn " << turn;
    }
    Values values{};
    EXPECT_EQ(ending_of(stream::read_integers(*input, values)), end_of_input()) << c.name;
  };
  for (const Case& c : cases) play(c);
}

TEST_F(ReadIntegersTest, ReadErrorWinsOverAMalformedStartOfLine) {
  // The verdict on a line waits for its end, so a read error inside it is what counts.
  system.script_reads({Script::deliver("x"), Script::fail(EIO)});
  EXPECT_EQ(ending_of_read(), system_error(EIO));
}

}  // namespace
