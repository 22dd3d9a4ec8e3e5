// Measures a player program against the I/O floor, side by side in one run, and prints one
// row per figure. Usage:
//   suite --batches FLOOR PROGRAM...
//     the time of batches of every mix read from a file, each program's beside the floor's;
//   suite PLAYER FLOOR PORTABLE [OTHER]
//     every other figure of PLAYER, of FLOOR and of PORTABLE (the player built with the vector
//     steps' plain C++ version), and of OTHER beside them if given (a build of another
//     revision, say), each program taking its run in turn;
//   suite --written FLOOR PLAYER C_STDIO IOSTREAMS [PYTHON SCRIPT]
//     batches of the realistic mix in the floor, the player and the players a user would write
//     (the Python one is SCRIPT run by the interpreter PYTHON);
//   suite --turns N [--mix 4-digit|small|realistic|full-range|hard]
//     writes the input of N turns of the mix (hard unless told) to standard output.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decimal_turn_maker.h"
#include "file_batch.h"
#include "full_range_turn_maker.h"
#include "peak_resident.h"
#include "player_process.h"
#include "process_exit.h"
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

// A run that has not ended after this long is stuck: the longest, a batch of 1,000,000 turns
// in Python, takes about twenty seconds.
constexpr std::chrono::seconds longest_run{60};

// Says what `program` was doing when it had to be killed, and ends the suite.
[[noreturn]] void give_up(const PlayerProcess& child, const std::string& program,
                          const char* doing) {
  std::fprintf(stderr, "suite: %s killed while %s: %s\n", program.c_str(), doing,
               child.trouble().c_str());
  std::exit(1);
}

// Says on standard error what is measured next: a whole run takes minutes.
void announce(const std::string& stage) {
  std::fprintf(stderr, "suite: %s\n", stage.c_str());
}

// The program with its log in /dev/null.
Setup quiet(const std::string& program) {
  return {.err = StandardError::dev_null, .program = program};
}

// Keeps this process and the programs it starts on the first three processors it may use, so
// that every program measured meets the same placement and wake-up costs.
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

// Two uniform mixes, where every line has the same shape, and three varied ones. The 4-digit mix
// is decimal values from 1000 to 9999, the small one decimal values within +-10,000. The
// realistic mix is RealisticTurnMaker's: mostly small decimals. The full-range mix is
// FullRangeTurnMaker's: values anywhere in range, a third each decimal, hexadecimal and grouped
// by underscores. The hard mix is TurnMaker's: three values in eight at an end of the range or
// anywhere in it, half the lines hexadecimal or with leading zeros and an underscore.
enum class Mix { four_digit, small, realistic, full_range, hard };

struct MixName {
  Mix mix;
  std::string_view name;  // as --mix takes it
};

constexpr std::array<MixName, 5> mix_names{{
    {Mix::four_digit, "4-digit"},
    {Mix::small, "small"},
    {Mix::realistic, "realistic"},
    {Mix::full_range, "full-range"},
    {Mix::hard, "hard"},
}};

template <typename Maker>
std::string make_turns(Maker maker, std::uint64_t turns) {
  std::string text;
  for (std::uint64_t turn = 0; turn < turns; ++turn) maker.append_turn(text);
  return text;
}

std::string make_turns(std::uint64_t turns, Mix mix = Mix::hard) {
  switch (mix) {
    case Mix::four_digit:
      return make_turns(DecimalTurnMaker(7, 1000, 9999), turns);
    case Mix::small:
      return make_turns(DecimalTurnMaker(7, -10000, 10000), turns);
    case Mix::realistic:
      return make_turns(RealisticTurnMaker(7), turns);
    case Mix::full_range:
      return make_turns(FullRangeTurnMaker(7), turns);
    case Mix::hard:
      break;
  }
  return make_turns(TurnMaker(7), turns);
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

// A whole game on `input`, from the start of the program to its exit.
double run_game(const std::string& program, const std::string& input) {
  const Deadline deadline(longest_run);
  const auto start = Clock::now();
  PlayerProcess child(quiet(program));
  if (!child.write_all(input, deadline)) give_up(child, program, "taking a game");
  child.close_input();
  // Awaited here, not by finish(), which looks for the exit only once a millisecond, too coarse
  // for a clock that stops there.
  const bool exit_seen = exits_before(child.pid(), deadline);
  const double elapsed = seconds_since(start) * 1e6;
  // finish() kills a child that has not exited by the deadline.
  if (!child.finish(deadline)) give_up(child, program, "ending a game");
  if (!exit_seen) {
    std::fprintf(stderr, "suite: the exit of %s could not be awaited\n", program.c_str());
    std::exit(1);
  }
  return elapsed;
}

// The programs of the table in the order each round runs them: the player, the floor, the
// portable player, and the other player if one was given. Each figure has one value per
// program, in that order.
using Programs = std::vector<std::string>;
using Figure = std::vector<double>;

// Rounds in which each program takes one run in turn, so that all meet the same load;
// `measure(program)` gives a run's figures. Returns each figure's runs, per program.
template <std::size_t count, typename Program, typename Measure>
std::array<std::vector<Figure>, count> take_rounds(const std::vector<Program>& programs, int rounds,
                                                   Measure measure) {
  std::array<std::vector<Figure>, count> runs;
  for (auto& figure : runs) figure.resize(programs.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const std::array<double, count> figures = measure(programs[i]);
      for (std::size_t which = 0; which < count; ++which) runs[which][i].push_back(figures[which]);
    }
  }
  return runs;
}

