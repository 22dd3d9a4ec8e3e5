// Measures a player program against the I/O floor, side by side in one run, and prints one
// row per figure. Usage: suite PLAYER FLOOR; or suite --turns N, which writes the
// input of N turns to standard output.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "turn_maker.h"

extern char** environ;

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

// A program started with pipes on its standard input and output, its log in /dev/null or a pipe.
struct Child {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int log = -1;
};

Child spawn(const std::string& program, bool pipe_log) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (pipe_log) {
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  for (int descriptor : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
    posix_spawn_file_actions_addclose(&actions, descriptor);
  }
  Child child;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  child.input = in[1];
  child.output = out[0];
  child.log = err[0];
  if (!pipe_log) ::close(err[0]), child.log = -1;
  return child;
}

void wait_for(Child& child) {
  for (int* descriptor : {&child.input, &child.output, &child.log}) {
    if (*descriptor >= 0) ::close(*descriptor);
    *descriptor = -1;
  }
  int status = 0;
  ::waitpid(child.pid, &status, 0);
}

// Peak resident set of a live process, in KiB. (The rusage of a spawned child would count the
// memory of this process too, as it was when the child was spawned.)
long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

void write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(descriptor, text.data(), text.size());
    if (count <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
}

void drain(int descriptor) {
  char buffer[65536];
  while (::read(descriptor, buffer, sizeof buffer) > 0) {
  }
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

std::string make_turns(std::uint64_t turns) {
  TurnMaker maker(7);
  std::string text;
  for (std::uint64_t turn = 0; turn < turns; ++turn) maker.append_turn(text);
  return text;
}

// All input written ahead into the pipe by a second thread while the answers are drained;
// the clock runs from the start to the end of the program.
double run_batch(const std::string& program, const std::string& input) {
  const auto start = Clock::now();
  Child child = spawn(program, false);
  std::thread writer([&] {
    write_all(child.input, input);
    ::close(child.input);
  });
  drain(child.output);
  writer.join();
  child.input = -1;
  wait_for(child);
  return seconds_since(start);
}

// Peak resident set once `answers` answers have come back for what `write_input` streamed,
// taken while the program still waits for more.
template <typename WriteInput>
long run_for_memory(const std::string& program, WriteInput write_input, int answers) {
  Child child = spawn(program, false);
  std::thread writer([&] { write_input(child.input); });
  char buffer[65536];
  while (answers > 0) {
    const ssize_t count = ::read(child.output, buffer, sizeof buffer);
    if (count <= 0) std::abort();
    answers -= static_cast<int>(std::count(buffer, buffer + count, '\n'));
  }
  writer.join();
  const long peak = peak_resident_kib(child.pid);
  wait_for(child);
  return peak;
}

// One 1 GiB line of zero digits, then the rest of its turn.
void write_long_line(int descriptor) {
  const std::string chunk(1 << 20, '0');
  for (int i = 0; i < 1024; ++i) write_all(descriptor, chunk);
  write_all(descriptor, "5\n1\n2\n3\n4\n5\n6\n7\n");
}

// Round trips of a peer that sends each turn only after it has read the previous answer.
std::vector<double> run_lockstep(const std::string& program,
                                 const std::vector<std::string>& turns) {
  Child child = spawn(program, false);
  std::vector<double> trips;
  trips.reserve(turns.size());
  char buffer[256];
  for (const std::string& turn : turns) {
    const auto start = Clock::now();
    write_all(child.input, turn);
    for (;;) {
      const ssize_t count = ::read(child.output, buffer, sizeof buffer);
      if (count <= 0) std::abort();
      if (buffer[count - 1] == '\n') break;
    }
    trips.push_back(seconds_since(start) * 1e6);
  }
  wait_for(child);
  return trips;
}

// From the start of the program to the arrival of its "Start" line.
double run_start_up(const std::string& program) {
  const auto start = Clock::now();
  Child child = spawn(program, true);
  char buffer[64];
  if (::read(child.log, buffer, sizeof buffer) <= 0) std::abort();
  const double elapsed = seconds_since(start) * 1e6;
  ::close(child.input);
  child.input = -1;
  drain(child.log);
  wait_for(child);
  return elapsed;
}

// The ratio is always the player's cost over the floor's, so for a rate it is floor / player.
void row(const char* figure, double player, double floor, double ratio, const char* target) {
  std::printf("| %-40s | %12.1f | %12.1f | %6.3f | %-15s |\n", figure, player, floor, ratio,
              target);
}

// For memory the last column but one is the difference, player - floor.
void difference_row(const char* figure, double player, double floor, const char* target) {
  std::printf("| %-40s | %12.0f | %12.0f | %+6.0f | %-15s |\n", figure, player, floor,
              player - floor, target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--turns") {
    write_all(1, make_turns(std::strtoull(argv[2], nullptr, 10)));
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: suite PLAYER FLOOR | suite --turns N\n");
    return 2;
  }
  const std::string player = argv[1], floor = argv[2];
  use_three_processors();
  cache_whole_file(player);
  cache_whole_file(floor);

  const std::uint64_t batch_turns = 1000000;
  const std::string batch_input = make_turns(batch_turns);
  std::vector<double> player_rates, floor_rates;
  for (int i = 0; i < repeats; ++i) {
    player_rates.push_back(batch_turns / run_batch(player, batch_input));
    floor_rates.push_back(batch_turns / run_batch(floor, batch_input));
  }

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

  const std::string memory_input = make_turns(100000);
  const auto memory_turns = [&](const std::string& program) {
    return run_for_memory(
        program, [&](int in) { write_all(in, memory_input); }, 100000);
  };
  const auto memory_line = [&](const std::string& program) {
    return run_for_memory(program, write_long_line, 1);
  };

  std::printf("| %-40s | %12s | %12s | %6s | %-15s |\n", "figure", "player", "floor", "ratio",
              "target");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(8, '-').c_str(),
              std::string(17, '-').c_str());
  const double player_rate = median(player_rates), floor_rate = median(floor_rates);
  row("batch, 1,000,000 turns: turns/s", player_rate, floor_rate, floor_rate / player_rate,
      "<= 1.10");
  const double player_trip = median(player_medians), floor_trip = median(floor_medians);
  row("lockstep round trip, median: us", player_trip, floor_trip, player_trip / floor_trip,
      "<= 1.03");
  const double player_tail = median(player_tails), floor_tail = median(floor_tails);
  row("lockstep round trip, 99th pct: us", player_tail, floor_tail, player_tail / floor_tail, "");
  const double player_start = median(player_starts), floor_start = median(floor_starts);
  row("start-up to \"Start\": us", player_start, floor_start, player_start / floor_start,
      "<= 1.10");
  difference_row("peak RSS, 100,000 turns: KiB", memory_turns(player), memory_turns(floor),
                 "<= +64 KiB");
  difference_row("peak RSS, one 1 GiB line: KiB", memory_line(player), memory_line(floor),
                 "<= +64 KiB");
}
