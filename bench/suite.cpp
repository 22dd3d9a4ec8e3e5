// Measures a player program against the I/O floor, side by side in one run, and prints one
// row per figure. Usage: suite PLAYER FLOOR; or suite --turns N [--mix realistic|hard], which
// writes the input of N turns of the mix (hard unless told) to standard output.
#include <poll.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peak_resident.h"
#include "player_process.h"
#include "realistic_turn_maker.h"
#include "turn_maker.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int repeats = 5;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double percentile_99(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() * 99 / 100];
}

// A run that has not ended after this long is stuck: the longest, a batch of 1,000,000 turns,
// takes a few seconds.
constexpr std::chrono::seconds longest_run{60};

// Says what `program` was doing when it had to be killed, and ends the suite.
[[noreturn]] void give_up(const PlayerProcess& child, const std::string& program,
                          const char* doing) {
  std::fprintf(stderr, "suite: %s killed while %s: %s\n", program.c_str(), doing,
               child.trouble().c_str());
  std::exit(1);
}

// The program with its log in /dev/null.
Setup quiet(const std::string& program) {
  return {.err = StandardError::dev_null, .program = program};
}

// Keeps this process and the programs it starts on the first three processors it may use, so
// that the player and the floor meet the same placement and wake-up costs.
void use_three_processors() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 3; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++taken;
  }
  sched_setaffinity(0, sizeof chosen, &chosen);
}

// Reads a program's file through, so that all of it is in the page cache: how much of a
// binary a process maps in, and so counts as resident, depends on how much of it is cached.
void cache_whole_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char buffer[65536];
  while (file.read(buffer, sizeof buffer)) {
  }
}

// The hard mix is TurnMaker's: three values in eight at an end of the range or anywhere in it,
// half the lines hexadecimal or with leading zeros and an underscore. The realistic mix is
// RealisticTurnMaker's: mostly small decimals.
enum class Mix { hard, realistic };

template <typename Maker>
std::string make_turns(Maker maker, std::uint64_t turns) {
  std::string text;
  for (std::uint64_t turn = 0; turn < turns; ++turn) maker.append_turn(text);
  return text;
}

std::string make_turns(std::uint64_t turns, Mix mix = Mix::hard) {
  return mix == Mix::hard ? make_turns(TurnMaker(7), turns)
                          : make_turns(RealisticTurnMaker(7), turns);
}

// Counts the answers the program has written so far and drops them.
long take_answers(PlayerProcess& child) {
  const long answers = std::ranges::count(child.output(), '\n');
  child.output().clear();
  return answers;
}

// Writes `turns` in chunks of 64 KiB, taking the answers in between, so that they never pile up.
bool write_turns(PlayerProcess& child, std::string_view turns, const Deadline& deadline,
                 long& answers) {
  while (!turns.empty()) {
    const std::string_view chunk = turns.substr(0, 1 << 16);
    if (!child.write_all(chunk, deadline)) return false;
    answers += take_answers(child);
    turns.remove_prefix(chunk.size());
  }
  return true;
}

// All input written ahead while the answers are drained; the clock runs from the start to the
// end of the program.
double run_batch(const std::string& program, const std::string& input) {
  const Deadline deadline(longest_run);
  const auto start = Clock::now();
  PlayerProcess child(quiet(program));
  long answers = 0;
  if (!write_turns(child, input, deadline, answers)) give_up(child, program, "taking a batch");
  child.close_input();
  if (!child.finish(deadline)) give_up(child, program, "ending a batch");
  return seconds_since(start);
}

// Turns per second of the player and of the floor on the same batch, medians of runs taken in
// turns.
struct BatchRates {
  double player;
  double floor;
};

BatchRates run_batches(const std::string& player, const std::string& floor, std::uint64_t turns,
                       Mix mix) {
  const std::string input = make_turns(turns, mix);
  std::vector<double> player_rates, floor_rates;
  for (int i = 0; i < repeats; ++i) {
    player_rates.push_back(static_cast<double>(turns) / run_batch(player, input));
    floor_rates.push_back(static_cast<double>(turns) / run_batch(floor, input));
  }
  return {median(player_rates), median(floor_rates)};
}

// Peak resident set once `answers` answers have come back for what `feed` wrote, taken while
// the program still waits for more.
template <typename Feed>
long run_for_memory(const std::string& program, Feed feed, long answers) {
  const Deadline deadline(longest_run);
  PlayerProcess child(quiet(program));
  long answered = 0;
  if (!feed(child, deadline, answered)) give_up(child, program, "taking input");
  while ((answered += take_answers(child)) < answers) {
    if (!child.await_output_line(deadline)) give_up(child, program, "answering");
  }
  const long peak = peak_resident_kib(child.pid());
  child.close_input();
  if (!child.finish(deadline)) give_up(child, program, "ending");
  return peak;
}

