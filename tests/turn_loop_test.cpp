#include "code/turn_loop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "scripted_system_calls.h"

namespace {

using Script = ScriptedSystemCalls;

const std::string ascending_turn = "1\n2\n3\n4\n5\n6\n7\n8\n";  // answered 1

// The whole game over scripted system calls, as the program plays it.
class TurnLoopTest : public testing::Test {
 protected:
  // Status 2 is expected of every run, since even a plain end of input finishes as a fatal error.
  void play() { EXPECT_EQ(code::run_player(*input, *output, *log), 2); }

  // Declared before the streams so that it is built first and destroyed after them.
  ScriptedSystemCalls system;
  std::unique_ptr<stream::InputStream> input = std::make_unique<stream::InputStream>(0);
  std::unique_ptr<stream::LineWriter> output = std::make_unique<stream::LineWriter>(1);
  std::unique_ptr<stream::LineWriter> log = std::make_unique<stream::LineWriter>(2);
};

TEST_F(TurnLoopTest, TurnsThenEndOfInput) {
  // The first turn's answer is -7: the eighth line, -100, is smaller but does not count.
  system.script_reads({Script::deliver("5\n3\n-7\n0x10\n1_000\n9\n2\n-100\n"),
                       Script::deliver("0\n0\n0\n0\n0\n0\n0\n0\n")});
  play();
  EXPECT_EQ(system.written[1], "-7\n0\n");
  EXPECT_EQ(system.written[2],
            "Start\ntour = 1\ntarget = -7\ntour = 2\ntarget = 0\ntour = 3\n"
            "Fatal error: exception End_of_file\n");
}

// The turn number's text grows a digit at 10, 100 and 1000, where a counter kept as text must
// carry through every digit.
TEST_F(TurnLoopTest, TurnNumbersCarryThroughEveryDigit) {
  std::string input, expected_log = "Start\n";
  for (int turn = 1; turn <= 1001; ++turn) {
    input += ascending_turn;
    expected_log += "tour = " + std::to_string(turn) + "\ntarget = 1\n";
  }
  system.script_reads({Script::deliver(input)});
  play();
  EXPECT_EQ(system.written[2], expected_log + "tour = 1002\nFatal error: exception End_of_file\n");
}

// The first read, and the failure text of the fatal-error line it leads to.
class TurnLoopFailureTest
    : public TurnLoopTest,
      public testing::WithParamInterface<std::pair<Script::Step, std::string>> {};

TEST_P(TurnLoopFailureTest, EveryKindOfFailureHasItsLine) {
  system.script_reads({GetParam().first});
  play();
  EXPECT_EQ(system.written[1], "");
  EXPECT_EQ(system.written[2],
            "Start\ntour = 1\nFatal error: exception " + GetParam().second + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TurnLoopFailureTest,
    testing::Values(
        std::pair{Script::deliver("1\n2\n0x\n"), std::string("Failure(\"int_of_string\")")},
        std::pair{Script::fail(EIO), std::string("Sys_error(\"Input/output error\")")},
        std::pair{Script::fail(EBADF), std::string("Sys_error(\"Bad file descriptor\")")},
        std::pair{Script::fail(EAGAIN), std::string("Sys_blocked_io")},
        std::pair{Script::end_of_input(), std::string("End_of_file")}));

TEST_F(TurnLoopTest, RefusedLogLineIsRetriedBeforeTheFatalErrorLine) {
  system.script_reads({Script::deliver(ascending_turn)});
  // "Start", "tour = 1", then the target line gets 4 bytes out before the stream fails.
  system.script_writes({{}, {}, Script::take_at_most(4), Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[1], "");
  EXPECT_EQ(
      system.written[2],
      "Start\ntour = 1\ntarget = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
}

TEST_F(TurnLoopTest, LeftoversGetTheirOwnTryBeforeTheFatalErrorLine) {
  system.script_reads({Script::deliver(ascending_turn)});
  // The target line is refused, and so is the handler's first try at it: the fatal-error line
  // still goes out, and the target line with it.
  system.script_writes({{}, {}, Script::fail(EIO), Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[1], "");
  EXPECT_EQ(
      system.written[2],
      "Start\ntour = 1\ntarget = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
  EXPECT_EQ(system.write_sizes, (std::vector<std::size_t>{6, 9, 11, 11, 66}));
}

TEST_F(TurnLoopTest, RefusedAnswerIsRetriedByTheHandler) {
  system.script_reads({Script::deliver(ascending_turn)});
  system.script_writes({{}, {}, {}, Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[1], "1\n");
  EXPECT_EQ(
      system.written[2],
      "Start\ntour = 1\ntarget = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
}

TEST_F(TurnLoopTest, FailedFatalErrorLineStillEndsWithStatusTwo) {
  // The third write is the fatal-error line itself, so it is missing from the log.
  system.script_writes({{}, {}, Script::fail(EIO)});
  play();
  EXPECT_EQ(system.written[2], "Start\ntour = 1\n");
}

}  // namespace
