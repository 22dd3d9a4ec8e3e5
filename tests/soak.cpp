// Plays the player for a long time, or feeds it one huge line, checks every answer and prints
// its peak resident memory along the way. Usage:
//   soak lockstep TURNS     a peer that sends each turn after reading the previous answer
//   soak batch TURNS        all input written ahead, as fast as the pipe takes it
//   soak long-line BYTES    a turn whose first line is BYTES zero digits and then 5
//   soak endless-line BYTES a line of BYTES digits that never ends, cut off by closing the input
// Exits with 1 if an answer or the last line of the log is not what it must be.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "player_process.h"
#include "turn_maker.h"

namespace {

constexpr std::uint64_t checkpoint_turns = 10000;

// Peak resident set of a live process, in KiB.
long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Reads standard output line by line.
class LineReader {
 public:
  explicit LineReader(int descriptor) : descriptor_(descriptor) {}
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      const std::size_t end = buffered_.find('\n', start_);
      if (end != std::string::npos) {
        line.assign(buffered_, start_, end - start_);
        start_ = end + 1;
        return true;
      }
      buffered_.erase(0, start_);
      start_ = 0;
      char chunk[65536];
      const ssize_t count = ::read(descriptor_, chunk, sizeof chunk);
      if (count <= 0) return false;
      buffered_.append(chunk, static_cast<std::size_t>(count));
    }
  }

 private:
  int descriptor_;
  std::string buffered_;
  std::size_t start_ = 0;
};

// Keeps the log drained, so the player never waits on it, and remembers its last line.
class LogDrain {
 public:
  explicit LogDrain(int descriptor)
      : thread_([this, descriptor] {
          LineReader reader(descriptor);
          for (std::string line; reader.next(line);) last_line_ = line;
        }) {}
  std::string last_line() {
    thread_.join();
    return last_line_;
  }

 private:
  std::string last_line_;
  std::thread thread_;
};

void write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(descriptor, text.data(), text.size());
    if (count <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
}

// Ends the player by closing its input and checks its last log line and exit status.
bool finish(Started& player, LogDrain& log, const std::string& fatal_line) {
  close_if_open(player.input);
  Outcome outcome;
  wait_for_end(player.pid, outcome);
  const std::string last = log.last_line();
  close_if_open(player.output);
  close_if_open(player.error);
  if (last + "\n" != fatal_line || outcome.exit_status != 2) {
    std::printf("FAILED: the player ended with \"%s\" and status %d\n", last.c_str(),
                outcome.exit_status);
    return false;
  }
  return true;
}

bool wrong_answer(std::uint64_t turn, const std::string& line, std::int64_t expected) {
  if (line == std::to_string(expected)) return false;
  std::printf("FAILED: turn %llu answered \"%s\", not %lld\n",
              static_cast<unsigned long long>(turn), line.c_str(),
              static_cast<long long>(expected));
  return true;
}

// Plays `turns` turns and returns the player's peak resident memory at the end, or -1 when an
// answer was wrong.
long play(std::uint64_t turns, bool lockstep) {
  Started player = start_player({});
  LogDrain log(player.error);
  std::thread writer;
  if (!lockstep) {
    writer = std::thread([&player, turns] {
      TurnMaker maker(1);
      std::string text;
      for (std::uint64_t turn = 0; turn < turns; ++turn) {
        maker.append_turn(text);
        if (text.size() > 1 << 20) write_all(player.input, text), text.clear();
      }
      write_all(player.input, text);
    });
  }
  TurnMaker maker(1);
  LineReader answers(player.output);
  std::string text, line;
  bool ok = true;
  for (std::uint64_t turn = 1; turn <= turns && ok; ++turn) {
    text.clear();
    const std::int64_t expected = maker.append_turn(text);
    if (lockstep) write_all(player.input, text);
    ok = answers.next(line) && !wrong_answer(turn, line, expected);
    if (turn == checkpoint_turns && turn != turns) {
      std::printf("peak resident after %llu turns: %ld KiB\n",
                  static_cast<unsigned long long>(turn), peak_resident_kib(player.pid));
    }
  }
  if (writer.joinable()) writer.join();
  const long peak = peak_resident_kib(player.pid);
  std::printf("peak resident after %llu turns: %ld KiB\n", static_cast<unsigned long long>(turns),
              peak);
  return finish(player, log, end_of_input) && ok ? peak : -1;
}

void print_against_ordinary(const char* what, long peak, long ordinary) {
  std::printf("peak resident %s: %ld KiB, %+ld KiB against an ordinary run\n", what, peak,
              peak - ordinary);
}

// Streams `bytes` copies of `fill`, then `tail`, without ever holding more than a chunk.
void stream_line(int descriptor, std::uint64_t bytes, char fill, std::string_view tail) {
  const std::string chunk(1 << 20, fill);
  for (; bytes >= chunk.size(); bytes -= chunk.size()) write_all(descriptor, chunk);
  write_all(descriptor, std::string_view(chunk).substr(0, bytes));
  write_all(descriptor, tail);
}

bool long_line(std::uint64_t bytes, long ordinary) {
  Started player = start_player({});
  LogDrain log(player.error);
  stream_line(player.input, bytes, '0', "5\n9\n9\n9\n9\n9\n9\n9\n");
  std::string line;
  LineReader answers(player.output);
  const bool ok = answers.next(line) && !wrong_answer(1, line, 5);
  print_against_ordinary("after a line of zeros and 5", peak_resident_kib(player.pid), ordinary);
  return finish(player, log, end_of_input) && ok;
}

bool endless_line(std::uint64_t bytes, long ordinary) {
  Started player = start_player({});
  LogDrain log(player.error);
  stream_line(player.input, bytes, '7', "");
  // The player takes the last bytes before they leave the pipe, so it is reading them still.
  print_against_ordinary("deep into an endless line", peak_resident_kib(player.pid), ordinary);
  return finish(player, log, malformed);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soak lockstep|batch TURNS | long-line|endless-line BYTES\n");
    return 2;
  }
  const std::string_view mode = argv[1];
  const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
  if (mode == "lockstep" || mode == "batch") return play(count, mode == "lockstep") < 0;
  std::printf("ordinary run, ");
  const long ordinary = play(checkpoint_turns, false);
  if (mode == "long-line") return ordinary < 0 || !long_line(count, ordinary);
  if (mode == "endless-line") return ordinary < 0 || !endless_line(count, ordinary);
  return 2;
}