// One 1 GiB line of zero digits, then the rest of its turn.
bool write_long_line(PlayerProcess& child, const Deadline& deadline, long& answers) {
  const std::string chunk(1 << 20, '0');
  for (int i = 0; i < 1024; ++i) {
    if (!child.write_all(chunk, deadline)) return false;
  }
  return write_turns(child, "5\n1\n2\n3\n4\n5\n6\n7\n", deadline, answers);
}

// Round trips of a peer that sends each turn only after it has read the previous answer.
std::vector<double> run_lockstep(const std::string& program,
                                 const std::vector<std::string>& turns) {
  const Deadline deadline(longest_run);
  PlayerProcess child(quiet(program));
  std::vector<double> trips;
  trips.reserve(turns.size());
  for (const std::string& turn : turns) {
    const auto start = Clock::now();
    if (!child.write_all(turn, deadline) || !child.await_output_line(deadline)) {
      give_up(child, program, "playing in lockstep");
    }
    trips.push_back(seconds_since(start) * 1e6);
    child.output().clear();
  }
  child.close_input();
  if (!child.finish(deadline)) give_up(child, program, "ending in lockstep");
  return trips;
}

// From the start of the program to the arrival of its "Start" line.
double run_start_up(const std::string& program) {
  const Deadline deadline(longest_run);
  const auto start = Clock::now();
  PlayerProcess child({.program = program});
  if (!child.await_error_line(deadline)) give_up(child, program, "starting");
  const double elapsed = seconds_since(start) * 1e6;
  child.close_input();
  if (!child.finish(deadline)) give_up(child, program, "ending after the start");
  return elapsed;
}

// Waits for the child to exit, without reaping it: finish() looks for the exit only once a
// millisecond, too coarse for a clock that stops there.
bool await_exit(const PlayerProcess& child, const Deadline& deadline) {
  // The system call itself: this C library's <sys/pidfd.h> declares pidfd_open without C linkage.
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, child.pid(), 0));
  if (process < 0) return false;
  pollfd exit_event{.fd = process, .events = POLLIN, .revents = 0};
  const bool exited = ::poll(&exit_event, 1, deadline.milliseconds_left()) == 1;
  ::close(process);
  return exited;
}

// A whole game on `input`, from the start of the program to its exit.
double run_game(const std::string& program, const std::string& input) {
  const Deadline deadline(longest_run);
  const auto start = Clock::now();
  PlayerProcess child(quiet(program));
  if (!child.write_all(input, deadline)) give_up(child, program, "taking a game");
  child.close_input();
  const bool exit_seen = await_exit(child, deadline);
  const double elapsed = seconds_since(start) * 1e6;
  // finish() kills a child that has not exited by the deadline.
  if (!child.finish(deadline)) give_up(child, program, "ending a game");
  if (!exit_seen) {
    std::fprintf(stderr, "suite: the exit of %s could not be awaited\n", program.c_str());
    std::exit(1);
  }
  return elapsed;
}

// Medians of whole games, in microseconds.
struct GameTimes {
  double player;
  double floor;
};

// The player's and the floor's games on `input` taken in turn, so that both meet the same load.
GameTimes time_games(const std::string& player, const std::string& floor,
                     const std::string& input) {
  constexpr int runs = 400;
  std::vector<double> player_times, floor_times;
  for (int i = 0; i < runs; ++i) {
    player_times.push_back(run_game(player, input));
    floor_times.push_back(run_game(floor, input));
  }
  return {median(player_times), median(floor_times)};
}

// The ratio is always the player's cost over the floor's, so for a rate it is floor / player.
void row(const char* figure, double player, double floor, double ratio, const char* target) {
  std::printf("| %-46s | %12.1f | %12.1f | %6.3f | %-17s |\n", figure, player, floor, ratio,
              target);
}

// For memory the last column but one is the difference, player - floor.
void difference_row(const char* figure, double player, double floor, const char* target) {
  std::printf("| %-46s | %12.0f | %12.0f | %+6.0f | %-17s |\n", figure, player, floor,
              player - floor, target);
}

void game_row(const char* figure, GameTimes times) {
  row(figure, times.player, times.floor, times.player / times.floor, "<= 1.10");
}

