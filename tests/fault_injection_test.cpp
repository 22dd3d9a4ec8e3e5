// Faults the system would rarely give on its own, injected into the player's read and write
// calls with strace, and what they leave on the streams. Under an emulator strace traces the
// emulator, which makes each read or write of the player as one call of its own and hands the
// result back, so the faults reach the player as they would on its own processor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "run_to_end.h"

namespace {

// How many calls of a kind the process makes before its first own one (the dynamic loader and
// any runtime read files first, and so does an emulator, for itself and to load the player),
// so that injections can be aimed at the player's own calls.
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

// A fault injected into the player's own calls number `first` to `last` (counted from 1) of
// `call`, or from `first` on when `last` is 0, while it plays one turn ("5 3 -7 0x10 1_000 9 2
// -100", answered -7) and meets the end of input; and all it then writes. It always ends with
// status 2.
struct Fault {
  const char* what;
  const char* call;   // "read" or "write"
  const char* fault;  // as strace's inject= takes it
  int first, last;
  const char* out;
  const char* err;
};

void PrintTo(const Fault& fault, std::ostream* stream) {
  *stream << fault.what;
}

// The player's own writes are numbered: 1 "Start", 2 "tour = 1", 3 "target = -7", 4 the answer
// "-7", 5 "tour = 2", and from there on the top-level handler's.
const Fault faults[] = {
    {"an interrupted read is issued again", "read", "error=EINTR", 1, 1, "-7\n",
     "Start\ntour = 1\ntarget = -7\ntour = 2\nFatal error: exception End_of_file\n"},
    {"an interrupted write is issued again", "write", "error=EINTR", 1, 1, "-7\n",
     "Start\ntour = 1\ntarget = -7\ntour = 2\nFatal error: exception End_of_file\n"},
    // An injected return value stands in for the call, so the bytes it claims never reach the
    // stream: what does reach it shows that the write went on from exactly there.
    {"a partial write of a log line is continued", "write", "retval=3", 2, 2, "-7\n",
     "Start\nr = 1\ntarget = -7\ntour = 2\nFatal error: exception End_of_file\n"},
    {"a partial write of the answer is continued", "write", "retval=1", 4, 4, "7\n",
     "Start\ntour = 1\ntarget = -7\ntour = 2\nFatal error: exception End_of_file\n"},
    {"a write that would block is issued again for one byte", "write", "error=EAGAIN", 3, 3, "-7\n",
     "Start\ntour = 1\ntarget = -7\ntour = 2\nFatal error: exception End_of_file\n"},
    // The top-level handler's flush then writes the refused line before the fatal-error line.
    {"a write that would block twice is Sys_blocked_io", "write", "error=EAGAIN", 3, 4, "",
     "Start\ntour = 1\ntarget = -7\nFatal error: exception Sys_blocked_io\n"},
    {"a read error is Sys_error", "read", "error=EIO", 1, 1, "",
     "Start\ntour = 1\nFatal error: exception Sys_error(\"Input/output error\")\n"},
    {"a failed Start line is written again by the handler", "write", "error=EIO", 1, 1, "",
     "Start\nFatal error: exception Sys_error(\"Input/output error\")\n"},
    // A write that takes no byte is refused as a full disk at once, not issued again forever.
    // Here the answer and the handler's flush of it take nothing; standard error then takes the
    // fatal-error line.
    {"standard output taking nothing from the answer on is a full disk", "write", "retval=0", 4, 5,
     "",
     "Start\ntour = 1\ntarget = -7\n"
     "Fatal error: exception Sys_error(\"No space left on device\")\n"},
    // "Start", the handler's flush of it, then "Start" again with the fatal-error line.
    {"no write taking anything from the Start line on is a full disk", "write", "retval=0", 1, 0,
     "", ""},
};

// As in the process tests, starting the player ignores SIGPIPE here.
class FaultInjectionTest : public testing::TestWithParam<Fault> {
 protected:
  static void SetUpTestSuite() {
    have_strace_ = std::system("strace -V >/dev/null 2>&1") == 0;
    if (have_strace_) before_ = count_calls_before_own();
  }

  void SetUp() override {
    if (!have_strace_) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(before_.killed_because, "") << "the player was killed while its calls were counted";
  }

  static Outcome run_with(const Fault& fault) {
    const std::string call = fault.call;
    const int offset = call == "read" ? before_.reads : before_.writes;
    std::string when = std::to_string(offset + fault.first);
    when += fault.last == 0 ? "+" : ".." + std::to_string(offset + fault.last);
    const std::string injection = "inject=" + call + ":" + fault.fault + ":when=" + when;
    return run_to_end(
        {.input = one_turn, .runner = {"strace", "-o", "/dev/null", "-e", injection}});
  }

  static inline bool have_strace_ = false;
  static inline CallsBefore before_;
};

TEST_P(FaultInjectionTest, LeavesExactlyTheseBytes) {
  const Outcome outcome = run_with(GetParam());
  EXPECT_EQ(outcome.out, GetParam().out);
  EXPECT_EQ(outcome.err, GetParam().err);
  EXPECT_EQ(outcome.exit_status, 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjectionTest, testing::ValuesIn(faults));

}  // namespace
