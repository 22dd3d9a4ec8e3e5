#pragma once

#include <cstdint>
#include <string>

#include "turn_maker.h"

// Turns of values anywhere in the whole range, about half of them negative, and the answer each
// must get. A third of the lines are plain decimals, a third hexadecimal ("-0x1f") and a third
// decimals with their digits grouped in threes by underscores ("-1_234_567").
class FullRangeTurnMaker {
 public:
  explicit FullRangeTurnMaker(std::uint64_t seed) : state_(seed) {}

  // Appends the next turn's eight lines to `text` and returns its answer.
  std::int64_t append_turn(std::string& text) {
    return append_turn_of(text, [this](std::string& line_text) { return append_line(line_text); });
  }

 private:
  std::uint64_t next() { return splitmix64(state_); }

  // Appends one line of the mix and returns its value.
  std::int64_t append_line(std::string& text) {
    const std::int64_t value = value_anywhere(next());
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    if (value < 0) text += '-';
    // The remainder of a 64-bit draw favours the first form by less than 2^-64.
    switch (next() % 3) {
      case 0:
        text += std::to_string(magnitude);
        break;
      case 1:
        append_hexadecimal(text, magnitude);
        break;
      default:
        append_grouped(text, magnitude);
    }
    text += '\n';
    return value;
  }

  std::uint64_t state_;
};