Figure medians(const std::vector<Figure>& runs) {
  Figure values;
  for (const Figure& program_runs : runs) values.push_back(median(program_runs));
  return values;
}

// The medians of a figure that each run gives once.
template <typename Program, typename Measure>
Figure median_of_rounds(const std::vector<Program>& programs, int rounds, Measure measure) {
  return medians(take_rounds<1>(programs, rounds, [&](const Program& program) {
    return std::array<double, 1>{measure(program)};
  })[0]);
}

// One run of each program, for a figure that hardly moves from run to run.
Figure each_program(const Programs& programs, auto measure) {
  Figure values;
  for (const std::string& program : programs) values.push_back(measure(program));
  return values;
}

// The floor's figure comes second, each other program's with its ratio to the floor: a ratio is
// a program's cost over the floor's.
void row(const char* figure, const Figure& values) {
  std::printf("| %-46s | %12.1f | %12.1f | %6.3f ", figure, values[0], values[1],
              values[0] / values[1]);
  for (std::size_t i = 2; i < values.size(); ++i) {
    std::printf("| %12.1f | %6.3f ", values[i], values[i] / values[1]);
  }
  std::printf("|\n");
}

// For memory the ratio's place holds the difference from the floor.
void difference_row(const char* figure, const Figure& values) {
  std::printf("| %-46s | %12.0f | %12.0f | %+6.0f ", figure, values[0], values[1],
              values[0] - values[1]);
  for (std::size_t i = 2; i < values.size(); ++i) {
    std::printf("| %12.0f | %+6.0f ", values[i], values[i] - values[1]);
  }
  std::printf("|\n");
}

