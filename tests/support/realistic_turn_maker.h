#pragma once

#include <cstdint>
#include <string>

#include "turn_maker.h"

// Turns as a peer mostly sends them, and the answer each must get: of twenty values, sixteen
// are small decimals, within +-10,000, two are decimals anywhere in range, one is hexadecimal
// and one is a decimal with its digits grouped in threes by underscores. About half are
// negative.
class RealisticTurnMaker {
 public:
  explicit RealisticTurnMaker(std::uint64_t seed) : state_(seed) {}

  // Appends the next turn's eight lines to `text` and returns its answer.
  std::int64_t append_turn(std::string& text) {
    return append_turn_of(text, [this](std::string& line_text) { return append_line(line_text); });
  }

 private:
  std::uint64_t next() { return splitmix64(state_); }

  // Appends one line of the mix and returns its value.
  std::int64_t append_line(std::string& text) {
    const std::uint64_t kind = next() % 20;
    const std::int64_t value = kind < 16 ? small_value() : value_anywhere(next());
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    if (value < 0) text += '-';
    if (kind == 18) {
      append_hexadecimal(text, magnitude);
    } else if (kind == 19) {
      append_grouped(text, magnitude);
    } else {
      text += std::to_string(magnitude);
    }
    text += '\n';
    return value;
  }

  std::int64_t small_value() { return static_cast<std::int64_t>(next() % 20001) - 10000; }

  std::uint64_t state_;
};
