/*
 * Checks how read_mountains fills a Mountains from a stream and how it ends on malformed, missing
 * or failing input. Tests queue the scripted reads first, then take a turn; reading the same
 * stream again shows where that turn stopped.
 */
#include "code/read_mountains.h"

#include <gtest/gtest.h>

#include <memory>

#include "failure_ending.h"
#include "line_collector.h"
#include "scripted_system_calls.h"

namespace {

using code::Mountains;
using code::read_mountains;
using Script = ScriptedSystemCalls;

class ReadMountainsTest : public testing::Test {
 protected:
  Ending ending_of_turn() {
    Mountains mountains{};
    return ending_of(read_mountains(*input, mountains));
  }

  Mountains turn() {
    Mountains mountains{};
    EXPECT_EQ(ending_of(read_mountains(*input, mountains)), without_failure());
    return mountains;
  }

  std::string next_line() {
    LineCollector collector;
    EXPECT_EQ(ending_of(input->read_line(collector)), without_failure());
    return collector.line;
  }

  // Declared before input, which is built from it and destroyed before it.
  ScriptedSystemCalls system;
  std::unique_ptr<stream::InputStream> input = std::make_unique<stream::InputStream>(system, 0);
};

TEST_F(ReadMountainsTest, ConvertsEightLinesInOrder) {
  // Prefixes and underscores count: 0x10 is 16, 0b1 is 1, 0o7 is 7 and 1_0 is 10. The ninth line
  // must stay in the stream.
  system.script_reads({Script::deliver("1\n-2\n0x10\n0b1\n0o7\n1_0\n7\n8\n9\n")});
  EXPECT_EQ(turn(), (Mountains{1, -2, 16, 1, 7, 10, 7, 8}));
  EXPECT_EQ(next_line(), "9");
}

TEST_F(ReadMountainsTest, StopsAtTheMalformedLine) {
  // The space after 3 spoils the third line, which is still consumed whole, so 4 comes next.
  system.script_reads({Script::deliver("1\n2\n3 \n4\n")});
  EXPECT_EQ(ending_of_turn(), failure(stream::Failure::Kind::malformed_value));
  EXPECT_EQ(next_line(), "4");
}

TEST_F(ReadMountainsTest, EndOfInputInsideATurn) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n")});
  EXPECT_EQ(ending_of_turn(), end_of_input());
}

TEST_F(ReadMountainsTest, LastLineWithoutLineFeedCompletesTheTurn) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n6\n7\n42")});
  EXPECT_EQ(turn(), (Mountains{1, 2, 3, 4, 5, 6, 7, 42}));
  EXPECT_EQ(ending_of_turn(), end_of_input());
}

TEST_F(ReadMountainsTest, LineAcrossReadsAndLongerThanTheBuffer) {
  // Leading zeros add nothing, so the eighth line, 65536 zeros and then 5 from another read, is
  // worth 5.
  const std::string zeros(65536, '0');
  system.script_reads(
      {Script::deliver("1\n2\n3\n4\n5\n6\n7\n"), Script::deliver(zeros), Script::deliver("5\n")});
  EXPECT_EQ(turn(), (Mountains{1, 2, 3, 4, 5, 6, 7, 5}));
}

TEST_F(ReadMountainsTest, ReadErrorWinsOverAMalformedStartOfLine) {
  // The verdict on a line waits for its end, so a read error inside it is what counts.
  system.script_reads({Script::deliver("x"), Script::fail(EIO)});
  EXPECT_EQ(ending_of_turn(), system_error(EIO));
}

}  // namespace
