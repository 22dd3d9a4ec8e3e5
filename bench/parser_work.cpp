// Parses the decimal lines of the suite's hard mix ROUNDS times, with the resumable integer
// parser line by line, with the fast path in one buffer, or with std::from_chars, for callgrind
// to count the instructions of each: usage parser_work parser|fast-path|from_chars ROUNDS.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "line_mix.h"
#include "parse_loops.h"

int main(int argc, char** argv) {
  const std::string_view with = argc == 3 ? argv[1] : "";
  if (with != "parser" && with != "fast-path" && with != "from_chars") {
    std::fprintf(stderr, "usage: parser_work parser|fast-path|from_chars ROUNDS\n");
    return 2;
  }
  const int rounds = std::atoi(argv[2]);
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  std::uint64_t sum = 0;  // of the values modulo 2^64, printed, so that no parse can be left out
  const auto add = [&sum](std::int64_t value) { sum += static_cast<std::uint64_t>(value); };
  for (int round = 0; round < rounds; ++round) {
    if (with == "parser") {
      parse_with_parser(lines, add);
    } else if (with == "fast-path") {
      parse_with_fast_path(buffer, add);
    } else {
      parse_with_from_chars(lines, add);
    }
  }
  std::printf("%zu lines, sum %llu\n", lines.size(), static_cast<unsigned long long>(sum));
  return 0;
}
