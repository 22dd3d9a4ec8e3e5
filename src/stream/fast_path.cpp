// The fast path: a buffered line of a common shape, taken where it lies without one branch on
// its value, its length, its sign or its shape. On varied input such branches go either way at
// random, and each wrong guess costs the processor as much as a hundred instructions.
//
// 1. Length. The 32 bytes from the line's first byte on are compared with the line feed at
//    once, into a mask of one bit a byte (as simdjson finds its structural characters); the
//    lowest bit of the mask is the line's length. A "-" first is
//    the sign, a "0x" or "0X" after it the prefix, the rest the body.
// 2. Shape. The 32 bytes that end at the line feed hold the body at their end, whatever its
//    length: its bytes are the last body_size, taken from a table of 32 zero bytes and then
//    32 bytes of ones at offset body_size (simdjson masks its lengths so). The shape is
//    hexadecimal after a prefix, else grouped if an underscore stands four bytes back from the
//    line feed, else plain; a table indexed by the shape holds all that differs between them.
//    A grouped line's marks, every fourth byte back from the line feed, are then fixed places
//    too. The body is well formed when each of its bytes is an underscore where a mark stands
//    and a digit of the base elsewhere: one compare of each half, and one mask of bits for both.
// 3. Conversion. The same 32 bytes become digit values, with what lies before the body
//    cleared by the same window into the table, and a grouped line's underscores too. Then
//    each byte is joined with the next, the pairs in fours, the fours in eights and the eights
//    in sixteens, by the shape's bases (Lemire's SWAR conversion, from fast_float and
//    simdjson): 10, 100, 10^4 and 10^8 for plain digits; 10, 100, 10^3 and 10^6 for groups
//    "_ddd", whose underscore is a zero; 16, 256, 2^16 and 2^32 for hexadecimal digits.
// 4. Range. The magnitude is held to the definition's largest for the base and sign, and read
//    as the definition reads it, all without a branch.
// 5. Hand-over. A line that fails any check, or whose line feed is not buffered, is left to
//    the definition with nothing taken. These checks are the only branches, and common input
//    never takes them, so the processor always guesses them right.
//
// Steps 1 to 3 compare and join sixteen bytes at a time with SSE2, which every x86-64 has.
// Elsewhere, and with PLAYER_PORTABLE_FAST_PATH, plain C++ does the same: the masks a byte at
// a time from the definition's digit table, the joins eight bytes a word.
#include "fast_path.h"

#include <array>
#include <bit>

#include "integer_syntax.h"

#if defined(__SSE2__) && !defined(PLAYER_PORTABLE_FAST_PATH)
#include <emmintrin.h>
#endif

