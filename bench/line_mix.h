#pragma once

#include <string>
#include <vector>

#include "turn_maker.h"

// The lines of 1,000 turns of the suite's varied valid input, each without its line feed.
inline std::vector<std::string> mixed_lines() {
  TurnMaker maker(3);
  std::string text;
  for (int turn = 0; turn < 1000; ++turn) maker.append_turn(text);
  std::vector<std::string> lines;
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

// The lines one after another, each ending in its line feed, as the input stream holds them: a
// NUL sentinel after the last, and room to read a word past it.
inline std::string in_buffer(const std::vector<std::string>& lines) {
  std::string buffer;
  for (const std::string& line : lines) buffer += line + '\n';
  return buffer + std::string(9, '\0');
}
