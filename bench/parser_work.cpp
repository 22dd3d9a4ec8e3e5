// Parses the decimal lines of the suite's mix ROUNDS times, with the integer parser or with
// std::from_chars, for callgrind to count the instructions of each: usage
// parser_work parser|from_chars ROUNDS.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "line_mix.h"
#include "stream/integer_parser.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool with_parser = std::string_view(argv[1]) == "parser";
  const int rounds = std::atoi(argv[2]);
  const std::vector<std::string> lines = decimal_lines();
  std::int64_t sum = 0;  // printed, so that no parse can be left out
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& line : lines) {
      std::int64_t value = 0;
      if (with_parser) {
        stream::IntegerParser parser;
        parser.take(line.data(), line.data() + line.size());
        value = parser.finish().value_or(0);
      } else {
        std::from_chars(line.data(), line.data() + line.size(), value);
      }
      sum += value;
    }
  }
  std::printf("%zu lines, sum %lld\n", lines.size(), static_cast<long long>(sum));
  return 0;
}
