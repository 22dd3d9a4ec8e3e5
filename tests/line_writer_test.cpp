#include "stream/line_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "scripted_system_calls.h"
#include "stream/fatal_error.h"

namespace {

using stream::FatalError;
using stream::LineWriter;
using Script = ScriptedSystemCalls;
using Sizes = std::vector<std::size_t>;

class LineWriterTest : public testing::Test {
 protected:
  std::string failure_of(std::string_view head, std::string_view tail = {}) {
    try {
      writer->write_line(head, tail);
    } catch (const FatalError& failure) {
      return failure.what();
    }
    return "no failure";
  }

  ScriptedSystemCalls system;
  std::unique_ptr<LineWriter> writer = std::make_unique<LineWriter>(system, 2);
};

TEST_F(LineWriterTest, EachLineGoesOutInOneWrite) {
  writer->write_line("Start");
  writer->write_line("tour = ", "12");
  EXPECT_EQ(system.written[2], "Start\ntour = 12\n");
  EXPECT_EQ(system.write_sizes, (Sizes{6, 10}));
}

TEST_F(LineWriterTest, FlushingNothingMakesNoCall) {
  writer->flush();
  writer->write_line("a");
  writer->flush();
  EXPECT_EQ(system.write_sizes, Sizes{2});
}

TEST_F(LineWriterTest, RepeatsInterruptedAndContinuesPartialWrites) {
  system.script_writes(
      {Script::fail(EINTR), Script::take_at_most(3), Script::fail(EINTR), Script::take_at_most(4)});
  writer->write_line("target = ", "-5");
  EXPECT_EQ(system.written[2], "target = -5\n");
  EXPECT_EQ(system.write_sizes, (Sizes{12, 12, 9, 9, 5}));
}

TEST_F(LineWriterTest, WouldBlockGetsOneSingleByteRetryPerWrite) {
  system.script_writes({Script::fail(EAGAIN), Script::take_at_most(1), Script::fail(EAGAIN),
                        Script::take_at_most(1)});
  writer->write_line("abc");
  EXPECT_EQ(system.written[2], "abc\n");
  EXPECT_EQ(system.write_sizes, (Sizes{4, 1, 3, 1, 2}));
}

TEST_F(LineWriterTest, InterruptedSingleByteRetryIsRepeated) {
  system.script_writes({Script::fail(EAGAIN), Script::fail(EINTR), Script::take_at_most(1)});
  writer->write_line("ab");
  EXPECT_EQ(system.written[2], "ab\n");
  EXPECT_EQ(system.write_sizes, (Sizes{3, 1, 1, 2}));
}

TEST_F(LineWriterTest, Refusals) {
  const std::vector<std::pair<std::vector<Script::Step>, std::string>> cases = {
      {{Script::fail(EAGAIN), Script::fail(EAGAIN)}, "Sys_blocked_io"},
      {{Script::fail(EAGAIN), Script::fail(EPIPE)}, "Sys_error(\"Broken pipe\")"},
      {{Script::fail(ENOSPC)}, "Sys_error(\"No space left on device\")"},
      {{Script::fail(EBADF)}, "Sys_error(\"Bad file descriptor\")"},
      // A write that takes no byte makes no progress: it would be issued again forever.
      {{Script::take_at_most(0)}, "Sys_error(\"No space left on device\")"},
      {{Script::take_at_most(1), Script::take_at_most(0)},
       "Sys_error(\"No space left on device\")"},
      {{Script::fail(EAGAIN), Script::take_at_most(0)}, "Sys_error(\"No space left on device\")"},
  };
  for (const auto& [steps, text] : cases) {
    ScriptedSystemCalls calls;
    LineWriter line_writer(calls, 1);
    calls.script_writes(steps);
    try {
      line_writer.write_line("5");
      ADD_FAILURE() << "no failure for " << text;
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.what(), text);
    }
  }
}

TEST_F(LineWriterTest, ARefusedWriteKeepsWhatItDidNotTake) {
  system.script_writes({Script::take_at_most(4), Script::fail(EIO)});
  EXPECT_EQ(failure_of("target = ", "42"), "Sys_error(\"Input/output error\")");
  EXPECT_EQ(system.written[2], "targ");
  writer->write_line("Fatal error: exception ", "E");
  EXPECT_EQ(system.written[2], "target = 42\nFatal error: exception E\n");
}

TEST_F(LineWriterTest, NumberLinesGoOutWholeWhateverIsPending) {
  writer->write_line("tour = ", stream::DecimalText(12));
  writer->write_line("", stream::DecimalText(-4611686018427387904));
  EXPECT_EQ(system.written[2], "tour = 12\n-4611686018427387904\n");
  // Pending bytes a refusal kept leave a number no room for its copy of a fixed size.
  for (const std::size_t pending : {LineWriter::capacity - 30, LineWriter::capacity - 29}) {
    ScriptedSystemCalls calls;
    LineWriter line_writer(calls, 1);
    calls.script_writes({Script::fail(EIO)});
    const std::string text(pending - 1, 'x');
    EXPECT_THROW(line_writer.write_line(text), FatalError);
    line_writer.write_line("target = ", stream::DecimalText(-4611686018427387904));
    EXPECT_EQ(calls.written[1], text + "\ntarget = -4611686018427387904\n");
  }
}

TEST_F(LineWriterTest, TextLongerThanTheBufferGoesOutInFullBuffers) {
  const std::string text(LineWriter::capacity + 10, 'x');
  writer->write_line(text);
  EXPECT_EQ(system.written[2], text + "\n");
  EXPECT_EQ(system.write_sizes, (Sizes{LineWriter::capacity, 11}));
}

}  // namespace
