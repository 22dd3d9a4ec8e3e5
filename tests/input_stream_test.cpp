#include "stream/input_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "failure_ending.h"
#include "line_collector.h"
#include "scripted_system_calls.h"

namespace {

using stream::InputStream;
using Script = ScriptedSystemCalls;

class InputStreamTest : public testing::Test {
 protected:
  // A failure is recorded without stopping the test, and whatever bytes were collected up to then
  // are still returned.
  std::string read_line() {
    LineCollector collector;
    EXPECT_EQ(ending_of(input->read_line(collector)), without_failure());
    return collector.line;
  }

  // Drops any bytes collected, so it suits calls whose ending alone matters.
  Ending ending_of_next_line() {
    LineCollector collector;
    return ending_of(input->read_line(collector));
  }

  // Declared before `input`, so it is constructed first and destroyed last, and the stream lives
  // wholly within the scripted calls.
  ScriptedSystemCalls system;
  std::unique_ptr<InputStream> input = std::make_unique<InputStream>(0);
};

// Only the line feed ends a line: "3\r\n" keeps its carriage return. The sizes are compared before
// "4" is asked for, which shows that one read served three lines.
TEST_F(InputStreamTest, ServesLinesFromOneReadAndReadsOnlyWhenNoLineIsLeft) {
  system.script_reads({Script::deliver("1\n\n3\r\n"), Script::deliver("4\n")});
  EXPECT_EQ(read_line(), "1");
  EXPECT_EQ(read_line(), "");
  EXPECT_EQ(read_line(), "3\r");
  EXPECT_EQ(system.read_sizes, std::vector<std::size_t>{65536});
  EXPECT_EQ(system.last_read_descriptor, 0);
  EXPECT_EQ(read_line(), "4");
  EXPECT_EQ(ending_of_next_line(), end_of_input());
}

// The sixteenth line feed is the last byte delivered, so returning that line must not trigger a
// second read.
TEST_F(InputStreamTest, TwoTurnsInOneRead) {
  std::string sixteen_lines;
  for (int i = 0; i < 16; ++i) sixteen_lines += std::to_string(i) + "\n";
  system.script_reads({Script::deliver(sixteen_lines)});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read_line(), std::to_string(i));
  EXPECT_EQ(system.read_sizes.size(), 1u);
}

// "34" stays unread after the first line, so the next read asks for 65536 - 2 = 65534 bytes.
TEST_F(InputStreamTest, AsksForTheFreeSpaceBehindTheUnreadBytes) {
  system.script_reads({Script::deliver("12\n34"), Script::deliver("5\n")});
  EXPECT_EQ(read_line(), "12");
  EXPECT_EQ(read_line(), "345");
  EXPECT_EQ(system.read_sizes, (std::vector<std::size_t>{65536, 65534}));
}

TEST_F(InputStreamTest, RepeatsInterruptedReads) {
  system.script_reads(
      {Script::fail(EINTR), Script::deliver("1"), Script::fail(EINTR), Script::deliver("2\n")});
  EXPECT_EQ(read_line(), "12");
  EXPECT_EQ(system.read_sizes.size(), 4u);
}

// A read's error number, and how the line it cuts short ends.
class InputStreamReadErrorTest : public InputStreamTest,
                                 public testing::WithParamInterface<std::pair<int, Ending>> {};

TEST_P(InputStreamReadErrorTest, EndsTheLineItCutsShort) {
  const auto& [error, ending] = GetParam();
  system.script_reads({Script::deliver("1\n2"), Script::fail(error)});
  EXPECT_EQ(read_line(), "1");
  EXPECT_EQ(ending_of_next_line(), ending);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, InputStreamReadErrorTest,
    testing::Values(std::pair{EBADF, system_error(EBADF)}, std::pair{EIO, system_error(EIO)},
                    std::pair{EAGAIN, failure(stream::Failure::Kind::would_block)}));

TEST_F(InputStreamTest, LastLineWithoutLineFeed) {
  system.script_reads({Script::deliver("7\n42")});
  EXPECT_EQ(read_line(), "7");
  EXPECT_EQ(read_line(), "42");
  EXPECT_EQ(ending_of_next_line(), end_of_input());
  // The end is read twice for the last line (once to give up the piece, once to finish the
  // line), and once more for the line that is not there.
  EXPECT_EQ(system.read_sizes.size(), 4u);
}

// An end of input met with a piece pending is not final: "4" is given up, the stream reads once
// more, and "2\n" completes "42".
TEST_F(InputStreamTest, BytesAfterTheFirstEndContinueTheLine) {
  system.script_reads({Script::deliver("4"), Script::end_of_input(), Script::deliver("2\n")});
  EXPECT_EQ(read_line(), "42");
  EXPECT_EQ(ending_of_next_line(), end_of_input());
}

// The pending "4" must not pass for a complete last line when the read after the end fails.
TEST_F(InputStreamTest, ReadErrorAfterTheEndWithAPiece) {
  system.script_reads({Script::deliver("4"), Script::end_of_input(), Script::fail(EIO)});
  EXPECT_EQ(ending_of_next_line(), system_error(EIO));
}

// The line is one byte longer than the buffer. The first read takes the 65536 zeros, which are
// given up as a piece, so the second can ask for the full size again and gets "5\n6\n".
TEST_F(InputStreamTest, LineLongerThanTheBufferComesInPieces) {
  const std::string long_line = std::string(65536, '0') + "5";
  system.script_reads({Script::deliver(long_line + "\n6\n")});
  EXPECT_EQ(read_line(), long_line);
  EXPECT_EQ(read_line(), "6");
  EXPECT_EQ(system.read_sizes, (std::vector<std::size_t>{65536, 65536}));
}

// The full buffer is given up before the end is known, so the end must still finish this line and
// be reported only for the next one.
TEST_F(InputStreamTest, LastLineWithoutLineFeedThatFillsTheBufferExactly) {
  const std::string last_line(65536, '7');
  system.script_reads({Script::deliver(last_line)});
  EXPECT_EQ(read_line(), last_line);
  EXPECT_EQ(ending_of_next_line(), end_of_input());
}

// A line that starts mid-buffer is moved to the front and read on into the free space; only a
// buffer full of it gives it up as a piece. Each read asks for exactly the free space.
struct MidBufferCase {
  std::size_t first_read_part;  // of the second line, in the first read with "1\n"
  std::vector<std::size_t> read_sizes;
};

class InputStreamFullBufferTest : public InputStreamTest,
                                  public testing::WithParamInterface<MidBufferCase> {};

TEST_P(InputStreamFullBufferTest, LineThatStartedMidBuffer) {
  const std::string second(65536, '9');
  const auto& [part, sizes] = GetParam();
  system.script_reads({Script::deliver("1\n" + second.substr(0, part)),
                       Script::deliver(second.substr(part) + "\n")});
  EXPECT_EQ(read_line(), "1");
  EXPECT_EQ(read_line(), second);
  EXPECT_EQ(system.read_sizes, sizes);
}

INSTANTIATE_TEST_SUITE_P(Parts, InputStreamFullBufferTest,
                         testing::Values(MidBufferCase{10, {65536, 65526, 65536}},
                                         // The first read fills the buffer: the line is moved, not
                                         // given up, and 2 bytes are asked.
                                         MidBufferCase{65534, {65536, 2, 65536}}));

// With no piece pending, a single end is enough and no second read follows.
TEST_F(InputStreamTest, EmptyInput) {
  EXPECT_EQ(ending_of_next_line(), end_of_input());
  EXPECT_EQ(system.read_sizes, std::vector<std::size_t>{65536});
}

}  // namespace