// The mix of `suite --turns N [--mix NAME]`, or nothing if the arguments are not that.
std::optional<Mix> mix_asked(int argc, char** argv) {
  if (argc == 3) return Mix::hard;
  if (argc != 5 || std::string_view(argv[3]) != "--mix") return std::nullopt;
  const std::string_view name = argv[4];
  if (name == "hard") return Mix::hard;
  if (name == "realistic") return Mix::realistic;
  return std::nullopt;
}

int usage() {
  std::fprintf(stderr, "usage: suite PLAYER FLOOR | suite --turns N [--mix realistic|hard]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--turns") {
    const std::optional<Mix> mix = mix_asked(argc, argv);
    if (!mix) return usage();
    const std::string turns = make_turns(std::strtoull(argv[2], nullptr, 10), *mix);
    return std::fwrite(turns.data(), 1, turns.size(), stdout) == turns.size() ? 0 : 1;
  }
  if (argc != 3) return usage();
  const std::string player = argv[1], floor = argv[2];
  use_three_processors();
  cache_whole_file(player);
  cache_whole_file(floor);

  const BatchRates hard_batch = run_batches(player, floor, 1000000, Mix::hard);
  const BatchRates realistic_batch = run_batches(player, floor, 1000000, Mix::realistic);

  std::vector<std::string> lockstep_turns;
  TurnMaker maker(11);
  for (int i = 0; i < 100000; ++i) maker.append_turn(lockstep_turns.emplace_back());
  std::vector<double> player_medians, floor_medians, player_tails, floor_tails;
  for (int i = 0; i < repeats; ++i) {
    const auto player_trips = run_lockstep(player, lockstep_turns);
    const auto floor_trips = run_lockstep(floor, lockstep_turns);
    player_medians.push_back(median(player_trips));
    floor_medians.push_back(median(floor_trips));
    player_tails.push_back(percentile_99(player_trips));
    floor_tails.push_back(percentile_99(floor_trips));
  }

  std::vector<double> player_starts, floor_starts;
  for (int i = 0; i < 400; ++i) {
    player_starts.push_back(run_start_up(player));
    floor_starts.push_back(run_start_up(floor));
  }

  const GameTimes empty_games = time_games(player, floor, "");
  // The floor parses nothing: on "x\n" it reads on to the end of input and exits with 2 without
  // a fatal-error line, so this row is a floor for the game, not the same game.
  const GameTimes malformed_games = time_games(player, floor, "x\n");
  const GameTimes one_turn_games = time_games(player, floor, make_turns(1));

  const std::string memory_input = make_turns(100000);
  const auto memory_turns = [&](const std::string& program) {
    return run_for_memory(
        program,
        [&](PlayerProcess& child, const Deadline& deadline, long& answers) {
          return write_turns(child, memory_input, deadline, answers);
        },
        100000);
  };
  const auto memory_line = [&](const std::string& program) {
    return run_for_memory(program, write_long_line, 1);
  };

  std::printf("| %-46s | %12s | %12s | %6s | %-17s |\n", "figure", "player", "floor", "ratio",
              "target");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(8, '-').c_str(),
              std::string(19, '-').c_str());
  row("batch, 1,000,000 turns, hard mix: turns/s", hard_batch.player, hard_batch.floor,
      hard_batch.floor / hard_batch.player, "<= 1.05");
  row("batch, 1,000,000 turns, realistic mix: turns/s", realistic_batch.player,
      realistic_batch.floor, realistic_batch.floor / realistic_batch.player, "<= 1.05");
  const double player_trip = median(player_medians), floor_trip = median(floor_medians);
  row("lockstep round trip, hard mix, median: us", player_trip, floor_trip,
      player_trip / floor_trip, "<= 1.03");
  const double player_tail = median(player_tails), floor_tail = median(floor_tails);
  row("lockstep round trip, hard mix, 99th pct: us", player_tail, floor_tail,
      player_tail / floor_tail, "");
  const double player_start = median(player_starts), floor_start = median(floor_starts);
  row("start-up to \"Start\": us", player_start, floor_start, player_start / floor_start,
      "<= 1.10");
  game_row("whole game, empty input: us", empty_games);
  game_row("whole game, \"x\\n\": us", malformed_games);
  game_row("whole game, one turn: us", one_turn_games);
  difference_row("peak RSS, 100,000 turns, hard mix: KiB", memory_turns(player),
                 memory_turns(floor), "<= +64 KiB");
  difference_row("peak RSS, one 1 GiB line: KiB", memory_line(player), memory_line(floor),
                 "<= +64 KiB");
}
