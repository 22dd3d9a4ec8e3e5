// Parses the decimal lines of the suite's hard mix ROUNDS times, with the resumable integer
// parser line by line, with the fast path in one buffer, or with std::from_chars, for callgrind
// to count the instructions of each: usage parser_work parser|fast-path|from_chars ROUNDS.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "line_mix.h"
#include "stream/fast_path.h"
#include "stream/integer_parser.h"

namespace {

// Each gives the sum of the lines' values, modulo 2^64; `buffer` holds the same lines as
// `lines`.
std::uint64_t with_parser(const std::vector<std::string>& lines, const LineBuffer& /*buffer*/) {
  std::uint64_t sum = 0;
  for (const std::string& line : lines) {
    stream::IntegerParser parser;
    parser.take(line.data(), line.data() + line.size());
    sum += static_cast<std::uint64_t>(parser.finish().value_or(0));
  }
  return sum;
}

// Every decimal line of the mix has the common shape.
std::uint64_t with_fast_path(const std::vector<std::string>& /*lines*/, const LineBuffer& buffer) {
  std::uint64_t sum = 0;
  for (const char* next = buffer.begin(); next != buffer.end();) {
    const stream::FastLine line = stream::take_common_line(next);
    if (line.next == nullptr) std::abort();
    sum += static_cast<std::uint64_t>(line.value);
    next = line.next;
  }
  return sum;
}

std::uint64_t with_from_chars(const std::vector<std::string>& lines, const LineBuffer& /*buffer*/) {
  std::uint64_t sum = 0;
  for (const std::string& line : lines) {
    std::int64_t value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    sum += static_cast<std::uint64_t>(value);
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string_view with = argv[1];
  const auto parse_each = with == "parser"      ? with_parser
                          : with == "fast-path" ? with_fast_path
                                                : with_from_chars;
  const int rounds = std::atoi(argv[2]);
  const std::vector<std::string> lines = decimal_lines();
  const LineBuffer buffer = in_buffer(lines);
  std::uint64_t sum = 0;  // printed, so that no parse can be left out
  for (int round = 0; round < rounds; ++round) sum += parse_each(lines, buffer);
  std::printf("%zu lines, sum %llu\n", lines.size(), static_cast<unsigned long long>(sum));
  return 0;
}
