#pragma once

// The fast path's table: one row for each shape and body length, worked out before the program
// runs, which every version of the step reads alike.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "fast_path.h"
#include "integer_syntax.h"

namespace stream::fast_path_detail {

inline constexpr std::size_t window = fast_path_window;
inline constexpr std::size_t half = window / 2;

// The plain step's word, the processor's own: 32 bits on 32-bit processors, where each 64-bit
// add, shift or multiply takes two to four instructions, and 64 elsewhere. A lane is a byte.
using PlainWord = std::size_t;
inline constexpr std::size_t plain_word_lanes = sizeof(PlainWord);
// Lanes join in pairs, pairs in fours and so on up to the word: 2 levels of 32 bits, 3 of 64.
inline constexpr std::size_t plain_join_levels = std::bit_width(plain_word_lanes) - 1;
static_assert(std::has_single_bit(plain_word_lanes) && window % plain_word_lanes == 0);

// A plain word with `lane` in each of its lanes.
constexpr PlainWord plain_each_lane(std::uint8_t lane) {
  return lane * (~PlainWord{0} / 0xFF);
}

enum class Shape : unsigned char { plain, grouped, hexadecimal };

// What the definition says of a shape: its base, whether its digits stand in groups of three
// after a mark, and how many digits its largest magnitude has (19 for 2^62, 16 for 2^63 - 1).
struct ShapeRule {
  unsigned base;
  bool grouped;
  unsigned largest_digits;
};

constexpr ShapeRule rule_of(Shape shape) {
  const unsigned base = shape == Shape::hexadecimal ? 16 : 10;
  unsigned digits = 0;
  for (std::uint64_t rest = integer_syntax::largest_magnitude(base); rest != 0; rest /= base) {
    ++digits;
  }
  return {base, shape == Shape::grouped, digits};
}

// Everything the step needs for one shape and body length, lane by lane of the 32 bytes that
// end at the line feed. A pair is a lane and the next, the first higher; likewise fours of two
// pairs, eights of two fours and sixteens of two eights. A row fills 256 bytes, so it is found
// with a shift.
struct alignas(256) Row {
  std::array<std::uint8_t, window> taken_off;  // "0", or "_" at a mark
  std::array<std::uint8_t, window> kept;       // 0xFF in the body's lanes, 0 elsewhere
  std::array<std::uint8_t, window> bias;       // 127 less a body lane's largest value, 0 past
                                               // the body, 128 everywhere on a row of no line
  std::array<std::uint16_t, 8> pair_join;      // 1 + base * 256: see pairs_of
  std::array<std::int16_t, 8> pair_weights;    // of a four's two pairs: base^2 and 1
  std::array<std::int16_t, 8> four_weights;    // of an eight's two fours
  std::array<std::uint32_t, 4> eight_weight;   // of a sixteen's first eight, in lanes 0 and 2
  std::uint64_t sixteen_weight;                // of the first sixteen
  std::uint64_t hexadecimal;                   // all ones on hexadecimal rows, to keep the pairs
  std::uint64_t largest;                       // of the magnitude less the sign
  // The plain step's, in its words, where a hexadecimal row's lanes weigh 16 each: see join.
  // A C array: gcc keeps std::array's elements in registers, and spills them (s390x: 108
  // instructions a turn).
  PlainWord lane_joins[plain_join_levels];  // 1 + a half's weight * 2^(8 * half)
  PlainWord word_weight;                    // of a word before the next within an eight
  PlainWord letter_ones;                    // 1 in each lane on hexadecimal rows
  PlainWord case_kept;    // all but each lane's bit 5, which makes a capital small, there
  PlainWord letter_from;  // 0x51 there, 0 elsewhere
  PlainWord letter_ten;   // 10 there, 0 elsewhere
  PlainWord letter_sum;   // 0x76 in each lane: see with_letters
};

// A row is found by a shift; the vector steps load its lane fields with aligned 16-byte loads.
static_assert(sizeof(Row) == 256);
static_assert(offsetof(Row, taken_off) % 16 == 0 && offsetof(Row, kept) % 16 == 0 &&
              offsetof(Row, bias) % 16 == 0 && offsetof(Row, pair_join) % 16 == 0 &&
              offsetof(Row, pair_weights) % 16 == 0 && offsetof(Row, four_weights) % 16 == 0 &&
              offsetof(Row, eight_weight) % 16 == 0);

// What the later half of one of the plain step's joins of 2w lanes weighs: the base for each of
// its digits. A mark, every fourth lane of a grouped row, weighs nothing; as joins start at
// multiples of 2w, a half holds one only from w = 4 on, one in each four lanes.
constexpr std::uint64_t plain_weight(const ShapeRule& rule, std::size_t lanes) {
  std::uint64_t weight = 1;
  for (std::size_t digit = 0; digit < lanes - (rule.grouped ? lanes / 4 : 0); ++digit) {
    weight *= rule.base;
  }
  return weight;
}

// The weights keep every join exact: a decimal pair is at most 99, a hexadecimal one 255, and
// so fits its lane's high byte; a four is at most 9,999 (999 for "_ddd", whose pairs weigh 100
// and 1 as well), an eight 99,999,999, within 16 and 32 bits; the largest bodies keep the
// magnitude below 2^64. Hexadecimal rows weigh nothing, so their decimal joins give 0. A "-"
// takes one off the magnitude, so one limit serves both signs: decimal magnitudes reach 2^62
// with it, prefixed ones 2^63 - 1.
constexpr Row row_of(const ShapeRule& rule, std::size_t body_size) {
  const std::size_t marks = rule.grouped ? body_size / 4 : 0;
  const bool mark_first = rule.grouped && body_size % 4 == 0;
  const bool taken = body_size >= 1 && body_size - marks <= rule.largest_digits && !mark_first;
  const bool hexadecimal = rule.base == 16;
  const std::uint64_t pair = hexadecimal ? 0 : std::uint64_t{rule.base} * rule.base;
  // A four is two pairs, or a group's three digits.
  const std::uint64_t four = rule.grouped ? pair * rule.base : pair * pair;
  Row row{};
  for (std::size_t lane = 0; lane < window; ++lane) {
    const bool body = lane >= window - body_size;
    const bool mark = rule.grouped && lane % 4 == 0;
    row.taken_off[lane] = mark ? '_' : '0';
    row.kept[lane] = body ? 0xFF : 0;
    const unsigned largest_value = mark ? 0 : rule.base - 1;
    row.bias[lane] = !taken ? 128 : body ? 127 - largest_value : 0;
  }
  for (std::size_t i = 0; i < 8; ++i) {
    row.pair_join[i] = static_cast<std::uint16_t>(1 + rule.base * 256);
    row.pair_weights[i] = static_cast<std::int16_t>(i % 2 == 0 ? pair : pair != 0);
    row.four_weights[i] = static_cast<std::int16_t>(i % 2 == 0 ? four : four != 0);
  }
  row.eight_weight = {static_cast<std::uint32_t>(four * four), 0,
                      static_cast<std::uint32_t>(four * four), 0};
  row.sixteen_weight = four * four * four * four;
  row.hexadecimal = hexadecimal ? ~std::uint64_t{0} : 0;
  row.largest = integer_syntax::largest_magnitude(rule.base, true) - 1;
  for (std::size_t level = 0; level < plain_join_levels; ++level) {
    const std::size_t half_lanes = std::size_t{1} << level;
    row.lane_joins[level] =
        static_cast<PlainWord>(1 + (plain_weight(rule, half_lanes) << (8 * half_lanes)));
  }
  row.word_weight = static_cast<PlainWord>(plain_weight(rule, plain_word_lanes));
  const auto plain_hexadecimal = static_cast<PlainWord>(row.hexadecimal);
  row.letter_ones = plain_hexadecimal & plain_each_lane(1);
  row.case_kept = ~(row.letter_ones << 5);
  row.letter_from = plain_hexadecimal & 0x51;
  row.letter_ten = plain_hexadecimal & 10;
  row.letter_sum = plain_each_lane(0x76);
  return row;
}

// Rows one after another by the line's length after its sign, and for each length by whether
// the line has a prefix and then by whether a group's mark stands four bytes back from its line
// feed. A prefix makes the line hexadecimal whatever stands there, so both of its rows are the
// same, and its two bytes are no part of the body: the step works out no shape nor body length.
constexpr std::size_t row_index(std::size_t length_after_sign, bool prefixed, bool marked) {
  return length_after_sign * 4 + std::size_t{prefixed} * 2 + std::size_t{marked};
}

using Rows = std::array<Row, row_index(window, false, false)>;
inline constexpr Rows rows = [] {
  Rows table{};
  for (std::size_t size = 0; size < window; ++size) {
    for (const bool marked : {false, true}) {
      const Shape shape = marked ? Shape::grouped : Shape::plain;
      table[row_index(size, false, marked)] = row_of(rule_of(shape), size);
      table[row_index(size, true, marked)] =
          row_of(rule_of(Shape::hexadecimal), size < 2 ? 0 : size - 2);
    }
  }
  return table;
}();

// Letters are looked for in the last sixteen lanes only: no row takes one before them.
static_assert(rule_of(Shape::hexadecimal).largest_digits <= half);

// Whether any of the 32 lanes that end at `end` is wrong for the row, and their magnitude.
struct Tail {
  bool rejected;
  std::uint64_t magnitude;
};

}  // namespace stream::fast_path_detail
