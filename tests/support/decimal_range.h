#pragma once

#include <cstdint>

// The smallest and largest values a decimal line can have: -2^62 and 2^62 - 1.
inline constexpr std::int64_t lowest_decimal = -4611686018427387904;
inline constexpr std::int64_t highest_decimal = 4611686018427387903;
