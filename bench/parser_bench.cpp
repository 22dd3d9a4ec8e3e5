// The integer parser on the suite's hard mix of lines, and beside std::from_chars and strtoll on
// the decimal lines of the same mix (the only ones they can read): the resumable parser line by
// line, and the fast path in a buffer as the player holds its input.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_mix.h"
#include "parse_loops.h"

namespace {

// Times `parse_all()`, which parses `lines` lines once.
template <typename ParseAll>
void run(benchmark::State& state, std::size_t lines, ParseAll parse_all) {
  for (auto _ : state) parse_all();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}

constexpr auto keep = [](std::int64_t value) { benchmark::DoNotOptimize(value); };

void integer_parser_mixed(benchmark::State& state) {
  const std::vector<std::string> lines = mixed_lines();
  run(state, lines.size(), [&] { parse_with_parser(lines, keep); });
}

void integer_parser_decimal(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  run(state, lines.size(), [&] { parse_with_parser(lines, keep); });
}

void fast_path_decimal(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  run(state, lines.size(), [&] { parse_with_fast_path(buffer, keep); });
}

void from_chars_decimal_in_buffer(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  run(state, lines.size(), [&] { parse_with_from_chars_in_buffer(buffer, keep); });
}

void from_chars_decimal(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  run(state, lines.size(), [&] { parse_with_from_chars(lines, keep); });
}

void strtoll_decimal(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  run(state, lines.size(), [&] {
    for (const std::string& line : lines) keep(std::strtoll(line.c_str(), nullptr, 10));
  });
}

BENCHMARK(integer_parser_mixed);
BENCHMARK(integer_parser_decimal);
BENCHMARK(from_chars_decimal);
BENCHMARK(fast_path_decimal);
BENCHMARK(from_chars_decimal_in_buffer);
BENCHMARK(strtoll_decimal);

}  // namespace

BENCHMARK_MAIN();