namespace stream {

using integer_syntax::EightDigitJoin;
using integer_syntax::largest_magnitude;

namespace {

constexpr std::size_t window = fast_path_window;

// All that differs between the shapes. A pair is a byte and the next, the first higher.
struct Shape {
  std::uint32_t pair_base;     // of a pair's first byte
  std::uint32_t pair_weight;   // of a four's first pair: pair_base squared
  std::uint32_t four_base;     // of an eight's first four
  std::uint64_t eight_base;    // of a sixteen's first eight
  std::uint64_t sixteen_base;  // of the first sixteen: eight_base squared, modulo 2^64
  EightDigitJoin join;         // the same for a word of eight, as the plain joins take it
  std::uint64_t kept_bytes;    // of each word: where a line of the shape may have digits
  std::uint64_t body_sizes;    // bit n: a body of n bytes, after the sign and prefix, may be one
  std::array<std::uint64_t, 2> largest_magnitude;  // without and with "-"
};

constexpr Shape shape_of(std::uint32_t pair_base, std::uint32_t four_base, std::uint64_t kept_bytes,
                         unsigned largest_body, bool grouped, unsigned base) {
  std::uint64_t body_sizes = 0;
  // A grouped body of 4k bytes would begin with its underscore.
  for (unsigned size = 1; size <= largest_body; ++size) {
    if (!grouped || size % 4 != 0) body_sizes |= std::uint64_t{1} << size;
  }
  const std::uint64_t eight_base = std::uint64_t{four_base} * four_base;
  return {pair_base,
          pair_base * pair_base,
          four_base,
          eight_base,
          eight_base * eight_base,
          integer_syntax::eight_digit_join(pair_base, four_base),
          kept_bytes,
          body_sizes,
          {largest_magnitude(base, false), largest_magnitude(base, true)}};
}

// Indexed by 2 * prefixed + grouped. Every join stays exact for the digits the shape lets
// through: a plain eight is at most 99,999,999; a grouped four is "_ddd", its pairs "_d" and
// "dd", and a grouped eight at most 999,999; a hexadecimal pair is at most 255, an eight at most
// 2^32 - 1. So a pair fits a byte, as the pairs' join needs, and an eight 32 bits. The largest
// bodies keep the magnitude below 2^64: 19 digits, 19 grouped (1 + 6 * 4 bytes), and 16
// hexadecimal digits. Those 16 lie in the last sixteen bytes, so the hexadecimal sixteen_base,
// 2^64 wrapped to 0, multiplies only zeros. Of a grouped word, bytes 0 and 4 are where
// underscores stand.
constexpr std::array<Shape, 3> shapes{
    shape_of(10, 10000, ~std::uint64_t{0}, 19, false, 10),
    shape_of(10, 1000, 0xFFFFFF00FFFFFF00, 25, true, 10),
    shape_of(16, 65536, ~std::uint64_t{0}, 16, false, 16),
};

// 32 zero bytes, then 32 bytes of ones. The 32 bytes from body_size on keep the last body_size
// bytes of a window, for body_size <= 32.
constexpr std::array<unsigned char, 2 * window> body_tail = [] {
  std::array<unsigned char, 2 * window> bytes{};
  for (unsigned i = window; i < bytes.size(); ++i) bytes[i] = 0xFF;
  return bytes;
}();

// A window's two halves joined: the first sixteen bytes and the last.
struct Sixteens {
  std::uint64_t first;
  std::uint64_t last;
};

#if defined(__SSE2__) && !defined(PLAYER_PORTABLE_FAST_PATH)

__m128i load_sixteen(const unsigned char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

template <typename Lane, std::size_t count>
__m128i load_lanes(const std::array<Lane, count>& lanes) {
  static_assert(sizeof lanes == 16);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.data()));
}

std::uint32_t bits_of(__m128i first_half, __m128i last_half) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(first_half)) |
         static_cast<std::uint32_t>(_mm_movemask_epi8(last_half)) << 16;
}

// Of the 32 bytes from `bytes` on, the line feeds.
std::uint32_t line_feeds(const unsigned char* bytes) {
  const __m128i line_feed = _mm_set1_epi8('\n');
  return bits_of(_mm_cmpeq_epi8(load_sixteen(bytes), line_feed),
                 _mm_cmpeq_epi8(load_sixteen(bytes + 16), line_feed));
}

// What depends on the shape, in SSE2's lanes. x86 is little-endian, so a lane's first byte is
// its lowest, and a grouped body's marks are bytes 0, 4, 8 and 12 of each half.
struct alignas(16) ShapeLanes {
  std::array<unsigned char, 16> mark_shift;     // added to each byte: see half_of
  std::array<unsigned char, 16> largest_digit;  // of each byte
  std::array<std::uint16_t, 8> pair_join;       // 1 + pair_base * 256: see pairs_of
  std::array<std::uint32_t, 4> pair_weights;    // pair_weight, and 1 in the high half
  std::array<std::uint32_t, 4> four_base;
};

constexpr ShapeLanes lanes_of(const Shape& shape, unsigned char largest_digit, bool grouped) {
  ShapeLanes lanes{};
  for (std::size_t i = 0; i < 16; ++i) {
    const bool mark = grouped && i % 4 == 0;
    // "_" plus 0xD1 is "0" modulo 256, and no other byte is.
    lanes.mark_shift[i] = mark ? '0' - '_' + 256 : 0;
    lanes.largest_digit[i] = mark ? 0 : largest_digit;
  }
  lanes.pair_join.fill(static_cast<std::uint16_t>(1 + shape.pair_base * 256));
  lanes.pair_weights.fill(shape.pair_weight | std::uint32_t{1} << 16);
  lanes.four_base.fill(shape.four_base);
  return lanes;
}

