// Runs the built player with real pipes and checks the exact bytes on its streams and how it ends.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

enum class Input { pipe, closed, nonblocking_empty };
enum class Output { pipe, closed, dev_full, reader_gone, joined_with_error };
enum class Error { pipe, closed };

struct Setup {
  std::string input{};
  Input in = Input::pipe;
  Output out = Output::pipe;
  Error err = Error::pipe;
  bool ignore_broken_pipe = false;
  std::vector<std::string> arguments{};
};

struct Outcome {
  std::string out;  // with Output::joined_with_error, both streams
  std::string err;
  int exit_status = -1;   // -1 when a signal ended the process
  int signal_number = 0;  // the signal that ended it, if one did
};

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int ends[2];
    if (::pipe(ends) != 0)
      std::abort();
    read_end = ends[0];
    write_end = ends[1];
  }
};

void close_if_open(int& descriptor) {
  if (descriptor >= 0)
    ::close(descriptor);
  descriptor = -1;
}

[[noreturn]] void exec_player(const Setup& setup, Pipe& in, Pipe& out, Pipe& err) {
  ::signal(SIGPIPE, setup.ignore_broken_pipe ? SIG_IGN : SIG_DFL);
  ::dup2(in.read_end, 0);
  if (setup.out == Output::dev_full) {
    ::dup2(::open("/dev/full", O_WRONLY), 1);
  } else {
    ::dup2(out.write_end, 1);
  }
  ::dup2(setup.out == Output::joined_with_error ? out.write_end : err.write_end, 2);
  for (int descriptor = 3; descriptor < 64; ++descriptor)
    ::close(descriptor);
  if (setup.in == Input::closed)
    ::close(0);
  if (setup.out == Output::closed)
    ::close(1);
  if (setup.err == Error::closed)
    ::close(2);
  std::vector<char*> argv{const_cast<char*>(PLAYER_PATH)};
  for (const auto& argument : setup.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(PLAYER_PATH, argv.data());
  ::_exit(127);
}

// A started player and the parent's ends of its pipes.
struct Started {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int error = -1;
};

Started start_player(const Setup& setup) {
  Pipe in, out, err;
  if (setup.in == Input::nonblocking_empty) {
    ::fcntl(in.read_end, F_SETFL, ::fcntl(in.read_end, F_GETFL) | O_NONBLOCK);
  }
  const pid_t child = ::fork();
  if (child == 0)
    exec_player(setup, in, out, err);
  close_if_open(in.read_end);
  close_if_open(out.write_end);
  close_if_open(err.write_end);
  if (setup.out == Output::reader_gone)
    close_if_open(out.read_end);
  if (setup.in == Input::closed)
    close_if_open(in.write_end);
  return {child, in.write_end, out.read_end, err.read_end};
}

void wait_for_end(pid_t child, Outcome& outcome) {
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status))
    outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    outcome.signal_number = WTERMSIG(status);
}

Outcome run_player(const Setup& setup) {
  Started player = start_player(setup);
  Outcome outcome;
  std::size_t written = setup.in == Input::pipe ? 0 : setup.input.size();
  // Feed the input and drain both outputs together, so that no pipe fills up.
  for (;;) {
    if (setup.in == Input::pipe && written == setup.input.size())
      close_if_open(player.input);
    std::vector<pollfd> waiting;
    if (setup.in == Input::pipe && player.input >= 0)
      waiting.push_back({player.input, POLLOUT, 0});
    if (player.output >= 0)
      waiting.push_back({player.output, POLLIN, 0});
    if (player.error >= 0)
      waiting.push_back({player.error, POLLIN, 0});
    if (waiting.empty())
      break;
    if (::poll(waiting.data(), waiting.size(), 20000) <= 0) {
      ADD_FAILURE() << "the player is stuck";
      ::kill(player.pid, SIGKILL);
      break;
    }
    for (const pollfd& ready : waiting) {
      if (ready.revents == 0)
        continue;
      if (ready.fd == player.input) {
        const ssize_t count = ::write(player.input, setup.input.data() + written,
                                      std::min<std::size_t>(setup.input.size() - written, 65536));
        // A failed write means the player has gone: the rest of the input is dropped.
        written = count < 0 ? setup.input.size() : written + static_cast<std::size_t>(count);
        continue;
      }
      const bool is_output = ready.fd == player.output;
      char buffer[65536];
      const ssize_t count = ::read(ready.fd, buffer, sizeof buffer);
      if (count > 0) {
        (is_output ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(count));
      } else {
        close_if_open(is_output ? player.output : player.error);
      }
    }
  }
  wait_for_end(player.pid, outcome);
  close_if_open(player.input);
  return outcome;
}

// What is left on a pipe whose writer has ended.
std::string read_to_end(int descriptor) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Reads one byte at a time up to a line feed, giving up if none comes within a few seconds.
std::string read_line_within_seconds(int descriptor) {
  std::string line;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0)
      return line + "(kept waiting)";
    char byte;
    if (::read(descriptor, &byte, 1) != 1)
      return line + "(end)";
    line += byte;
    if (byte == '\n')
      return line;
  }
}

