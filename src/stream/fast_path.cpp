// The fast path: a buffered line of a common shape, taken where it lies without one branch on
// its value, its length, its sign or its shape. On varied input such branches go either way at
// random, and each wrong guess costs the processor as much as a hundred instructions. All that
// depends on the shape and the body's length is worked out before the program runs, in one row
// of a table, so the step itself only loads, adds, masks and multiplies. Take "-1_234":
//
// 1. Length. The 32 bytes from the line's first byte on are compared with the line feed at
//    once, into a mask of one bit a byte (as simdjson finds its structural characters); the
//    index of the lowest set bit is the line's length, 6. A "-" first is the sign, a "0x" or
//    "0X" after it the prefix, and the rest the body, "1_234", of 5 bytes.
// 2. Row. The row is found by the length after the sign, 5, by whether a prefix follows the
//    sign, and by whether an underscore stands four bytes back from the line feed, as here:
//    a grouped line's last mark. A prefix makes the row hexadecimal, a mark grouped, neither
//    plain. The row describes the 32 bytes that end at the line feed, lane by lane: here lanes
//    27 to 31 are the body, and lane 28, every fourth one back from the line feed, a mark.
// 3. Check. From each lane the row takes off its "0", or "_" at a mark, and keeps only the
//    body's lanes (simdjson masks its lengths so): "-1_234" becomes 1, 0, 2, 3, 4 in lanes 27
//    to 31 and 0 elsewhere. A digit lane is right below 10, a hexadecimal one below 16 once
//    its letters are read, a mark only at 0. The row's bias, 127 less the largest value a lane
//    may hold, takes every wrong lane to 128 or more in one saturating add, and a row of no
//    line's length takes every lane there: one movemask of the top bits finds them all.
// 4. Conversion. Lanes are joined in pairs, pairs in fours, fours in eights and eights in
//    sixteens by the shape's weights (Lemire's SWAR conversion, from fast_float and simdjson):
//    here the pairs 01, 02 and 34, the fours 1 and 234 ("_234" weighs its pairs 100 and 1),
//    the eight 1 * 1000 + 234. A hexadecimal body is its pairs, a byte each, in order; its
//    rows give the decimal joins no weight, and the other rows mask the hexadecimal reading.
// 5. Range. The magnitude less the sign, 1233, is within the row's limit, and read as the
//    definition reads a magnitude: -1234. A "-" before a zero magnitude wraps to the largest
//    number, out of every limit, and is left with the prefixed magnitude 2^63 - 1.
// 6. Hand-over. A line that fails a check is left to the definition with nothing taken; so is
//    one whose line feed is not buffered, as no line feed stands past the buffered bytes and
//    the line is then too long. This is the one test, two jumps that common input never takes.
//
// Steps 1, 3 and 4 work sixteen lanes at a time with SSE2, which every x86-64 has. Elsewhere,
// and with PLAYER_PORTABLE_FAST_PATH, plain C++ does the same lane by lane.
#include "fast_path.h"

#include <array>
#include <bit>

#include "integer_syntax.h"
#include "little_endian.h"

#if defined(__x86_64__) && !defined(PLAYER_PORTABLE_FAST_PATH)
#include <emmintrin.h>
#endif

namespace stream {

namespace {

constexpr std::size_t window = fast_path_window;
constexpr std::size_t half = window / 2;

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
// pairs, eights of two fours and sixteens of two eights. Aligned to 256 bytes, a row is found
// with a shift, where its 184 bytes would take a multiplication.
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
};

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
  return row;
}

// Rows one after another by the line's length after its sign, and for each length by whether
// the line has a prefix and then by whether a group's mark stands four bytes back from its line
// feed. A prefix makes the line hexadecimal whatever stands there, so both of its rows are the
// same, and its two bytes are no part of the body: the step works out no shape and no body
// length.
constexpr std::size_t row_index(std::size_t length_after_sign, bool prefixed, bool marked) {
  return length_after_sign * 4 + std::size_t{prefixed} * 2 + std::size_t{marked};
}

using Rows = std::array<Row, row_index(window, false, false)>;
constexpr Rows rows = [] {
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

#if defined(__x86_64__) && !defined(PLAYER_PORTABLE_FAST_PATH)

__m128i load_sixteen(const unsigned char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

template <typename Lane, std::size_t count>
__m128i load_lanes(const std::array<Lane, count>& lanes, std::size_t first = 0) {
  static_assert(sizeof(Lane) * count % 16 == 0);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data() + first));
}