// Indexed as shapes are.
constexpr std::array<ShapeLanes, 3> shape_lanes{
    lanes_of(shapes[0], 9, false), lanes_of(shapes[1], 9, true), lanes_of(shapes[2], 15, false)};

// The value of each byte that is a digit of some base, and 16 or more for every other byte:
// the smaller of its offset from "0" and, with bit 5 set to make capitals small, its offset
// from "a" plus 10. An offset that is no digit's is made 16 or more: from "0", those of 10 to
// 127 are set to 255, and 128 and more are so already; from "a", one that wraps below 0 stays
// above 200 with 10 added, as the addition saturates.
__m128i digit_values(__m128i bytes) {
  const __m128i decimal = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i small = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_adds_epu8(_mm_sub_epi8(small, _mm_set1_epi8('a')), _mm_set1_epi8(10));
  return _mm_min_epu8(_mm_or_si128(decimal, _mm_cmpgt_epi8(decimal, _mm_set1_epi8(9))), letter);
}

// Sixteen of the 32 bytes before a line feed, with the window's ones for those of them that
// are the body's: which body bytes are wrong for the shape, and the body's digit values, 0
// elsewhere. A byte is right if it is a digit of the base, or an underscore where a grouped
// body has its mark: there the shift makes "_" a "0", and only it, and the largest digit
// allowed is 0, so that the mark is right and adds nothing.
struct Half {
  __m128i misplaced;
  __m128i values;
};

Half half_of(const unsigned char* bytes, const unsigned char* in_body, const ShapeLanes& lanes) {
  const __m128i values =
      digit_values(_mm_add_epi8(load_sixteen(bytes), load_lanes(lanes.mark_shift)));
  const __m128i right =
      _mm_cmpeq_epi8(_mm_min_epu8(values, load_lanes(lanes.largest_digit)), values);
  const __m128i body = load_sixteen(in_body);
  return {_mm_andnot_si128(right, body), _mm_and_si128(_mm_and_si128(values, right), body)};
}

// The two halves of the 32 bytes before `end`.
std::array<Half, 2> halves_of(const unsigned char* end, unsigned body_size,
                              const ShapeLanes& lanes) {
  const unsigned char* const in_body = body_tail.data() + body_size;
  return {half_of(end - window, in_body, lanes),
          half_of(end - window / 2, in_body + window / 2, lanes)};
}

std::uint32_t misplaced_bytes(const unsigned char* end, unsigned body_size, unsigned shape) {
  const std::array<Half, 2> halves = halves_of(end, body_size, shape_lanes[shape]);
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(halves[0].misplaced, halves[1].misplaced)));
}

// Each 16-bit lane's two digits as a pair, the first times the base plus the second: times
// 1 + base * 256, a lane of digits d and e (d lower) is d + 256 * (e + base * d) modulo 2^16,
// whose high byte is the pair, as no pair exceeds 255.
__m128i pairs_of(__m128i values, const ShapeLanes& lanes) {
  return _mm_srli_epi16(_mm_mullo_epi16(values, load_lanes(lanes.pair_join)), 8);
}

// Sixteen bytes' digit values joined into two eights, in their 64-bit lanes.
__m128i eights_of(__m128i values, const ShapeLanes& lanes) {
  const __m128i fours = _mm_madd_epi16(pairs_of(values, lanes), load_lanes(lanes.pair_weights));
  return _mm_add_epi64(_mm_mul_epu32(fours, load_lanes(lanes.four_base)),
                       _mm_srli_epi64(fours, 32));
}

// The two eights of a half joined: the first times the shape's eight_base, plus the second.
std::uint64_t sixteen_of(__m128i eights, const Shape& shape) {
  const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
  const auto last =
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(eights, eights)));
  return first * shape.eight_base + last;
}

