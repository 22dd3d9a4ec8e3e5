#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "decimal_range.h"
#include "grouped_digits.h"

// The next number of a seeded sequence: splitmix64, small and good enough for test input.
inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

// Appends a turn of eight lines to `text`, each from `append_line(text)`, which returns the
// line's value, and returns the answer the turn must get: the smallest of the first seven.
template <typename AppendLine>
std::int64_t append_turn_of(std::string& text, AppendLine append_line) {
  std::int64_t answer = INT64_MAX;
  for (int line = 0; line < 8; ++line) {
    const std::int64_t value = append_line(text);
    if (line < 7) answer = std::min(answer, value);
  }
  return answer;
}

// A value anywhere in range, from a 64-bit draw: 2^63 values from the lowest up, half of them
// negative.
inline std::int64_t value_anywhere(std::uint64_t draw) {
  return static_cast<std::int64_t>(draw >> 1) + lowest_decimal;
}

// The line texts of a magnitude that the mixes write besides plain decimal: "0x" and its
// lower-case hexadecimal digits, and "1_234_567", an underscore before each group of three
// digits but the first.
inline void append_hexadecimal(std::string& text, std::uint64_t magnitude) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "0x%llx", static_cast<unsigned long long>(magnitude));
  text += digits;
}

inline void append_grouped(std::string& text, std::uint64_t magnitude) {
  text += grouped_by_threes(std::to_string(magnitude));
}

// Turns of varied valid lines, and the answer each must get.
class TurnMaker {
 public:
  explicit TurnMaker(std::uint64_t seed) : state_(seed) {}

  // Appends the next turn's eight lines to `text` and returns its answer.
  std::int64_t append_turn(std::string& text) {
    return append_turn_of(text, [this](std::string& line_text) {
      const std::int64_t value = next_value();
      append_line(line_text, value);
      return value;
    });
  }

 private:
  std::uint64_t next() { return splitmix64(state_); }

  std::int64_t next_value() {
    switch (next() % 8) {
      case 0:
        return lowest_decimal;
      case 1:
        return highest_decimal;
      case 2:
        return value_anywhere(next());
      default:
        return static_cast<std::int64_t>(next() % 2001) - 1000;
    }
  }

  void append_line(std::string& text, std::int64_t value) {
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    if (value < 0) text += '-';
    switch (next() % 4) {
      case 0:
        append_hexadecimal(text, magnitude);
        break;
      case 1:
        text += "00" + std::to_string(magnitude) + "_";
        break;
      default:
        text += std::to_string(magnitude);
    }
    text += '\n';
  }

  std::uint64_t state_;
};
