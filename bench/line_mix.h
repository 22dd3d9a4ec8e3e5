#pragma once

#include <string>
#include <vector>

#include "stream/input_stream.h"
#include "turn_maker.h"

// The lines of 1,000 turns of the suite's hard mix, each without its line feed.
inline std::vector<std::string> mixed_lines() {
  TurnMaker maker(3);
  std::string text;
  for (int turn = 0; turn < 1000; ++turn) maker.append_turn(text);
  std::vector<std::string> lines;
  // The maker ends every line with a line feed: no last line without one is left behind.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Plain decimal lines of the mix, as std::from_chars and strtoll read them.
inline std::vector<std::string> decimal_lines() {
  std::vector<std::string> lines;
  for (const std::string& line : mixed_lines()) {
    if (line.find_first_not_of("-0123456789") == std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Lines one after another, each ending in its line feed, as the input stream holds them.
struct LineBuffer {
  std::string bytes;  // bytes that are no part of the lines, the lines, then more such bytes
  std::size_t size;   // of the lines alone

  const char* begin() const { return bytes.data() + stream::InputStream::readable_before_begin; }
  const char* end() const { return begin() + size; }
};

// With as many readable bytes before and after as the input stream keeps around its received
// ones, which the fast path needs for its windows.
inline LineBuffer in_buffer(const std::vector<std::string>& lines) {
  std::string bytes(stream::InputStream::readable_before_begin, '\0');
  for (const std::string& line : lines) bytes += line + '\n';
  const std::size_t size = bytes.size() - stream::InputStream::readable_before_begin;
  return {bytes + std::string(stream::InputStream::readable_past_end, '\0'), size};
}
