// Plays the player for a long time, or feeds it one huge line, checks every answer and prints
// its peak resident memory along the way (not under an emulator, whose memory it would be).
// Usage:
//   soak lockstep TURNS     a peer that sends each turn after reading the previous answer
//   soak batch TURNS        all input written ahead, as fast as the pipe takes it
//   soak long-line BYTES    a turn whose first line is BYTES zero digits and then 5
//   soak endless-line BYTES a line of BYTES digits that never ends, cut off by closing the input
// TURNS and BYTES are positive whole numbers in decimal; anything else, or another mode, prints
// the usage and exits with 2. Exits with 1 if an answer or the last line of the log is not what
// it must be, or if the player is stuck: however long the soak, each of its steps must be done
// within stall_limit.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "peak_resident.h"
#include "player_process.h"
#include "turn_maker.h"

namespace {

constexpr std::uint64_t checkpoint_turns = 10000;
// A step is a chunk of input taken, an answer given or the end of the player: milliseconds
// for a good player, also under the sanitizers.
constexpr std::chrono::seconds stall_limit{10};

Deadline next_step() {
  return Deadline(stall_limit);
}

// Under an emulator the resident memory of the player's process is the emulator's, which says
// nothing of the player's: there no figure is printed, and main says why.
const bool memory_is_measured = !player_is_emulated();

// Prints the peak resident memory of `player` `when`, and returns it (0 where not measured).
long print_peak(const PlayerProcess& player, const std::string& when) {
  if (!memory_is_measured) return 0;
  const long peak = peak_resident_kib(player.pid());
  std::printf("peak resident %s: %ld KiB\n", when.c_str(), peak);
  return peak;
}

void print_against_ordinary(const PlayerProcess& player, const char* when, long ordinary) {
  if (!memory_is_measured) return;
  const long peak = peak_resident_kib(player.pid());
  std::printf("peak resident %s: %ld KiB, %+ld KiB against an ordinary run\n", when, peak,
              peak - ordinary);
}

// Up to 60 bytes of `text`, with its line feeds shown as \n.
std::string shown(std::string_view text) {
  std::string shown;
  for (char byte : text.substr(0, 60))
    shown += byte == '\n' ? std::string("\\n") : std::string(1, byte);
  return shown;
}

// Says why the player was killed during `step` and what it had written.
void report_stuck(PlayerProcess& player, const char* step) {
  std::printf("FAILED while %s: %s; standard output held \"%s\", standard error \"%s\"\n", step,
              player.trouble().c_str(), shown(player.output()).c_str(),
              shown(player.error()).c_str());
}

// Drops all of the log but its last complete line and what follows it.
void keep_last_line(std::string& log) {
  const std::size_t last_end = log.rfind('\n');
  if (last_end == std::string::npos || last_end == 0) return;
  const std::size_t before = log.rfind('\n', last_end - 1);
  if (before != std::string::npos) log.erase(0, before + 1);
}

bool wrong_answer(std::uint64_t turn, std::string_view line, std::int64_t expected) {
  if (line == std::to_string(expected)) return false;
  std::printf("FAILED: turn %llu answered \"%s\", not %lld\n",
              static_cast<unsigned long long>(turn), shown(line).c_str(),
              static_cast<long long>(expected));
  return true;
}

// Checks the complete answer lines in `output` against the turns of `maker`, counting them in
// `answered`, and takes them away. False at a wrong answer.
bool check_answers(std::string& output, TurnMaker& maker, std::uint64_t& answered) {
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string turn;
    const std::int64_t expected = maker.append_turn(turn);
    ++answered;
    if (wrong_answer(answered, std::string_view(output).substr(start, end - start), expected)) {
      return false;
    }
  }
  output.erase(0, start);
  return true;
}

// Ends the player by closing its input and checks its last log line and exit status.
bool finish(PlayerProcess& player, const std::string& fatal_line) {
  player.close_input();
  if (!player.finish(next_step())) {
    report_stuck(player, "waiting for the end");
    return false;
  }
  keep_last_line(player.error());
  if (player.error() != fatal_line || player.exit_status() != 2) {
    std::printf("FAILED: the player ended with \"%s\" and status %d\n",
                shown(player.error()).c_str(), player.exit_status());
    return false;
  }
  return true;
}

