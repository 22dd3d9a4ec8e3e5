#pragma once

// Starts the player (or a program in its place) with real pipes, and talks to it without ever
// waiting past a deadline.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "deadline.h"

inline const std::string one_turn = "5\n3\n-7\n0x10\n1_000\n9\n2\n-100\n";  // answered -7
inline const std::string end_of_input = "Fatal error: exception End_of_file\n";
inline const std::string malformed = "Fatal error: exception Failure(\"int_of_string\")\n";

// How each standard stream of the player is set up.
enum class StandardInput { pipe, closed, nonblocking_empty };
enum class StandardOutput {
  pipe,
  closed,
  dev_full,
  reader_gone,
  joined_with_error,
  nonblocking_full
};
enum class StandardError { pipe, closed, nonblocking_full, dev_null };

struct Setup {
  std::string input{};  // what run_player_process feeds
  StandardInput in = StandardInput::pipe;
  StandardOutput out = StandardOutput::pipe;
  StandardError err = StandardError::pipe;
  bool ignore_broken_pipe = false;
  std::vector<std::string> arguments{};
  // A command that runs the player, such as strace with its options; empty to run it directly.
  // It comes before the emulator of a player built for another processor.
  std::vector<std::string> runner{};
  // The program to run; empty for the built player.
  std::string program{};
};

// Whether the built player runs under an emulator, having been built for another processor.
// What the system then says of its process, such as the memory it holds, is the emulator's.
bool player_is_emulated();

// A started player, in a process group of its own, and this process's ends of its pipes, all
// non-blocking. What the player writes is collected while this process waits for anything, so
// that neither side can be kept waiting by a full pipe. A function that gives up returns false
// and kills the player's group; trouble() then says why. A player still running when its
// PlayerProcess goes is killed. Starting one ignores SIGPIPE in this process, so that a player
// that stops reading fails a write here instead of ending this process.
class PlayerProcess {
 public:
  // More than a good player leaves untaken on a stream: harnesses take what it wrote after
  // every answer or every 64 KiB of turns. A player that writes this much is running away.
  static constexpr std::size_t most_untaken = 1 << 20;

  explicit PlayerProcess(const Setup& setup);
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;
  ~PlayerProcess();

  pid_t pid() const { return pid_; }
  // What the player has written so far on each stream and the caller has not taken away.
  std::string& output() { return output_; }
  std::string& error() { return error_; }
  const std::string& trouble() const { return trouble_; }
  int exit_status() const { return exit_status_; }      // -1 when a signal ended the player
  int signal_number() const { return signal_number_; }  // the signal that ended it, if one did

  // Writes all of `text` to the player's input. Once the player has closed its input, the rest
  // is dropped.
  bool write_all(std::string_view text, const Deadline& deadline);
  // Collects until output() or error() holds a line feed.
  bool await_output_line(const Deadline& deadline) { return await_line(output_, deadline); }
  bool await_error_line(const Deadline& deadline) { return await_line(error_, deadline); }
  void close_input();
  // Collects both outputs to their end and waits for the player's end.
  bool finish(const Deadline& deadline);

 private:
  bool await_line(const std::string& collected, const Deadline& deadline);
  // One wait for any of the ends: writes what the input takes of `pending` and reads what the
  // outputs hold.
  bool exchange(std::string_view& pending, const Deadline& deadline);
  bool wait_for_exit(const Deadline& deadline);
  void read_what_is_left(int& descriptor, std::string& collected, const Deadline& deadline);
  bool give_up(const std::string& why);
  void kill_and_reap();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_end_ = -1;
  int error_end_ = -1;
  // A pipe filled before the start is read only after the end, or the player would find room.
  bool drain_output_ = true;
  bool drain_error_ = true;
  bool ended_ = false;
  std::string output_;
  std::string error_;
  std::string trouble_;
  int exit_status_ = -1;
  int signal_number_ = 0;
};
