#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace stream {

// 10^0 to 10^19, every power of ten a 64-bit magnitude can reach.
inline constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

}  // namespace stream
