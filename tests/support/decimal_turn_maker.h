#pragma once

#include <cstdint>
#include <string>

#include "turn_maker.h"

// Turns of plain decimal lines, each value drawn from `lowest` to `highest`, and the answer each
// must get. For the narrow ranges it is made for, far below 2^32 values, the remainder of a
// 64-bit draw favours no value by more than 2^-32.
class DecimalTurnMaker {
 public:
  DecimalTurnMaker(std::uint64_t seed, std::int64_t lowest, std::int64_t highest)
      : state_(seed), lowest_(lowest), span_(static_cast<std::uint64_t>(highest - lowest) + 1) {}

  // Appends the next turn's eight lines to `text` and returns its answer.
  std::int64_t append_turn(std::string& text) {
    return append_turn_of(text, [this](std::string& line_text) {
      const std::int64_t value = lowest_ + static_cast<std::int64_t>(splitmix64(state_) % span_);
      line_text += std::to_string(value);
      line_text += '\n';
      return value;
    });
  }

 private:
  std::uint64_t state_;
  std::int64_t lowest_;
  std::uint64_t span_;
};
