#pragma once

// The loops that parser_bench times and parser_work counts the instructions of: each parses
// every line one way and hands each value to `take`. Every line of the suite's mixes is valid,
// so a line that does not parse ends the program.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "line_mix.h"
#include "parse_whole.h"
#include "stream/fast_path.h"

// The resumable parser, line by line.
template <typename Take>
void parse_with_parser(const std::vector<std::string>& lines, Take take) {
  for (const std::string& line : lines) {
    const std::optional<std::int64_t> value = parse_whole(line);
    if (!value) std::abort();
    take(*value);
  }
}

// The fast path, which the player tries first on every buffered line, line after line in the
// buffer. Every decimal line of the mix has the common shape.
template <typename Take>
void parse_with_fast_path(const LineBuffer& buffer, Take take) {
  for (const char* next = buffer.begin(); next != buffer.end();) {
    const stream::FastLine line = stream::take_common_line(next);
    if (line.next == nullptr) std::abort();
    take(line.value);
    next = line.next;
  }
}

// std::from_chars, line by line: decimal lines only.
template <typename Take>
void parse_with_from_chars(const std::vector<std::string>& lines, Take take) {
  for (const std::string& line : lines) {
    std::int64_t value = 0;
    if (std::from_chars(line.data(), line.data() + line.size(), value).ec != std::errc{}) {
      std::abort();
    }
    take(value);
  }
}

// std::from_chars on the same buffer as the fast path, line after line: decimal lines only.
template <typename Take>
void parse_with_from_chars_in_buffer(const LineBuffer& buffer, Take take) {
  for (const char* next = buffer.begin(); next != buffer.end();) {
    std::int64_t value = 0;
    const std::from_chars_result result = std::from_chars(next, buffer.end(), value);
    if (result.ec != std::errc{}) std::abort();
    take(value);
    next = result.ptr + 1;  // past the line feed
  }
}
