// The integer parser on the suite's hard mix of lines, and beside std::from_chars and strtoll on
// the decimal lines of the same mix (the only ones they can read): the resumable parser line by
// line, and the fast path in a buffer as the player holds its input.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "line_mix.h"
#include "stream/fast_path.h"
#include "stream/integer_parser.h"

namespace {

template <typename Parse>
void run(benchmark::State& state, const std::vector<std::string>& lines, Parse parse) {
  for (auto _ : state) {
    for (const std::string& line : lines) benchmark::DoNotOptimize(parse(line));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

std::optional<std::int64_t> parse_line(const std::string& line) {
  stream::IntegerParser parser;
  parser.take(line.data(), line.data() + line.size());
  return parser.finish();
}

void integer_parser_mixed(benchmark::State& state) {
  run(state, mixed_lines(), parse_line);
}

void integer_parser_decimal(benchmark::State& state) {
  run(state, decimal_lines(), parse_line);
}

// The fast path, which the player tries first on every buffered line, and std::from_chars on
// the same buffer, line after line. Every decimal line of the mix has the common shape.
void fast_path_decimal(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  for (auto _ : state) {
    for (const char* next = buffer.begin(); next != buffer.end();) {
      const stream::FastLine line = stream::take_common_line(next);
      if (line.next == nullptr) std::abort();
      benchmark::DoNotOptimize(line.value);
      next = line.next;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void from_chars_decimal_in_buffer(benchmark::State& state) {
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  for (auto _ : state) {
    for (const char* next = buffer.begin(); next != buffer.end();) {
      long long value = 0;
      next = std::from_chars(next, buffer.end(), value).ptr + 1;
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void from_chars_decimal(benchmark::State& state) {
  run(state, decimal_lines(), [](const std::string& line) {
    long long value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    return value;
  });
}

void strtoll_decimal(benchmark::State& state) {
  run(state, decimal_lines(),
      [](const std::string& line) { return std::strtoll(line.c_str(), nullptr, 10); });
}

BENCHMARK(integer_parser_mixed);
BENCHMARK(integer_parser_decimal);
BENCHMARK(from_chars_decimal);
BENCHMARK(fast_path_decimal);
BENCHMARK(from_chars_decimal_in_buffer);
BENCHMARK(strtoll_decimal);

}  // namespace

BENCHMARK_MAIN();
