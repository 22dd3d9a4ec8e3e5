#include "code/turn_loop.h"

#include <gtest/gtest.h>

#include <memory>

#include "scripted_system_calls.h"

namespace {

using Script = ScriptedSystemCalls;

// The turn loop over scripted system calls, ended the way the program ends it.
class TurnLoopTest : public testing::Test {
 protected:
  void play() {
    try {
      code::play_turns(input, output, log);
    } catch (const stream::FatalError& failure) {
      code::report_fatal_error(failure, output, log);
    }
  }

  ScriptedSystemCalls system;
  std::unique_ptr<stream::InputStream> input_ptr = std::make_unique<stream::InputStream>(system, 0);
  std::unique_ptr<stream::LineWriter> output_ptr = std::make_unique<stream::LineWriter>(system, 1);
  std::unique_ptr<stream::LineWriter> log_ptr = std::make_unique<stream::LineWriter>(system, 2);
  stream::InputStream& input = *input_ptr;
  stream::LineWriter& output = *output_ptr;
  stream::LineWriter& log = *log_ptr;
};

TEST_F(TurnLoopTest, TurnsThenEndOfInput) {
  system.script_reads({Script::deliver("5\n3\n-7\n0x10\n1_000\n9\n2\n-100\n"),
                       Script::deliver("0\n0\n0\n0\n0\n0\n0\n0\n")});
  play();
  EXPECT_EQ(system.written[1], "-7\n0\n");
  EXPECT_EQ(system.written[2],
            "Start\ntour = 1\ntarget = -7\ntour = 2\ntarget = 0\ntour = 3\n"
            "Fatal error: exception End_of_file\n");
}

TEST_F(TurnLoopTest, RefusedLogLineIsRetriedBeforeTheFatalErrorLine) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n6\n7\n8\n")});
  // "Start", "tour = 1", then the target line gets 4 bytes out before the stream fails.
  system.script_writes({{}, {}, Script::take_at_most(4), Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[1], "");
  EXPECT_EQ(
      system.written[2],
      "Start\ntour = 1\ntarget = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
}

TEST_F(TurnLoopTest, RefusedAnswerIsRetriedByTheHandler) {
  system.script_reads({Script::deliver("1\n2\n3\n4\n5\n6\n7\n8\n")});
  system.script_writes({{}, {}, {}, Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[1], "1\n");
  EXPECT_EQ(
      system.written[2],
      "Start\ntour = 1\ntarget = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
}

}  // namespace