Sixteens join_tail(const unsigned char* end, unsigned body_size, unsigned shape) {
  const ShapeLanes& lanes = shape_lanes[shape];
  const std::array<Half, 2> halves = halves_of(end, body_size, lanes);
  return {sixteen_of(eights_of(halves[0].values, lanes), shapes[shape]),
          sixteen_of(eights_of(halves[1].values, lanes), shapes[shape])};
}

#else

std::uint32_t line_feeds(const unsigned char* bytes) {
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < window; ++i) bits |= std::uint32_t{bytes[i] == '\n'} << i;
  return bits;
}

std::uint32_t misplaced_bytes(const unsigned char* end, unsigned body_size, unsigned shape) {
  const unsigned base = shapes[shape].pair_base;
  const bool grouped = shape == 1;
  std::uint32_t misplaced = 0;
  for (std::size_t i = window - body_size; i < window; ++i) {
    const unsigned value = integer_syntax::digit_values[(end - window)[i]];
    const bool mark = grouped && i % 4 == 0;
    misplaced |= std::uint32_t{mark ? value != integer_syntax::underscore : value >= base} << i;
  }
  return misplaced;
}

// Eight bytes joined. A digit's value is its low nibble, plus 9 for a letter, the only digits
// with bit 6 set.
std::uint64_t join_eight(const unsigned char* bytes, const unsigned char* kept,
                         const Shape& shape) {
  constexpr std::uint64_t low_nibbles = 0x0F0F0F0F0F0F0F0F;
  constexpr std::uint64_t bit_6 = 0x0101010101010101;
  const std::uint64_t raw = integer_syntax::load_eight(bytes);
  const std::uint64_t values = ((raw & low_nibbles) + 9 * ((raw >> 6) & bit_6)) &
                               integer_syntax::load_eight(kept) & shape.kept_bytes;
  return integer_syntax::join_eight(values, shape.join);
}

Sixteens join_tail(const unsigned char* end, unsigned body_size, unsigned shape_index) {
  const Shape& shape = shapes[shape_index];
  std::array<std::uint64_t, 4> eights{};
  for (std::size_t k = 0; k < eights.size(); ++k) {
    eights[k] = join_eight(end - window + 8 * k, body_tail.data() + body_size + 8 * k, shape);
  }
  return {eights[0] * shape.eight_base + eights[1], eights[2] * shape.eight_base + eights[3]};
}

#endif

}  // namespace

FastLine take_common_line(const char* first, const char* last) {
  const auto* const line = reinterpret_cast<const unsigned char*>(first);
  // 32 when the window holds no line feed: the line is then too long for any shape.
  const auto length =
      static_cast<unsigned>(std::countr_zero(line_feeds(line) | (std::uint64_t{1} << window)));
  const bool negative = line[0] == '-';
  const bool prefixed =
      (line[negative] == '0') & (integer_syntax::prefix_bases[line[negative + 1]] == 16);
  const unsigned body_size = length - negative - 2 * prefixed;  // neither is a line feed
  const unsigned char* const end = line + length;

  // A grouped line's last underscore stands four bytes back from the line feed; a plain one
  // has a digit there, or is shorter.
  const bool grouped = !prefixed & (end[-4] == '_');
  const unsigned shape_index = 2 * prefixed + grouped;
  const Shape& shape = shapes[shape_index];
  const Sixteens sixteens = join_tail(end, body_size, shape_index);
  const std::uint64_t magnitude = sixteens.first * shape.sixteen_base + sixteens.last;
  // Each test is the same for every common line, so each branch is always guessed right.
  if (misplaced_bytes(end, body_size, shape_index) != 0 ||
      (shape.body_sizes >> body_size & 1) == 0 || first + length >= last ||
      magnitude > shape.largest_magnitude[negative]) {
    return {0, nullptr};
  }
  return {integer_syntax::value_in_range(negative, magnitude), first + length + 1};
}

}  // namespace stream
