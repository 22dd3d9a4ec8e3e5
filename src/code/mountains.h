#pragma once

#include <array>
#include <cstdint>

namespace code {

// The values of one turn, one per input line, in input order.
inline constexpr std::size_t mountains_per_turn = 8;
using Mountains = std::array<std::int64_t, mountains_per_turn>;

}  // namespace code
