// The player run with real pipes: the exact bytes on its streams and how it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <utility>

#include "run_to_end.h"

namespace {

// What a run must leave on one of the player's output streams. A stream made non-blocking and
// full before the start holds only the filler bytes ('f') put there, none of the player's.
struct StreamCheck {
  // The kind says how collected bytes are judged. expect_stream switches on it without a default,
  // so a new kind needs its own case there; without one the check would pass whatever was
  // collected.
  enum class Kind { any_bytes, exactly, only_filler };
  Kind kind;
  // Stays empty and unread for the other two kinds.
  std::string bytes{};  // for Kind::exactly
};

StreamCheck exactly(std::string bytes) {
  return {StreamCheck::Kind::exactly, std::move(bytes)};
}
// For a stream whose content proves nothing in a given case, such as standard error when it is
// joined into standard output. These two constants must stay above `runs`: namespace-scope objects
// in one source file are initialised from top to bottom, and the table copies them.
const StreamCheck any_bytes{StreamCheck::Kind::any_bytes};
const StreamCheck only_filler{StreamCheck::Kind::only_filler};

// Uses EXPECT rather than ASSERT, so a mismatch on one stream still lets the caller check the
// other stream and the ending. `stream` serves only to label the failure message.
void expect_stream(const char* stream, const std::string& collected, const StreamCheck& check) {
  switch (check.kind) {
    case StreamCheck::Kind::any_bytes:
      return;
    case StreamCheck::Kind::exactly:
      EXPECT_EQ(collected, check.bytes) << "on " << stream;
      return;
    case StreamCheck::Kind::only_filler:
      // Finding no byte other than 'f' gives npos. With "fffStart" the search stops at index 3, on
      // the 'S', and the check fails. An empty string also gives npos, so the amount of filler is
      // not checked.
      EXPECT_EQ(collected.find_first_not_of('f'), std::string::npos) << "on " << stream;
      return;
  }
}

// One whole run of the player, what it leaves on its streams and how it ends.
struct RunCase {
  const char* what;
  Setup setup;
  StreamCheck out;
  StreamCheck err;
  // Zero can stand for a normal exit because no signal has that number.
  int ending_signal = 0;  // the signal that must end the player; 0: it must exit with status 2
};

// GoogleTest finds this by argument-dependent lookup when it prints a test's parameter, so it must
// stay in the namespace of RunCase. Without it, a failure would show the struct's raw bytes
// instead of the description.
void PrintTo(const RunCase& run, std::ostream* stream) {
  *stream << run.what;
}

// The "tour" line comes before its turn is read, so a log cut off by the input names one turn more
// than was answered: two answers end at "tour = 3". The "target" line comes before the answer is
// written, so it is in the log even where writing that answer fails. Designated initialisers must
// follow the order in which the members are declared.
const RunCase runs[] = {
    {.what = "empty input ends at the first turn",
     .setup = {},
     .out = exactly(""),
     .err = exactly("Start\ntour = 1\n" + end_of_input)},
    {.what = "complete turns are answered until the input ends",
     .setup = {.input = one_turn + "0\n0\n0\n0\n0\n0\n0\n0\n"},
     .out = exactly("-7\n0\n"),
     .err =
         exactly("Start\ntour = 1\ntarget = -7\ntour = 2\ntarget = 0\ntour = 3\n" + end_of_input)},
    {.what = "arguments change nothing",
     .setup = {.input = one_turn, .arguments = {"--help", "-x", "7"}},
     .out = exactly("-7\n"),
     .err = exactly("Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input)},
    {.what = "a partial turn is the end of input",
     .setup = {.input = one_turn + "1\n2\n3\n4\n5\n"},
     .out = exactly("-7\n"),
     .err = exactly("Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input)},
    {.what = "a line ending in CR LF is malformed and ends the game",
     .setup = {.input = one_turn + "1\n2\n12\r\n4\n5\n6\n7\n8\n"},
     .out = exactly("-7\n"),
     .err = exactly("Start\ntour = 1\ntarget = -7\ntour = 2\n" + malformed)},
    {.what = "a last line without a line feed counts and extreme values are answered",
     .setup = {.input = "4611686018427387903\n0x7fffffffffffffff\n"
                        "-4611686018427387904\n0\n0\n0\n0\n42"},
     .out = exactly("-4611686018427387904\n"),
     .err = exactly("Start\ntour = 1\ntarget = -4611686018427387904\ntour = 2\n" + end_of_input)},
    {.what = "a closed standard input is a read error",
     .setup = {.in = StandardInput::closed},
     .out = exactly(""),
     .err =
         exactly("Start\ntour = 1\nFatal error: exception Sys_error(\"Bad file descriptor\")\n")},
    {.what = "a non-blocking empty standard input is Sys_blocked_io",
     .setup = {.in = StandardInput::nonblocking_empty},
     .out = exactly(""),
     .err = exactly("Start\ntour = 1\nFatal error: exception Sys_blocked_io\n")},
    {.what = "a closed standard output is a write error",
     .setup = {.input = one_turn, .out = StandardOutput::closed},
     .out = any_bytes,
     .err = exactly("Start\ntour = 1\ntarget = -7\n"
                    "Fatal error: exception Sys_error(\"Bad file descriptor\")\n")},
    {.what = "a full device on standard output is a write error",
     .setup = {.input = one_turn, .out = StandardOutput::dev_full},
     .out = any_bytes,
     .err = exactly("Start\ntour = 1\ntarget = -7\n"
                    "Fatal error: exception Sys_error(\"No space left on device\")\n")},
    {.what = "a closed standard error ends the game at Start",
     .setup = {.input = one_turn, .err = StandardError::closed},
     .out = exactly(""),
     .err = any_bytes},
    {.what = "a non-blocking full standard output is Sys_blocked_io",
     .setup = {.input = one_turn, .out = StandardOutput::nonblocking_full},
     .out = only_filler,
     .err = exactly("Start\ntour = 1\ntarget = -7\nFatal error: exception Sys_blocked_io\n")},
    {.what = "a non-blocking full standard error ends the game at Start",
     .setup = {.input = one_turn, .err = StandardError::nonblocking_full},
     .out = exactly(""),
     .err = only_filler},
    {.what = "a broken pipe ends the player by SIGPIPE at its default",
     .setup = {.input = one_turn, .out = StandardOutput::reader_gone},
     .out = any_bytes,
     .err = exactly("Start\ntour = 1\ntarget = -7\n"),
     .ending_signal = SIGPIPE},
    {.what = "a broken pipe with SIGPIPE ignored is a write error",
     .setup = {.input = one_turn, .out = StandardOutput::reader_gone, .ignore_broken_pipe = true},
     .out = any_bytes,
     .err = exactly("Start\ntour = 1\ntarget = -7\n"
                    "Fatal error: exception Sys_error(\"Broken pipe\")\n")},
    // Nothing is pending for standard output, so the fatal end does not touch it.
    {.what = "the end of input is reported with the output reader gone",
     .setup = {.out = StandardOutput::reader_gone},
     .out = any_bytes,
     .err = exactly("Start\ntour = 1\n" + end_of_input)},
    {.what = "standard output and error joined interleave line by line",
     .setup = {.input = one_turn + one_turn + "x\n", .out = StandardOutput::joined_with_error},
     .out = exactly("Start\ntour = 1\ntarget = -7\n-7\ntour = 2\ntarget = -7\n-7\n"
                    "tour = 3\n" +
                    malformed),
     .err = any_bytes},
};

// Starting the player ignores SIGPIPE here, so that a player that ends before it has read all
// its input fails a write of this process instead of ending it.
class ProcessRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(ProcessRunTest, LeavesExactlyTheseBytesAndEnds) {
  const RunCase& run = GetParam();
  // For a player that had to be killed, run_to_end has already recorded a failure and cut both
  // streams to 80 bytes, so mismatches reported below may then be only a consequence.
  const Outcome outcome = run_to_end(run.setup);
  expect_stream("standard output", outcome.out, run.out);
  expect_stream("standard error", outcome.err, run.err);
  if (run.ending_signal == 0) {
    EXPECT_EQ(outcome.exit_status, 2);
  } else {
    EXPECT_EQ(outcome.signal_number, run.ending_signal);
  }
}

// Makes one test per table entry, named by its index, so inserting or reordering entries changes
// which case a test filter selects.
INSTANTIATE_TEST_SUITE_P(Runs, ProcessRunTest, testing::ValuesIn(runs));

// As above, starting the player ignores SIGPIPE here.
using ProcessTest = testing::Test;

// Ten turns take the number from one digit to two, "tour = 9" to "tour = 10", where padding or a
// fixed width would show. Only the log is compared here.
TEST_F(ProcessTest, TurnNumbersAreWrittenWithoutPadding) {
  std::string input{};
  for (int i = 0; i < 10; ++i) input += one_turn;
  // The braces fill the first member of Setup, the input text, and leave the rest at their
  // defaults.
  const Outcome outcome = run_to_end({input});
  std::string expected_log = "Start\n";
  for (int i = 1; i <= 10; ++i) expected_log += "tour = " + std::to_string(i) + "\ntarget = -7\n";
  EXPECT_EQ(outcome.err, expected_log + "tour = 11\n" + end_of_input);
}

// Each turn is sent only after the previous answer has arrived, so a player that held an answer
// back until more input came would run into the deadline.
TEST_F(ProcessTest, LockstepPeerIsNeverKeptWaiting) {
  PlayerProcess player({});
  // Made once, outside the loop, so one time limit covers all fifty turns and the ending together.
  const Deadline deadline(run_limit);
  std::string expected_log = "Start\n";
  for (int i = 0; i < 50; ++i) {
    // Runs from -25 to 24, through negative numbers, zero and positive ones. With eight equal
    // lines in a turn, the expected answer is that same line.
    const std::string line = std::to_string(i - 25) + "\n";
    std::string turn;
    for (int j = 0; j < 8; ++j) turn += line;
    ASSERT_TRUE(player.write_all(turn, deadline)) << player.trouble();
    ASSERT_TRUE(player.await_output_line(deadline)) << player.trouble();
    ASSERT_EQ(player.output(), line);
    // Emptied each turn so that the comparison above sees a single answer, and so that the check
    // after the loop catches anything written beyond the fifty answers.
    player.output().clear();
    expected_log += "tour = " + std::to_string(i + 1) + "\ntarget = " + line;
  }
  // The player ends only when its input does, so this must come before finish, which would
  // otherwise wait for an end that does not come.
  player.close_input();
  ASSERT_TRUE(player.finish(deadline)) << player.trouble();
  EXPECT_EQ(player.exit_status(), 2);
  EXPECT_EQ(player.output(), "");
  // The log is compared only once the player has ended, since awaiting an answer line on standard
  // output says nothing about how much of standard error has been collected.
  EXPECT_EQ(player.error(), expected_log + "tour = 51\n" + end_of_input);
}

}  // namespace