void header(const Programs& programs) {
  constexpr std::array<const char*, 4> names{"player", "floor", "portable", "other"};
  std::printf("| %-46s | %12s | %12s | %6s ", "figure", names[0], names[1], "ratio");
  for (std::size_t i = 2; i < programs.size(); ++i) std::printf("| %12s | %6s ", names[i], "ratio");
  std::printf("|\n");
  std::printf("|%s|%s|%s|%s", std::string(48, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(8, '-').c_str());
  for (std::size_t i = 2; i < programs.size(); ++i) {
    std::printf("|%s|%s", std::string(14, '-').c_str(), std::string(8, '-').c_str());
  }
  std::printf("|\n");
}

// Every figure of the programs, side by side.
void compare(const Programs& programs) {
  use_three_processors();
  for (const std::string& program : programs) cache_whole_file(program);

  announce("lockstep round trips");

  std::vector<std::string> lockstep_turns;
  TurnMaker maker(11);
  for (int i = 0; i < 100000; ++i) maker.append_turn(lockstep_turns.emplace_back());
  const auto lockstep = take_rounds<2>(programs, repeats, [&](const std::string& program) {
    const std::vector<double> trips = run_lockstep(program, lockstep_turns);
    return std::array<double, 2>{median(trips), percentile_99(trips)};
  });

  // From here on every program starts with no environment, as bench/run counts whole games: the
  // C library's start-up walks it, so its size would move these times.
  clearenv();
  announce("start-up and whole games, empty environment");
  const Figure start_up = median_of_rounds(programs, 400, run_start_up);
  const auto games = [&](const std::string& input) {
    return median_of_rounds(programs, 400,
                            [&](const std::string& program) { return run_game(program, input); });
  };
  const Figure empty_games = games("");
  // The floor parses nothing: on "x\n" it reads on to the end of input and exits with 2 without
  // a fatal-error line, so this row is a floor for the game, not the same game.
  const Figure malformed_games = games("x\n");
  const Figure one_turn_games = games(make_turns(1));

  announce("peak memory");
  const std::string memory_input = make_turns(100000);
  const Figure memory_turns = each_program(programs, [&](const std::string& program) {
    return run_for_memory(
        program,
        [&](PlayerProcess& child, const Deadline& deadline, long& answers) {
          return write_turns(child, memory_input, deadline, answers);
        },
        100000);
  });
  const Figure memory_line = each_program(programs, [&](const std::string& program) {
    return run_for_memory(program, write_long_line, 1);
  });

  header(programs);
  row("lockstep round trip, hard mix, median: us", medians(lockstep[0]));
  row("lockstep round trip, hard mix, 99th pct: us", medians(lockstep[1]));
  row("start-up to \"Start\": us", start_up);
  row("whole game, empty input: us", empty_games);
  row("whole game, \"x\\n\": us", malformed_games);
  row("whole game, one turn: us", one_turn_games);
  difference_row("peak RSS, 100,000 turns, hard mix: KiB", memory_turns);
  difference_row("peak RSS, one 1 GiB line: KiB", memory_line);
}

// Batches of 200,000 turns read from a file (file_batch.h), each program's beside the floor's:
// the two run at the same time, each on a processor of its own, so that both meet the same
// load of the machine, and the run's figure is the program's time over the floor's. In each
// round the two processors trade places, so that neither's own speed favours one. A batch
// takes about a tenth of a second, short enough that what the machine does meanwhile changes
// little within it.
constexpr std::uint64_t batch_turns = 200000;

// The median of 31 rounds, each of two runs of every program: three medians agree within about
// half a percent, on a machine running other work too.
constexpr int batch_rounds = 31;

// A mix's turns in a file of their own, removed with it.
class TurnsFile {
 public:
  TurnsFile(std::uint64_t turns, Mix mix) {
    const char* const directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory != nullptr ? directory : "/tmp") + "/turns-XXXXXX";
    const int descriptor = ::mkstemp(pattern.data());
    path_ = pattern;
    const std::string text = make_turns(turns, mix);
    const bool written = descriptor >= 0 && ::write(descriptor, text.data(), text.size()) ==
                                                static_cast<ssize_t>(text.size());
    if (descriptor >= 0) ::close(descriptor);
    if (!written) {
      std::fprintf(stderr, "suite: the turns could not be written to %s\n", path_.c_str());
      std::exit(1);
    }
  }
  TurnsFile(const TurnsFile&) = delete;
  TurnsFile& operator=(const TurnsFile&) = delete;
  ~TurnsFile() { std::remove(path_.c_str()); }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The last two processors this process may use, where a program and the floor run; this
// process waits on the others.
std::array<int, 2> batch_processors() {
  cpu_set_t allowed;
  std::array<int, 2> last{-1, -1};
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) last = {last[1], cpu};
    }
  }
  if (last[0] < 0) {
    std::fprintf(stderr, "suite: batches need two processors to run on\n");
    std::exit(1);
  }
  return last;
}

using Command = std::vector<std::string>;

// Each program's batch ratios to the floor, sorted, and the floor's median time.
struct BatchRatios {
  double floor_milliseconds;
  std::vector<std::vector<double>> ratios;  // per command, none for the floor itself
};

// The batches of `commands` on `turns`, the floor's first, each other one beside the floor's.
BatchRatios time_batches(const std::vector<Command>& commands, const TurnsFile& turns) {
  const std::array<int, 2> processors = batch_processors();
  std::vector<double> floor_times;
  // The program's time over the floor's, run side by side with the program on processors[place].
  const auto beside_floor = [&](std::size_t program, std::size_t place) {
    const std::vector<std::optional<double>> times =
        time_file_batches({{commands[program], turns.path(), processors[place]},
                           {commands[0], turns.path(), processors[1 - place]}});
    for (std::size_t i = 0; i < times.size(); ++i) {
      if (!times[i]) {
        const std::string& failed = commands[i == 0 ? program : 0].back();
        std::fprintf(stderr, "suite: %s did not end a batch\n", failed.c_str());
        std::exit(1);
      }
    }
    floor_times.push_back(*times[1]);
    return *times[0] / *times[1];
  };
  // One run of each first, not counted: the first run after the turns were written, and the
  // first of a program on its processor, meet caches and clock speeds that later ones do not.
  for (std::size_t program = 1; program < commands.size(); ++program) beside_floor(program, 0);
  floor_times.clear();
  // A round's figure is the geometric mean of the two places' ratios, in which the one
  // processor's speed over the other's cancels out.
  std::vector<std::vector<double>> ratios(commands.size());
  for (int round = 0; round < batch_rounds; ++round) {
    for (std::size_t program = 1; program < commands.size(); ++program) {
      ratios[program].push_back(std::sqrt(beside_floor(program, 0) * beside_floor(program, 1)));
    }
  }
  for (std::vector<double>& program_ratios : ratios) std::ranges::sort(program_ratios);
  return {median(floor_times), ratios};
}

