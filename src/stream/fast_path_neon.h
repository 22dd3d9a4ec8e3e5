#pragma once

// The fast path's step in NEON's sixteen lanes, which every AArch64 has; vector_steps.h
// chooses it only where the lanes are little-endian, a wider lane's first byte its lowest.
#include <arm_neon.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "fast_path_rows.h"

namespace stream::fast_path_detail {

// What the step needs besides the row, in one object that one address reaches: loaded, not
// built of immediates, since the hand-over's call leaves no vector register to keep them in.
struct NeonTables {
  // The line length's three vectors, in one load.
  std::array<std::uint8_t, window> lane_numbers;
  std::array<std::uint8_t, half> line_feeds;
  // A last lane's value by its offset from the row's "0": 0 to 9 for a digit, 10 to 15 for a
  // letter of either case, 255 for every other offset below 64. A lookup leaves offsets of 64
  // and more as they are, so every byte but a hexadecimal digit ends at 16 or more, and from a
  // mark's "_" only "_" itself ends at 0.
  std::array<std::uint8_t, 64> values;
};

inline constexpr NeonTables neon_tables = [] {
  NeonTables tables{};
  for (std::size_t lane = 0; lane < window; ++lane) {
    tables.lane_numbers[lane] = static_cast<std::uint8_t>(lane);
  }
  tables.line_feeds.fill('\n');
  for (std::size_t offset = 0; offset < tables.values.size(); ++offset) {
    const std::size_t letter = offset - ('a' - '0');
    const std::size_t capital = offset - ('A' - '0');
    tables.values[offset] = static_cast<std::uint8_t>(offset < 10   ? offset
                                                      : letter < 6  ? 10 + letter
                                                      : capital < 6 ? 10 + capital
                                                                    : 255);
  }
  return tables;
}();

template <typename Lane, std::size_t count>
inline uint8x16_t load_lanes(const std::array<Lane, count>& lanes) {
  static_assert(sizeof(Lane) * count == 16);
  return vld1q_u8(reinterpret_cast<const std::uint8_t*>(lanes.data()));
}

// The bytes of `object` from `first` on: fields that stand one after another are loaded
// together, two to four 16-byte vectors in one instruction.
template <typename Object>
inline const std::uint8_t* bytes_of(const Object& object, std::size_t first) {
  return reinterpret_cast<const std::uint8_t*>(&object) + first;
}

static_assert(offsetof(NeonTables, line_feeds) == offsetof(NeonTables, lane_numbers) + window);
static_assert(offsetof(Row, kept) == offsetof(Row, taken_off) + window &&
              offsetof(Row, bias) == offsetof(Row, kept) + window &&
              offsetof(Row, pair_join) == offsetof(Row, bias) + window &&
              offsetof(Row, pair_weights) == offsetof(Row, pair_join) + 16);

// The index of the first line feed among the 31 bytes from `line` on, or 31 if there is none:
// the least of the lane numbers where a line feed stands and 255 elsewhere, in which a 255,
// of no line feed among all 32, is masked down to 31.
inline unsigned line_length(const unsigned char* line) {
  const uint8x16x3_t lanes = vld1q_u8_x3(bytes_of(neon_tables, offsetof(NeonTables, lane_numbers)));
  const uint8x16_t line_feed = lanes.val[2];
  const uint8x16_t first = vornq_u8(lanes.val[0], vceqq_u8(vld1q_u8(line), line_feed));
  const uint8x16_t last = vornq_u8(lanes.val[1], vceqq_u8(vld1q_u8(line + half), line_feed));
  return vminvq_u8(vminq_u8(first, last)) & (window - 1);
}

inline Tail read_tail(const unsigned char* end, const Row& row) {
  const uint8x16x4_t taken_off_and_kept = vld1q_u8_x4(bytes_of(row, offsetof(Row, taken_off)));
  const uint8x16x4_t bias_and_joins = vld1q_u8_x4(bytes_of(row, offsetof(Row, bias)));
  const uint8x16_t first = vandq_u8(vsubq_u8(vld1q_u8(end - window), taken_off_and_kept.val[0]),
                                    taken_off_and_kept.val[2]);
  // The last sixteen lanes, where a hexadecimal body lies: each offset is looked up in the
  // values table.
  const uint8x16_t offset = vsubq_u8(vld1q_u8(end - half), taken_off_and_kept.val[1]);
  const uint8x16_t last =
      vandq_u8(vqtbx4q_u8(offset, vld1q_u8_x4(neon_tables.values.data()), offset),
               taken_off_and_kept.val[3]);
  const uint8x16_t wrong =
      vorrq_u8(vqaddq_u8(first, bias_and_joins.val[0]), vqaddq_u8(last, bias_and_joins.val[1]));

  // Each 16-bit lane's two values as a pair, the first times the base plus the second: times
  // 1 + base * 256, a lane of values d and e (d lower) is d + 256 * (e + base * d) modulo 2^16,
  // whose high byte is the pair; the high bytes of the sixteen products are the pairs in order.
  const uint16x8_t pair_join = vreinterpretq_u16_u8(bias_and_joins.val[2]);
  const uint8x16_t pairs =
      vuzp2q_u8(vreinterpretq_u8_u16(vmulq_u16(vreinterpretq_u16_u8(first), pair_join)),
                vreinterpretq_u8_u16(vmulq_u16(vreinterpretq_u16_u8(last), pair_join)));
  // Every further join multiplies a lane by its weight and the next by 1, and adds them
  // pairwise. The pairs' weights, below 256, are the low bytes of their 16-bit lanes.
  const uint8x16_t pair_weights = vuzp1q_u8(bias_and_joins.val[3], bias_and_joins.val[3]);
  const uint16x8_t fours = vpaddq_u16(vmull_u8(vget_low_u8(pairs), vget_low_u8(pair_weights)),
                                      vmull_high_u8(pairs, pair_weights));
  const uint16x8_t four_weights = vreinterpretq_u16_u8(load_lanes(row.four_weights));
  const uint32x4_t eights = vpaddq_u32(vmull_u16(vget_low_u16(fours), vget_low_u16(four_weights)),
                                       vmull_high_u16(fours, four_weights));
  // The eights two to a 64-bit lane, the first of each two in its low half: that one times the
  // weight in the row's lane 0, plus the high half shifted down.
  const uint64x2_t eight_pairs = vreinterpretq_u64_u32(eights);
  const uint32x4_t eight_weight = vreinterpretq_u32_u8(load_lanes(row.eight_weight));
  const uint64x2_t sixteens =
      vsraq_n_u64(vmull_laneq_u32(vmovn_u64(eight_pairs), eight_weight, 0), eight_pairs, 32);
  const std::uint64_t decimal =
      vgetq_lane_u64(sixteens, 0) * row.sixteen_weight + vgetq_lane_u64(sixteens, 1);
  // The last eight pairs, little-endian: the first is the lowest byte, and the swap makes it
  // the highest.
  const std::uint64_t last_pairs = vgetq_lane_u64(vreinterpretq_u64_u8(pairs), 1);
  return {vmaxvq_u8(wrong) >= 128, decimal + (__builtin_bswap64(last_pairs) & row.hexadecimal)};
}

}  // namespace stream::fast_path_detail
