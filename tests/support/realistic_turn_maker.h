#pragma once

#include <cstdint>

#include "drawn_turn_maker.h"
#include "turn_maker.h"

// A line as a peer mostly sends it: of twenty values, sixteen are small decimals, within
// +-10,000, two are decimals anywhere in range, one is hexadecimal and one is a decimal with its
// digits grouped in threes by underscores. About half are negative.
inline DrawnLine draw_realistic_line(std::uint64_t& state) {
  const std::uint64_t kind = splitmix64(state) % 20;
  if (kind < 16) {
    return {static_cast<std::int64_t>(splitmix64(state) % 20001) - 10000, LineForm::decimal};
  }
  const std::int64_t value = value_anywhere(splitmix64(state));
  switch (kind) {
    case 18:
      return {value, LineForm::hexadecimal};
    case 19:
      return {value, LineForm::grouped};
    default:
      return {value, LineForm::decimal};
  }
}

// Turns of such lines, and the answer each must get.
using RealisticTurnMaker = DrawnTurnMaker<draw_realistic_line>;