// Of the 32 bytes from `bytes` on, the line feeds.
std::uint32_t line_feeds(const unsigned char* bytes) {
  const __m128i line_feed = _mm_set1_epi8('\n');
  return static_cast<std::uint32_t>(
             _mm_movemask_epi8(_mm_cmpeq_epi8(load_sixteen(bytes), line_feed))) |
         static_cast<std::uint32_t>(
             _mm_movemask_epi8(_mm_cmpeq_epi8(load_sixteen(bytes + half), line_feed)))
             << half;
}

// The last sixteen lanes, where a hexadecimal body lies: below 10, a lane keeps its value; a
// letter, with bit 5 set to make capitals small, is 10 to 15 from "a" on; every other byte
// ends at 16 or more. From the row's "0", offsets of 10 to 127 are set to 255, and 128 and
// more are so already; from "a", one that wraps below 0 stays above 200 with 10 added, as the
// addition saturates.
__m128i last_values(__m128i bytes, const Row& row) {
  const __m128i offset = _mm_sub_epi8(bytes, load_lanes(row.taken_off, half));
  const __m128i decimal = _mm_or_si128(offset, _mm_cmpgt_epi8(offset, _mm_set1_epi8(9)));
  const __m128i small = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_adds_epu8(_mm_sub_epi8(small, _mm_set1_epi8('a')), _mm_set1_epi8(10));
  return _mm_and_si128(_mm_min_epu8(decimal, letter), load_lanes(row.kept, half));
}

// Each 16-bit lane's two values as a pair, the first times the base plus the second: times
// 1 + base * 256, a lane of values d and e (d lower) is d + 256 * (e + base * d) modulo 2^16,
// whose high byte is the pair.
__m128i pairs_of(__m128i values, const Row& row) {
  return _mm_srli_epi16(_mm_mullo_epi16(values, load_lanes(row.pair_join)), 8);
}

Tail read_tail(const unsigned char* end, const Row& row) {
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

#else

std::uint32_t line_feeds(const unsigned char* bytes) {
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < window; ++i) bits |= std::uint32_t{bytes[i] == '\n'} << i;
  return bits;
}

// A lane's value as the vector version finds it: below 10 from the row's "0" or "_"; in the
// last sixteen lanes a letter's value; and for every other byte 16 or more.
unsigned lane_value(unsigned char byte, std::size_t lane, const Row& row) {
  const unsigned offset = static_cast<unsigned char>(byte - row.taken_off[lane]);
  if (offset < 10 || lane < half) return offset & row.kept[lane];
  const unsigned letter = static_cast<unsigned char>((byte | 0x20) - 'a');
  return (letter < 6 ? letter + 10 : 255) & row.kept[lane];
}

Tail read_tail(const unsigned char* end, const Row& row) {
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

#endif

}  // namespace

FastLine take_common_line(const char* first) {
  const auto* const line = reinterpret_cast<const unsigned char*>(first);
  // 31 when none of the first 31 bytes is a line feed: the line is then too long for any row.
  const auto length = static_cast<unsigned>(std::countr_zero(line_feeds(line) | 1U << 31));
  // 1 for a "-", a number to count in the length and take off the magnitude.
  const std::size_t sign = line[0] == '-';
  // The two bytes after the sign, the first lowest; bit 5 cleared makes "0x" and "0X" one.
  const auto after_sign = load_little_endian<std::uint16_t>(line + sign);
  const bool prefixed = (after_sign & 0xDFFF) == ('0' | 'X' << 8);
  const unsigned char* const end = line + length;
  // A grouped line's last underscore stands four bytes back from the line feed; a plain one
  // has a digit there, or is shorter.
  const Row& row = rows[row_index(length - sign, prefixed, end[-4] == '_')];
  const Tail tail = read_tail(end, row);
  // The test is the same for every common line, so its jumps are always guessed right.
  if (tail.rejected | (tail.magnitude - sign > row.largest)) return {0, nullptr};
  return {integer_syntax::value_in_range(sign == 1, tail.magnitude), first + length + 1};
}

}  // namespace stream