// A sorted figure's median and quartiles, as "1.008 (1.005-1.011)".
std::string median_and_quartiles(const std::vector<double>& sorted) {
  char text[64];
  const std::size_t last = sorted.size() - 1;
  std::snprintf(text, sizeof text, "%.3f (%.3f-%.3f)", sorted[last / 2], sorted[last / 4],
                sorted[last - last / 4]);
  return text;
}

// The time table: for each mix the floor's median time, and each program's ratios to it.
void compare_batches(const std::vector<Command>& commands) {
  std::vector<BatchRatios> mixes;
  for (const MixName& mix : mix_names) {
    announce("batches of 200,000 turns from a file, " + std::string(mix.name) + " mix");
    const TurnsFile turns(batch_turns, mix.mix);
    mixes.push_back(time_batches(commands, turns));
  }
  std::printf("| %-40s |", "batches from a file, to the floor");
  for (const MixName& mix : mix_names) std::printf(" %-19s |", std::string(mix.name).c_str());
  std::printf("\n|%s|", std::string(42, '-').c_str());
  for (std::size_t i = 0; i < mix_names.size(); ++i)
    std::printf("%s|", std::string(21, '-').c_str());
  std::printf("\n| %-40s |", "floor: user+system ms, median");
  for (const BatchRatios& mix : mixes) std::printf(" %19.1f |", mix.floor_milliseconds);
  std::printf("\n");
  for (std::size_t i = 1; i < commands.size(); ++i) {
    std::printf("| %-40s |", commands[i].back().c_str());
    for (const BatchRatios& mix : mixes) {
      std::printf(" %19s |", median_and_quartiles(mix.ratios[i]).c_str());
    }
    std::printf("\n");
  }
}

// The floor, the player and the players a user would write, on batches of the realistic mix.
void compare_written(const std::vector<std::string>& names, const std::vector<Command>& commands) {
  for (const Command& command : commands) cache_whole_file(command.back());
  announce(
      "batches of 200,000 turns from a file, realistic mix, players as users would write them");
  const TurnsFile turns(batch_turns, Mix::realistic);
  const BatchRatios batches = time_batches(commands, turns);
  std::printf("| %-30s | %24s |\n", "realistic mix, 200,000 turns", "to the floor (quartiles)");
  std::printf("|%s|%s|\n", std::string(32, '-').c_str(), std::string(26, '-').c_str());
  std::printf("| %-30s | %21.1f ms |\n", names[0].c_str(), batches.floor_milliseconds);
  for (std::size_t i = 1; i < commands.size(); ++i) {
    std::printf("| %-30s | %24s |\n", names[i].c_str(),
                median_and_quartiles(batches.ratios[i]).c_str());
  }
}

// The mix of `suite --turns N [--mix NAME]`, or nothing if the arguments are not that.
std::optional<Mix> mix_asked(int argc, char** argv) {
  if (argc == 3) return Mix::hard;
  if (argc != 5 || std::string_view(argv[3]) != "--mix") return std::nullopt;
  for (const MixName& mix : mix_names) {
    if (mix.name == argv[4]) return mix.mix;
  }
  return std::nullopt;
}

int usage() {
  std::fprintf(stderr,
               "usage: suite --batches FLOOR PROGRAM...\n"
               "       suite PLAYER FLOOR PORTABLE [OTHER]\n"
               "       suite --written FLOOR PLAYER C_STDIO IOSTREAMS [PYTHON SCRIPT]\n"
               "       suite --turns N [--mix 4-digit|small|realistic|full-range|hard]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--turns") {
    const std::optional<Mix> mix = mix_asked(argc, argv);
    if (!mix) return usage();
    const std::string turns = make_turns(std::strtoull(argv[2], nullptr, 10), *mix);
    return std::fwrite(turns.data(), 1, turns.size(), stdout) == turns.size() ? 0 : 1;
  }
  if (!arguments.empty() && arguments[0] == "--batches") {
    if (arguments.size() < 3) return usage();
    std::vector<Command> commands;
    for (std::size_t i = 1; i < arguments.size(); ++i) commands.push_back({arguments[i]});
    for (const Command& command : commands) cache_whole_file(command.back());
    compare_batches(commands);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--written") {
    if (arguments.size() != 5 && arguments.size() != 7) return usage();
    std::vector<std::string> names{"floor", "player", "C stdio", "iostreams"};
    std::vector<Command> commands;
    for (std::size_t i = 1; i < 5; ++i) commands.push_back({arguments[i]});
    if (arguments.size() == 7) {
      names.emplace_back("Python");
      commands.push_back({arguments[5], arguments[6]});
    }
    compare_written(names, commands);
    return 0;
  }
  if (arguments.size() != 3 && arguments.size() != 4) return usage();
  compare(arguments);
  return 0;
}
