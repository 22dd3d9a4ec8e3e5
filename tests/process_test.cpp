// The player run with real pipes: the exact bytes on its streams and how it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run_to_end.h"

namespace {

// Starting the player ignores SIGPIPE here, so that a player that ends before it has read all
// its input fails a write of this process instead of ending it.
using ProcessTest = testing::Test;

TEST_F(ProcessTest, EmptyInput) {
  const Outcome outcome = run_to_end({});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, CompleteTurnsThenEndOfInput) {
  const Outcome outcome = run_to_end({one_turn + "0\n0\n0\n0\n0\n0\n0\n0\n"});
  EXPECT_EQ(outcome.out, "-7\n0\n");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\ntour = 2\ntarget = 0\ntour = 3\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, ArgumentsChangeNothing) {
  const Outcome outcome = run_to_end({.input = one_turn, .arguments = {"--help", "-x", "7"}});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, PartialTurn) {
  const Outcome outcome = run_to_end({one_turn + "1\n2\n3\n4\n5\n"});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, MalformedLineEndsTheProgram) {
  const Outcome outcome = run_to_end({one_turn + "1\n2\n12\r\n4\n5\n6\n7\n8\n"});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + malformed);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, LastLineWithoutLineFeedAndExtremeAnswers) {
  const Outcome outcome =
      run_to_end({"4611686018427387903\n0x7fffffffffffffff\n"
                  "-4611686018427387904\n0\n0\n0\n0\n42"});
  EXPECT_EQ(outcome.out, "-4611686018427387904\n");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -4611686018427387904\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, TurnNumbersAreWrittenWithoutPadding) {
  std::string input{};
  for (int i = 0; i < 10; ++i) input += one_turn;
  const Outcome outcome = run_to_end({input});
  std::string expected_log = "Start\n";
  for (int i = 1; i <= 10; ++i) expected_log += "tour = " + std::to_string(i) + "\ntarget = -7\n";
  EXPECT_EQ(outcome.err, expected_log + "tour = 11\n" + end_of_input);
}

TEST_F(ProcessTest, StandardInputClosed) {
  const Outcome outcome = run_to_end({.in = StandardInput::closed});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\nFatal error: exception Sys_error(\"Bad file descriptor\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardInputNonBlockingAndEmpty) {
  const Outcome outcome = run_to_end({.in = StandardInput::nonblocking_empty});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\nFatal error: exception Sys_blocked_io\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardOutputClosed) {
  const Outcome outcome = run_to_end({.input = one_turn, .out = StandardOutput::closed});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"Bad file descriptor\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardOutputFull) {
  const Outcome outcome = run_to_end({.input = one_turn, .out = StandardOutput::dev_full});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"No space left on device\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardErrorClosedEndsTheProgramAtStart) {
  const Outcome outcome = run_to_end({.input = one_turn, .err = StandardError::closed});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardOutputNonBlockingAndFull) {
  const Outcome outcome = run_to_end({.input = one_turn, .out = StandardOutput::nonblocking_full});
  EXPECT_EQ(outcome.out.find_first_not_of('f'), std::string::npos);
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\nFatal error: exception Sys_blocked_io\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardErrorNonBlockingAndFullEndsTheProgramAtStart) {
  const Outcome outcome = run_to_end({.input = one_turn, .err = StandardError::nonblocking_full});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.find_first_not_of('f'), std::string::npos);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, BrokenPipeAtDefaultEndsTheProcessBySignal) {
  const Outcome outcome = run_to_end({.input = one_turn, .out = StandardOutput::reader_gone});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\n");
  EXPECT_EQ(outcome.signal_number, SIGPIPE);
}

TEST_F(ProcessTest, BrokenPipeIgnoredIsAWriteError) {
  const Outcome outcome = run_to_end(
      {.input = one_turn, .out = StandardOutput::reader_gone, .ignore_broken_pipe = true});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"Broken pipe\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, EndOfInputWithTheOutputReaderGone) {
  // Nothing is pending for standard output, so the fatal end does not touch it.
  const Outcome outcome = run_to_end({.out = StandardOutput::reader_gone});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, LockstepPeerIsNeverKeptWaiting) {
  PlayerProcess player({});
  const Deadline deadline(run_limit);
  std::string expected_log = "Start\n";
  for (int i = 0; i < 50; ++i) {
    const std::string line = std::to_string(i - 25) + "\n";
    std::string turn;
    for (int j = 0; j < 8; ++j) turn += line;
    ASSERT_TRUE(player.write_all(turn, deadline)) << player.trouble();
    ASSERT_TRUE(player.await_output_line(deadline)) << player.trouble();
    ASSERT_EQ(player.output(), line);
    player.output().clear();
    expected_log += "tour = " + std::to_string(i + 1) + "\ntarget = " + line;
  }
  player.close_input();
  ASSERT_TRUE(player.finish(deadline)) << player.trouble();
  EXPECT_EQ(player.exit_status(), 2);
  EXPECT_EQ(player.output(), "");
  EXPECT_EQ(player.error(), expected_log + "tour = 51\n" + end_of_input);
}

TEST_F(ProcessTest, OutputAndErrorJoinedInterleaveLineByLine) {
  const Outcome outcome =
      run_to_end({.input = one_turn + one_turn + "x\n", .out = StandardOutput::joined_with_error});
  EXPECT_EQ(outcome.out,
            "Start\ntour = 1\ntarget = -7\n-7\ntour = 2\ntarget = -7\n-7\n"
            "tour = 3\n" +
                malformed);
  EXPECT_EQ(outcome.exit_status, 2);
}

}  // namespace
