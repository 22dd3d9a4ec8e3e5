// Faults the system would rarely give on its own, injected into the player's read and write
// calls with strace, and what they leave on the streams.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "run_to_end.h"

namespace {

// How many calls of a kind the process makes before its first own one (the dynamic loader and
// any runtime read files first), so that injections can be aimed at the player's own calls.
struct CallsBefore {
  int reads = 0;
  int writes = 0;
  std::string killed_because;  // of the counting run, or empty
};

CallsBefore count_calls_before_own() {
  char path[] = "/tmp/player-calls-XXXXXX";
  const int file = ::mkstemp(path);
  ::close(file);
  CallsBefore before;
  before.killed_because =
      run_player_process({.runner = {"strace", "-o", path, "-e", "trace=read,write"}})
          .killed_because;
  std::ifstream trace(path);
  bool own_read = false, own_write = false;
  for (std::string line; std::getline(trace, line);) {
    own_read = own_read || line.starts_with("read(0,");
    own_write = own_write || line.starts_with("write(2,");
    if (!own_read && line.starts_with("read(")) ++before.reads;
    if (!own_write && line.starts_with("write(")) ++before.writes;
  }
  ::unlink(path);
  return before;
}

// As in the process tests, starting the player ignores SIGPIPE here.
class FaultInjectionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    have_strace_ = std::system("strace -V >/dev/null 2>&1") == 0;
    if (have_strace_) before_ = count_calls_before_own();
  }

  void SetUp() override {
    if (!have_strace_) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(before_.killed_because, "") << "the player was killed while its calls were counted";
  }

  // Runs one turn and the end of input with `fault` (such as "error=EIO") injected into the
  // player's own calls number `first` to `last` (counted from 1) of `call` ("read", "write"),
  // or from `first` on when `last` is 0.
  static Outcome run_with(const std::string& call, const std::string& fault, int first, int last) {
    const int offset = call == "read" ? before_.reads : before_.writes;
    std::string when = std::to_string(offset + first);
    when += last == 0 ? "+" : ".." + std::to_string(offset + last);
    const std::string injection = "inject=" + call + ":" + fault + ":when=" + when;
    return run_to_end(
        {.input = one_turn, .runner = {"strace", "-o", "/dev/null", "-e", injection}});
  }

  static inline bool have_strace_ = false;
  static inline CallsBefore before_;
};

const std::string normal_log = "Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input;

TEST_F(FaultInjectionTest, InterruptedCallsAreIssuedAgain) {
  for (const char* call : {"read", "write"}) {
    const Outcome outcome = run_with(call, "error=EINTR", 1, 1);
    EXPECT_EQ(outcome.out, "-7\n") << call;
    EXPECT_EQ(outcome.err, normal_log) << call;
    EXPECT_EQ(outcome.exit_status, 2);
  }
}

// An injected return value stands in for the call, so the bytes it claims never reach the
// stream: what does reach it shows that the write went on from exactly there.
TEST_F(FaultInjectionTest, PartialWritesAreContinued) {
  const Outcome log_line = run_with("write", "retval=3", 2, 2);  // "tour = 1"
  EXPECT_EQ(log_line.out, "-7\n");
  EXPECT_EQ(log_line.err, "Start\nr = 1\ntarget = -7\ntour = 2\n" + end_of_input);
  EXPECT_EQ(log_line.exit_status, 2);

  const Outcome answer_line = run_with("write", "retval=1", 4, 4);  // "-7"
  EXPECT_EQ(answer_line.out, "7\n");
  EXPECT_EQ(answer_line.err, normal_log);
  EXPECT_EQ(answer_line.exit_status, 2);
}

TEST_F(FaultInjectionTest, WouldBlockWriteIsRetriedForOneByte) {
  const Outcome outcome = run_with("write", "error=EAGAIN", 3, 3);  // "target = -7"
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, normal_log);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(FaultInjectionTest, WouldBlockTwiceIsSysBlockedIo) {
  // The top-level handler's flush then writes the refused line before the fatal-error line.
  const Outcome outcome = run_with("write", "error=EAGAIN", 3, 4);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\nFatal error: exception Sys_blocked_io\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(FaultInjectionTest, ReadErrorIsSysError) {
  const Outcome outcome = run_with("read", "error=EIO", 1, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\nFatal error: exception Sys_error(\"Input/output error\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(FaultInjectionTest, FailedStartLineIsWrittenAgainByTheHandler) {
  const Outcome outcome = run_with("write", "error=EIO", 1, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Start\nFatal error: exception Sys_error(\"Input/output error\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

// A write that takes no byte is refused as a full disk at once, not issued again forever.
TEST_F(FaultInjectionTest, WriteThatTakesNothingIsAFullDisk) {
  const struct {
    const char* what;
    int first, last;
    std::string err;
  } cases[] = {
      // Write 4 is the answer "-7", write 5 the top-level handler's flush of it; standard error
      // then takes the fatal-error line.
      {"standard output from the answer on", 4, 5,
       "Start\ntour = 1\ntarget = -7\n"
       "Fatal error: exception Sys_error(\"No space left on device\")\n"},
      // "Start", the handler's flush of it, then "Start" again with the fatal-error line.
      {"every write from \"Start\" on", 1, 0, ""},
  };
  for (const auto& fault : cases) {
    const Outcome outcome = run_with("write", "retval=0", fault.first, fault.last);
    EXPECT_EQ(outcome.out, "") << fault.what;
    EXPECT_EQ(outcome.err, fault.err) << fault.what;
    EXPECT_EQ(outcome.exit_status, 2) << fault.what;
  }
}

}  // namespace