// Plays `turns` turns and returns the player's peak resident memory at the end (0 where not
// measured), or -1 when an answer was wrong or the player stuck. In a batch, turns go in
// chunks of about 64 KiB.
long play(std::uint64_t turns, bool lockstep) {
  PlayerProcess player({});
  TurnMaker input_maker(1), answer_maker(1);
  std::uint64_t answered = 0;
  const auto take_answers = [&] {
    const std::uint64_t before = answered;
    if (!check_answers(player.output(), answer_maker, answered)) return false;
    keep_last_line(player.error());
    if (before < checkpoint_turns && answered >= checkpoint_turns && turns != checkpoint_turns) {
      print_peak(player, "after " + std::to_string(answered) + " turns");
    }
    return true;
  };
  std::string text;
  for (std::uint64_t turn = 1; turn <= turns; ++turn) {
    input_maker.append_turn(text);
    if (!lockstep && text.size() < 1 << 16 && turn < turns) continue;
    if (!player.write_all(text, next_step())) {
      report_stuck(player, "writing turns");
      return -1;
    }
    text.clear();
    if (lockstep && !player.await_output_line(next_step())) {
      report_stuck(player, "waiting for an answer");
      return -1;
    }
    if (!take_answers()) return -1;
  }
  while (answered < turns) {
    if (!player.await_output_line(next_step())) {
      report_stuck(player, "waiting for answers");
      return -1;
    }
    if (!take_answers()) return -1;
  }
  const long peak = print_peak(player, "after " + std::to_string(turns) + " turns");
  return finish(player, end_of_input) ? peak : -1;
}

// Streams `bytes` copies of `fill`, then `tail`, without ever holding more than a chunk.
bool stream_line(PlayerProcess& player, std::uint64_t bytes, char fill, std::string_view tail) {
  const std::string chunk(1 << 20, fill);
  bool taken = true;
  for (; bytes >= chunk.size() && taken; bytes -= chunk.size()) {
    taken = player.write_all(chunk, next_step());
  }
  taken = taken && player.write_all(std::string_view(chunk).substr(0, bytes), next_step()) &&
          player.write_all(tail, next_step());
  if (!taken) report_stuck(player, "writing the line");
  return taken;
}

bool long_line(std::uint64_t bytes, long ordinary) {
  PlayerProcess player({});
  if (!stream_line(player, bytes, '0', "5\n9\n9\n9\n9\n9\n9\n9\n")) return false;
  if (!player.await_output_line(next_step())) {
    report_stuck(player, "waiting for the answer");
    return false;
  }
  const std::string& output = player.output();
  const bool ok = !wrong_answer(1, std::string_view(output).substr(0, output.find('\n')), 5);
  print_against_ordinary(player, "after a line of zeros and 5", ordinary);
  return finish(player, end_of_input) && ok;
}

bool endless_line(std::uint64_t bytes, long ordinary) {
  PlayerProcess player({});
  if (!stream_line(player, bytes, '7', "")) return false;
  // The player takes the last bytes before they leave the pipe, so it is reading them still.
  print_against_ordinary(player, "deep into an endless line", ordinary);
  return finish(player, malformed);
}

// A count on the command line: a positive whole number in decimal, or 0 for anything else.
std::uint64_t parse_count(std::string_view text) {
  std::uint64_t count = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  return error == std::errc() && stop == end ? count : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  const std::uint64_t count = argc == 3 ? parse_count(argv[2]) : 0;
  const bool plays_turns = mode == "lockstep" || mode == "batch";
  if (count == 0 || !(plays_turns || mode == "long-line" || mode == "endless-line")) {
    std::fprintf(stderr,
                 "usage: soak lockstep|batch TURNS | long-line|endless-line BYTES\n"
                 "  (TURNS and BYTES are positive whole numbers)\n");
    return 2;
  }
  if (!memory_is_measured) {
    std::printf(
        "peak resident memory not measured: the player runs under an emulator, and its "
        "process's memory is the emulator's\n");
  }
  if (plays_turns) return play(count, mode == "lockstep") < 0;
  // An ordinary run is only the memory's baseline.
  if (memory_is_measured) std::printf("ordinary run, ");
  const long ordinary = memory_is_measured ? play(checkpoint_turns, false) : 0;
  if (mode == "long-line") return ordinary < 0 || !long_line(count, ordinary);
  return ordinary < 0 || !endless_line(count, ordinary);
}
