#pragma once

// The fast path's step in plain C++, for every processor: the 32 lanes as words of the
// processor's own size, four of eight lanes or eight of four, each loaded with its first byte
// lowest on either byte order, so that lane i of a word is its byte i. An add or subtract spans
// a whole word, so a lane that overflows carries into the next: every step keeps right lanes
// from carrying, and a wrong lane that carries is found all the same, as the lowest wrong lane
// receives no carry from below.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "fast_path_rows.h"
#include "little_endian.h"

namespace stream::fast_path_detail {

using Word = PlainWord;
inline constexpr std::size_t word_lanes = plain_word_lanes;
inline constexpr std::size_t word_bits = 8 * word_lanes;
inline constexpr std::size_t words = window / word_lanes;

constexpr Word each_lane(std::uint8_t lane) {
  return plain_each_lane(lane);
}

inline constexpr Word top_bits = each_lane(0x80);

inline Word row_word(const std::array<std::uint8_t, window>& lanes, std::size_t word) {
  return load_little_endian<Word>(lanes.data() + word * word_lanes);
}

// The top bit of each lane that holds a line feed, by the classic zero-byte test on the word
// with its line feeds made 0: a lane less 1 borrows only from 0. A lane above a line feed may
// be marked too, by its borrow, but never one below, so the lowest mark is exact. It is written
// on the complement c of that word, as ~c less 0x01 in each lane is 0xFE less c's lane.
inline Word line_feed_marks(Word bytes) {
  const Word not_line_feed = bytes ^ ~each_lane('\n');
  return (each_lane(0xFE) - not_line_feed) & not_line_feed & top_bits;
}

// Gathers the top bits of a word's n lanes into its top n bits, lane i's as bit b - n + i of a
// word of b = 8n bits: bit 8i + 7 times 2^(7(n - 1 - i)) lands there, and times 2^(7(n - 1 - j))
// at b - n + i + 7(i - j): past the top for j < i, below b - n for j > i, never where another
// lands, so nothing carries. Those terms sum to (2^(7n) - 1) / 127, and 7n = b - n; 2^(b - 1)
// takes every top bit past the top, and makes gcc multiply once on s390x, not shift and add six
// times (193 instructions a turn fewer there). 64 bits: 2^49 + 2^42 + ... + 1 + 2^63.
inline constexpr Word top_bits_gather =
    ((Word{1} << (word_bits - word_lanes)) - 1) / 127 + (Word{1} << (word_bits - 1));

// The index of the first line feed among the 31 bytes from `line` on, or 31 if there is none.
inline unsigned line_length(const unsigned char* line) {
  Word line_feeds = Word{1} << (window - 1);
#pragma GCC unroll 8
  for (std::size_t word = 0; word < words; ++word) {
    const Word marks = line_feed_marks(load_little_endian<Word>(line + word * word_lanes));
    line_feeds |= (marks * top_bits_gather >> (word_bits - word_lanes)) << (word * word_lanes);
  }
  return static_cast<unsigned>(std::countr_zero(line_feeds));
}

// The lanes' values from the row's "0", or "_" at a mark, kept in the body. A byte xor "0"
// (0x30) is below 16 only from 0x30 to 0x3F, as its low four bits, so a digit is 0 to 9 and
// every other byte 10 or more; a byte xor "_" is 0 only for "_".
inline Word lane_values(Word bytes, const Row& row, std::size_t word) {
  return (bytes ^ row_word(row.taken_off, word)) & row_word(row.kept, word);
}

// A word's values with its letters read, and what the check sees below them (below 0 is 128 or
// more), on hexadecimal rows, and the values as they are on the others. A digit is 0 to 9, and
// every other lane, a letter's among them, 10 or more: 0x76 more sets the top bit of those up to
// 0x89 (from 0x8A the lane's own top bit finds it, and it carries). With bit 5 cleared, which
// makes a capital small, those are 0x51 to 0x56 for "a" to "f" and "A" to "F" and for no other
// byte; no digit has bit 5. Less 0x51 they are 0 to 5, every other such lane below 0 or above 5;
// 10 more, the bias for 15 finds those above. Row fields, not constants: s390x 55 fewer a turn
// (and aarch64's plain step 27).
struct Letters {
  Word values;
  Word below_least;
};

inline Letters with_letters(Word values, const Row& row) {
  const Word letters = (values + row.letter_sum) >> 7 & row.letter_ones;
  const Word from_a = (values & row.case_kept) - letters * row.letter_from;
  return {from_a + letters * row.letter_ten, from_a};
}

// The top bit of each wrong lane: the bias takes a value above the lane's largest to 128 or more,
// and `below_least` has the top bit from 128 on. A right lane stays below 128 and carries nothing.
inline Word wrong_lanes(Word values, Word below_least, const Row& row, std::size_t word) {
  return (values + row_word(row.bias, word)) | below_least;
}

// Lemire's SWAR conversion of eight digits, from fast_float, with the row's base and weights,
// over a word of any size. Times 1 + b * 2^8, byte i gains b times byte i - 1, so byte 2j + 1
// holds pair j; the fours and the eight likewise, each kept in the low half of its lanes. A pair
// is at most 255, a four 2^16 - 1 and an eight 2^32 - 1, so no join carries.
template <std::size_t level = 0>
Word join(Word values, const Row& row) {
  constexpr std::size_t half_bits = std::size_t{8} << level;
  const Word joined = values * row.lane_joins[level] >> half_bits;
  if constexpr (level + 1 == plain_join_levels) {
    return joined;
  } else {
    return join<level + 1>(joined & ~Word{0} / ((Word{1} << half_bits) + 1), row);
  }
}

// Lane 7, the lead: a taken row's body is at most 25 lanes, so the lanes before it are never
// kept, and a row that keeps it is grouped and has a mark in lane 8, the first of a word. A
// mark's value is 0, so the lead's value there joins as the mark's group's first digit. Rows of
// no line's length are found wrong in every lane, those from lane 7 on too.
inline constexpr std::size_t lead = window - 25;
inline constexpr std::size_t first_word = (lead + 1) / word_lanes;
static_assert((lead + 1) % word_lanes == 0);
// Letters are looked for from this word on: no row takes one before the last sixteen lanes.
inline constexpr std::size_t first_letters_word = half / word_lanes;
// Words join into eights in their own arithmetic, as an eight is below 2^32, and only eights
// into the 64-bit magnitude: a 64-bit multiply and add is some six instructions on a 32-bit
// processor. An eight weighs a word's weight to the power of its words: 10^8, 10^6 grouped and
// 2^32 hexadecimal.
inline constexpr std::size_t words_per_eight = 8 / word_lanes;
static_assert(window - (lead + 1) == 3 * std::size_t{8});

constexpr bool lead_joins_at_mark() {
  for (const Row& row : rows) {
    if (row.bias[0] == 128) continue;  // no line's length
    for (std::size_t lane = 0; lane < lead; ++lane) {
      if (row.kept[lane] != 0 || row.bias[lane] != 0) return false;
    }
    if (row.kept[lead] != 0 && (row.taken_off[lead + 1] != '_' || row.bias[lead + 1] != 127)) {
      return false;
    }
  }
  return true;
}
static_assert(lead_joins_at_mark());

inline Tail read_tail(const unsigned char* end, const Row& row) {
  const unsigned char* const first = end - window;
  const auto values_of = [&](std::size_t word) {
    return lane_values(load_little_endian<Word>(first + word * word_lanes), row, word);
  };

  // The lead's check has its top bit in bit 7, that of lane 0.
  const Word lead_value = (first[lead] ^ row.taken_off[lead]) & row.kept[lead];
  const Word second = values_of(first_word);
  Word wrong =
      ((lead_value + row.bias[lead]) | lead_value) | wrong_lanes(second, second, row, first_word);
  // The 24 lanes from the lead's mark on as three eights, each joined in words' arithmetic.
  Word eights[3] = {join(second | lead_value, row), 0, 0};
#pragma GCC unroll 8
  for (std::size_t word = first_word + 1; word < words; ++word) {
    const Word values = values_of(word);
    const Letters lanes =
        word < first_letters_word ? Letters{values, values} : with_letters(values, row);
    wrong |= wrong_lanes(lanes.values, lanes.below_least, row, word);
    Word& eight = eights[(word - first_word) / words_per_eight];
    eight = eight * row.word_weight + join(lanes.values, row);
  }
  std::uint64_t eight_weight = 1;
  for (std::size_t word = 0; word < words_per_eight; ++word) eight_weight *= row.word_weight;
  const std::uint64_t magnitude = (eights[0] * eight_weight + eights[1]) * eight_weight + eights[2];
  return {(wrong & top_bits) != 0, magnitude};
}

}  // namespace stream::fast_path_detail
