#include "stream/input_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "line_collector.h"
#include "scripted_system_calls.h"
#include "stream/fatal_error.h"

namespace {

using stream::FatalError;
using stream::InputStream;
using Script = ScriptedSystemCalls;

constexpr std::size_t capacity = InputStream::capacity;

class InputStreamTest : public testing::Test {
 protected:
  std::string read_line() {
    LineCollector collector;
    input->read_line(collector);
    return collector.line;
  }

  std::string failure_of_next_line() {
    try {
      read_line();
    } catch (const FatalError& failure) {
      return failure.what();
    }
    return "no failure";
  }

  ScriptedSystemCalls system;
  std::unique_ptr<InputStream> input = std::make_unique<InputStream>(system, 0);
};

TEST_F(InputStreamTest, ServesLinesFromOneReadAndReadsOnlyWhenNoLineIsLeft) {
  system.script_reads({Script::deliver("1\n\n3\r\n"), Script::deliver("4\n")});
  EXPECT_EQ(read_line(), "1");
  EXPECT_EQ(read_line(), "");
  EXPECT_EQ(read_line(), "3\r");
  EXPECT_EQ(system.read_sizes, std::vector<std::size_t>{capacity});
  EXPECT_EQ(system.last_read_descriptor, 0);
  EXPECT_EQ(read_line(), "4");
  EXPECT_EQ(failure_of_next_line(), "End_of_file");
}

TEST_F(InputStreamTest, TwoTurnsInOneRead) {
  std::string sixteen_lines;
  for (int i = 0; i < 16; ++i) sixteen_lines += std::to_string(i) + "\n";
  system.script_reads({Script::deliver(sixteen_lines)});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read_line(), std::to_string(i));
  EXPECT_EQ(system.read_sizes.size(), 1u);
}

TEST_F(InputStreamTest, AsksForTheFreeSpaceBehindTheUnreadBytes) {
  system.script_reads({Script::deliver("12\n34"), Script::deliver("5\n")});
  EXPECT_EQ(read_line(), "12");
  EXPECT_EQ(read_line(), "345");
  EXPECT_EQ(system.read_sizes, (std::vector<std::size_t>{capacity, capacity - 2}));
}

TEST_F(InputStreamTest, RepeatsInterruptedReads) {
  system.script_reads(
      {Script::fail(EINTR), Script::deliver("1"), Script::fail(EINTR), Script::deliver("2\n")});
  EXPECT_EQ(read_line(), "12");
  EXPECT_EQ(system.read_sizes.size(), 4u);
}

TEST_F(InputStreamTest, ReadErrors) {
  const std::pair<int, std::string> cases[] = {
      {EBADF, "Sys_error(\"Bad file descriptor\")"},
      {EIO, "Sys_error(\"Input/output error\")"},
      {EAGAIN, "Sys_blocked_io"},
  };
  for (const auto& [error, text] : cases) {
    ScriptedSystemCalls calls;
    InputStream stream(calls, 0);
    calls.script_reads({Script::deliver("1\n2"), Script::fail(error)});
    LineCollector first, second;
    stream.read_line(first);
    EXPECT_EQ(first.line, "1");
    try {
      stream.read_line(second);
      ADD_FAILURE() << "no failure for error " << error;
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.what(), text);
    }
  }
}

TEST_F(InputStreamTest, LastLineWithoutLineFeed) {
  system.script_reads({Script::deliver("7\n42")});
  EXPECT_EQ(read_line(), "7");
  EXPECT_EQ(read_line(), "42");
  EXPECT_EQ(failure_of_next_line(), "End_of_file");
  // The end is read twice for the last line (once to give up the piece, once to finish the
  // line), and once more for the line that is not there.
  EXPECT_EQ(system.read_sizes.size(), 4u);
}

TEST_F(InputStreamTest, BytesAfterTheFirstEndContinueTheLine) {
  system.script_reads({Script::deliver("4"), Script::end_of_input(), Script::deliver("2\n")});
  EXPECT_EQ(read_line(), "42");
  EXPECT_EQ(failure_of_next_line(), "End_of_file");
}

TEST_F(InputStreamTest, ReadErrorAfterTheEndWithAPiece) {
  system.script_reads({Script::deliver("4"), Script::end_of_input(), Script::fail(EIO)});
  EXPECT_EQ(failure_of_next_line(), "Sys_error(\"Input/output error\")");
}

TEST_F(InputStreamTest, LineLongerThanTheBufferComesInPieces) {
  const std::string long_line = std::string(capacity, '0') + "5";
  system.script_reads({Script::deliver(long_line + "\n6\n")});
  EXPECT_EQ(read_line(), long_line);
  EXPECT_EQ(read_line(), "6");
  EXPECT_EQ(system.read_sizes, (std::vector<std::size_t>{capacity, capacity}));
}

TEST_F(InputStreamTest, FullBufferAfterUnreadBytesWereMovedToTheFront) {
  // The second line starts mid-buffer and fills it exactly once moved to the front.
  const std::string second(capacity, '9');
  system.script_reads(
      {Script::deliver("1\n" + second.substr(0, 10)), Script::deliver(second.substr(10) + "\n")});
  EXPECT_EQ(read_line(), "1");
  EXPECT_EQ(read_line(), second);
  EXPECT_EQ(system.read_sizes, (std::vector<std::size_t>{capacity, capacity - 10, capacity}));
}

TEST_F(InputStreamTest, EmptyInput) {
  EXPECT_EQ(failure_of_next_line(), "End_of_file");
  EXPECT_EQ(system.read_sizes, std::vector<std::size_t>{capacity});
}

}  // namespace
