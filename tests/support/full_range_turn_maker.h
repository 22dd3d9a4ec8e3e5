#pragma once

#include <cstdint>

#include "drawn_turn_maker.h"
#include "turn_maker.h"

// A line of a value anywhere in the whole range, about half of them negative: a third of the
// lines are plain decimals, a third hexadecimal and a third grouped by underscores. The
// remainder of a 64-bit draw favours the first form by less than 2^-64.
inline DrawnLine draw_full_range_line(std::uint64_t& state) {
  const std::int64_t value = value_anywhere(splitmix64(state));
  constexpr LineForm forms[] = {LineForm::decimal, LineForm::hexadecimal, LineForm::grouped};
  return {value, forms[splitmix64(state) % 3]};
}

// Turns of such lines, and the answer each must get.
using FullRangeTurnMaker = DrawnTurnMaker<draw_full_range_line>;
