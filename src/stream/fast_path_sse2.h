#pragma once

// The fast path's step in SSE2's sixteen lanes, which every x86-64 has.
#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "fast_path_rows.h"

namespace stream::fast_path_detail {

inline __m128i load_sixteen(const unsigned char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

template <typename Lane, std::size_t count>
inline __m128i load_lanes(const std::array<Lane, count>& lanes, std::size_t first = 0) {
  static_assert(sizeof(Lane) * count % 16 == 0);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data() + first));
}

// The index of the first line feed among the 31 bytes from `line` on, or 31 if there is none.
inline unsigned line_length(const unsigned char* line) {
  const __m128i line_feed = _mm_set1_epi8('\n');
  const auto line_feeds =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(load_sixteen(line), line_feed))) |
      static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(load_sixteen(line + half), line_feed)))
          << half;
  return static_cast<unsigned>(std::countr_zero(line_feeds | 1U << 31));
}

// The last sixteen lanes, where a hexadecimal body lies: below 10, a lane keeps its value; a
// letter, with bit 5 set to make capitals small, is 10 to 15 from "a" on; every other byte
// ends at 16 or more. From the row's "0", offsets of 10 to 127 are set to 255, and 128 and
// more are so already; from "a", one that wraps below 0 stays above 200 with 10 added, as the
// addition saturates.
inline __m128i last_values(__m128i bytes, const Row& row) {
  const __m128i offset = _mm_sub_epi8(bytes, load_lanes(row.taken_off, half));
  const __m128i decimal = _mm_or_si128(offset, _mm_cmpgt_epi8(offset, _mm_set1_epi8(9)));
  const __m128i small = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_adds_epu8(_mm_sub_epi8(small, _mm_set1_epi8('a')), _mm_set1_epi8(10));
  return _mm_and_si128(_mm_min_epu8(decimal, letter), load_lanes(row.kept, half));
}

// Each 16-bit lane's two values as a pair, the first times the base plus the second: times
// 1 + base * 256, a lane of values d and e (d lower) is d + 256 * (e + base * d) modulo 2^16,
// whose high byte is the pair.
inline __m128i pairs_of(__m128i values, const Row& row) {
  return _mm_srli_epi16(_mm_mullo_epi16(values, load_lanes(row.pair_join)), 8);
}

inline Tail read_tail(const unsigned char* end, const Row& row) {
  const __m128i first = _mm_and_si128(
      _mm_sub_epi8(load_sixteen(end - window), load_lanes(row.taken_off)), load_lanes(row.kept));
  const __m128i last = last_values(load_sixteen(end - half), row);
  const __m128i wrong = _mm_or_si128(_mm_adds_epu8(first, load_lanes(row.bias)),
                                     _mm_adds_epu8(last, load_lanes(row.bias, half)));

  const __m128i first_pairs = pairs_of(first, row);
  const __m128i last_pairs = pairs_of(last, row);
  const __m128i pair_weights = load_lanes(row.pair_weights);
  const __m128i fours = _mm_packs_epi32(_mm_madd_epi16(first_pairs, pair_weights),
                                        _mm_madd_epi16(last_pairs, pair_weights));
  const __m128i eights = _mm_madd_epi16(fours, load_lanes(row.four_weights));
  const __m128i sixteens = _mm_add_epi64(_mm_mul_epu32(eights, load_lanes(row.eight_weight)),
                                         _mm_srli_epi64(eights, 32));
  const auto decimal =
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(sixteens)) * row.sixteen_weight +
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sixteens, sixteens)));
  // x86 is little-endian: the first pair is the lowest byte, and the swap makes it the highest.
  const auto pairs =
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(last_pairs, last_pairs)));
  return {_mm_movemask_epi8(wrong) != 0, decimal + (__builtin_bswap64(pairs) & row.hexadecimal)};
}

}  // namespace stream::fast_path_detail
