// Parses the decimal lines of the suite's hard mix ROUNDS times, with the resumable integer
// parser line by line, with the whole-line parse in one buffer, or with std::from_chars, for
// callgrind to count the instructions of each: usage
// parser_work parser|whole-line|from_chars ROUNDS.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "line_mix.h"
#include "stream/integer_parser.h"

namespace {

// Each gives the sum of the lines' values; `buffer` holds the same lines as `lines`.
std::int64_t with_parser(const std::vector<std::string>& lines, const std::string& /*buffer*/) {
  std::int64_t sum = 0;
  for (const std::string& line : lines) {
    stream::IntegerParser parser;
    parser.take(line.data(), line.data() + line.size());
    sum += parser.finish().value_or(0);
  }
  return sum;
}

std::int64_t with_whole_line(const std::vector<std::string>& lines, const std::string& buffer) {
  std::int64_t sum = 0;
  const char* next = buffer.data();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const stream::WholeLine line = stream::parse_whole_line(next);
    sum += line.value;
    next = line.line_feed + 1;
  }
  return sum;
}

std::int64_t with_from_chars(const std::vector<std::string>& lines, const std::string& /*buffer*/) {
  std::int64_t sum = 0;
  for (const std::string& line : lines) {
    std::int64_t value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    sum += value;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string_view with = argv[1];
  const auto parse_each = with == "parser"       ? with_parser
                          : with == "whole-line" ? with_whole_line
                                                 : with_from_chars;
  const int rounds = std::atoi(argv[2]);
  const std::vector<std::string> lines = decimal_lines();
  const std::string buffer = in_buffer(lines);
  std::int64_t sum = 0;  // printed, so that no parse can be left out
  for (int round = 0; round < rounds; ++round) sum += parse_each(lines, buffer);
  std::printf("%zu lines, sum %lld\n", lines.size(), static_cast<long long>(sum));
  return 0;
}