const std::string one_turn = "5\n3\n-7\n0x10\n1_000\n9\n2\n-100\n";
const std::string end_of_input = "Fatal error: exception End_of_file\n";
const std::string malformed = "Fatal error: exception Failure(\"int_of_string\")\n";

class ProcessTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::signal(SIGPIPE, SIG_IGN); }
};

TEST_F(ProcessTest, EmptyInput) {
  const Outcome outcome = run_player({});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, CompleteTurnsThenEndOfInput) {
  const Outcome outcome = run_player({one_turn + "0\n0\n0\n0\n0\n0\n0\n0\n"});
  EXPECT_EQ(outcome.out, "-7\n0\n");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\ntour = 2\ntarget = 0\ntour = 3\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, ArgumentsChangeNothing) {
  const Outcome outcome = run_player({.input = one_turn, .arguments = {"--help", "-x", "7"}});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, PartialTurn) {
  const Outcome outcome = run_player({one_turn + "1\n2\n3\n4\n5\n"});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, MalformedLineEndsTheProgram) {
  const Outcome outcome = run_player({one_turn + "1\n2\n12\r\n4\n5\n6\n7\n8\n"});
  EXPECT_EQ(outcome.out, "-7\n");
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\ntour = 2\n" + malformed);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, LastLineWithoutLineFeedAndExtremeAnswers) {
  const Outcome outcome =
      run_player({"4611686018427387903\n0x7fffffffffffffff\n"
                  "-4611686018427387904\n0\n0\n0\n0\n42"});
  EXPECT_EQ(outcome.out, "-4611686018427387904\n");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -4611686018427387904\ntour = 2\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, TurnNumbersAreWrittenWithoutPadding) {
  std::string input{};
  for (int i = 0; i < 10; ++i)
    input += one_turn;
  const Outcome outcome = run_player({input});
  std::string expected_log = "Start\n";
  for (int i = 1; i <= 10; ++i)
    expected_log += "tour = " + std::to_string(i) + "\ntarget = -7\n";
  EXPECT_EQ(outcome.err, expected_log + "tour = 11\n" + end_of_input);
}

TEST_F(ProcessTest, StandardInputClosed) {
  const Outcome outcome = run_player({.in = Input::closed});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\nFatal error: exception Sys_error(\"Bad file descriptor\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardInputNonBlockingAndEmpty) {
  const Outcome outcome = run_player({.in = Input::nonblocking_empty});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\nFatal error: exception Sys_blocked_io\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardOutputClosed) {
  const Outcome outcome = run_player({.input = one_turn, .out = Output::closed});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"Bad file descriptor\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardOutputFull) {
  const Outcome outcome = run_player({.input = one_turn, .out = Output::dev_full});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"No space left on device\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, StandardErrorClosedEndsTheProgramAtStart) {
  const Outcome outcome = run_player({.input = one_turn, .err = Error::closed});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, BrokenPipeAtDefaultEndsTheProcessBySignal) {
  const Outcome outcome = run_player({.input = one_turn, .out = Output::reader_gone});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\ntarget = -7\n");
  EXPECT_EQ(outcome.signal_number, SIGPIPE);
}

TEST_F(ProcessTest, BrokenPipeIgnoredIsAWriteError) {
  const Outcome outcome =
      run_player({.input = one_turn, .out = Output::reader_gone, .ignore_broken_pipe = true});
  EXPECT_EQ(outcome.err,
            "Start\ntour = 1\ntarget = -7\n"
            "Fatal error: exception Sys_error(\"Broken pipe\")\n");
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, EndOfInputWithTheOutputReaderGone) {
  // Nothing is pending for standard output, so the fatal end does not touch it.
  const Outcome outcome = run_player({.out = Output::reader_gone});
  EXPECT_EQ(outcome.err, "Start\ntour = 1\n" + end_of_input);
  EXPECT_EQ(outcome.exit_status, 2);
}

TEST_F(ProcessTest, LockstepPeerIsNeverKeptWaiting) {
  Started player = start_player({});
  std::string expected_log = "Start\n";
  for (int i = 0; i < 50; ++i) {
    const std::string line = std::to_string(i - 25) + "\n";
    std::string turn;
    for (int j = 0; j < 8; ++j)
      turn += line;
    ASSERT_EQ(::write(player.input, turn.data(), turn.size()), static_cast<ssize_t>(turn.size()));
    ASSERT_EQ(read_line_within_seconds(player.output), line);
    expected_log += "tour = " + std::to_string(i + 1) + "\ntarget = " + line;
  }
  close_if_open(player.input);
  Outcome outcome;
  wait_for_end(player.pid, outcome);
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(read_to_end(player.output), "");
  EXPECT_EQ(read_to_end(player.error), expected_log + "tour = 51\n" + end_of_input);
  close_if_open(player.output);
  close_if_open(player.error);
}

TEST_F(ProcessTest, OutputAndErrorJoinedInterleaveLineByLine) {
  const Outcome outcome =
      run_player({.input = one_turn + one_turn + "x\n", .out = Output::joined_with_error});
  EXPECT_EQ(outcome.out,
            "Start\ntour = 1\ntarget = -7\n-7\ntour = 2\ntarget = -7\n-7\n"
            "tour = 3\n" +
                malformed);
  EXPECT_EQ(outcome.exit_status, 2);
}

}  // namespace
