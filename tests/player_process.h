#pragma once

// Starts the built player with real pipes and collects what it writes and how it ends.
#include <sys/types.h>

#include <string>
#include <vector>

inline const std::string one_turn = "5\n3\n-7\n0x10\n1_000\n9\n2\n-100\n";  // answered -7
inline const std::string end_of_input = "Fatal error: exception End_of_file\n";
inline const std::string malformed = "Fatal error: exception Failure(\"int_of_string\")\n";

enum class Input { pipe, closed, nonblocking_empty };
enum class Output { pipe, closed, dev_full, reader_gone, joined_with_error, nonblocking_full };
enum class Error { pipe, closed, nonblocking_full };

struct Setup {
  std::string input{};
  Input in = Input::pipe;
  Output out = Output::pipe;
  Error err = Error::pipe;
  bool ignore_broken_pipe = false;
  std::vector<std::string> arguments{};
  // A command that runs the player, such as strace with its options; empty to run it directly.
  std::vector<std::string> runner{};
};

struct Outcome {
  std::string out;  // with Output::joined_with_error, both streams
  std::string err;
  int exit_status = -1;   // -1 when a signal ended the process
  int signal_number = 0;  // the signal that ended it, if one did
};

// A started player and the parent's ends of its pipes.
struct Started {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int error = -1;
};

Started start_player(const Setup& setup);
// Feeds the whole input, drains both outputs and waits for the end.
Outcome run_player(const Setup& setup);
void wait_for_end(pid_t child, Outcome& outcome);
void close_if_open(int& descriptor);
// What is left on a pipe whose writer has ended.
std::string read_to_end(int descriptor);
// Reads up to a line feed, giving up if none comes within a few seconds.
std::string read_line_within_seconds(int descriptor);
