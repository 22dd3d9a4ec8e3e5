#pragma once

// The fast path's step in plain C++, for every processor.
#include <array>
#include <bit>
#include <cstdint>

#include "fast_path_rows.h"

namespace stream::fast_path_detail {

// The index of the first line feed among the 31 bytes from `line` on, or 31 if there is none.
inline unsigned line_length(const unsigned char* line) {
  std::uint32_t line_feeds = 1U << 31;
  for (unsigned i = 0; i < window; ++i) line_feeds |= std::uint32_t{line[i] == '\n'} << i;
  return static_cast<unsigned>(std::countr_zero(line_feeds));
}

// A lane's value as the vector version finds it: below 10 from the row's "0" or "_"; in the
// last sixteen lanes a letter's value; and for every other byte 16 or more.
inline unsigned lane_value(unsigned char byte, std::size_t lane, const Row& row) {
  const unsigned offset = static_cast<unsigned char>(byte - row.taken_off[lane]);
  if (offset < 10 || lane < half) return offset & row.kept[lane];
  const unsigned letter = static_cast<unsigned char>((byte | 0x20) - 'a');
  return (letter < 6 ? letter + 10 : 255) & row.kept[lane];
}

inline Tail read_tail(const unsigned char* end, const Row& row) {
  std::array<unsigned, window> values{};
  bool rejected = false;
  for (std::size_t lane = 0; lane < window; ++lane) {
    values[lane] = lane_value((end - window)[lane], lane, row);
    rejected |= values[lane] + row.bias[lane] >= 128;
  }
  std::array<std::uint64_t, window / 2> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    pairs[i] = static_cast<std::uint16_t>((values[2 * i] | values[2 * i + 1] << 8) *
                                          unsigned{row.pair_join[0]}) >>
               8;
  }
  std::array<std::uint64_t, 4> eights{};
  for (std::size_t i = 0; i < eights.size(); ++i) {
    const auto four = [&](std::size_t k) {
      return pairs[2 * k] * static_cast<std::uint64_t>(row.pair_weights[0]) +
             pairs[2 * k + 1] * static_cast<std::uint64_t>(row.pair_weights[1]);
    };
    eights[i] = four(2 * i) * static_cast<std::uint64_t>(row.four_weights[0]) +
                four(2 * i + 1) * static_cast<std::uint64_t>(row.four_weights[1]);
  }
  const std::uint64_t decimal = (eights[0] * row.eight_weight[0] + eights[1]) * row.sixteen_weight +
                                eights[2] * row.eight_weight[0] + eights[3];
  std::uint64_t hexadecimal = 0;
  for (std::size_t i = pairs.size() / 2; i < pairs.size(); ++i) {
    hexadecimal = hexadecimal << 8 | pairs[i];
  }
  return {rejected, decimal + (hexadecimal & row.hexadecimal)};
}

}  // namespace stream::fast_path_detail
