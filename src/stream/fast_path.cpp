// The fast path: a buffered line of a common shape, taken where it lies without one branch on
// its value, its length, its sign or its shape. On varied input such branches go either way at
// random, and each wrong guess costs the processor as much as a hundred instructions.
//
// 1. Masks. The 32 bytes from the line's first byte on are classified at once into four masks
//    of one bit a byte: line feeds, decimal digits, hexadecimal digits and underscores. SSE2
//    compares do it sixteen bytes at a time, as simdjson classifies its blocks; elsewhere, and
//    with PLAYER_PORTABLE_FAST_PATH, a plain loop does it from the definition's digit table.
// 2. Lengths. The lowest line feed bit is the line's length. A "-" first is the sign, a "0x"
//    or "0X" after it the prefix, the rest the body. The shape is hexadecimal after a prefix,
//    else grouped if the body has an underscore, else plain; a table indexed by the shape
//    holds all that differs between them. The body is checked by comparing masks: the bytes
//    that are no digits of the shape's base must be exactly its group marks, the underscores
//    every fourth byte back from the line feed, which only a grouped line has.
// 3. Conversion. The 32 bytes that end at the line feed are loaded as four words, so that the
//    body's last digit always stands in the same place, whatever the line's length. A window
//    into a table of 32 zero bytes and then 32 bytes of ones clears what lies before the body
//    (simdjson masks its lengths so), and the shape's own mask clears a grouped line's
//    underscores, whose places are then fixed too. Each word's eight digits are joined by
//    Lemire's SWAR multiplications with the shape's weights, and the four words by Horner's
//    rule in the shape's base for eight bytes: 10^8, 10^6 for four groups "_ddd", or 16^8.
// 4. Range. The magnitude is held to the definition's largest for the base and sign, and read
//    as the definition reads it, all without a branch.
// 5. Hand-over. A line that fails any check, or whose line feed is not buffered, is left to
//    the definition with nothing taken: that is the one branch, and common input never takes
//    it.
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
using integer_syntax::load_eight;

namespace {

constexpr unsigned window = fast_path_window;

// One bit a byte of the window, the first byte lowest.
struct ByteClasses {
  std::uint32_t line_feeds;
  std::uint32_t decimal_digits;
  std::uint32_t hexadecimal_digits;
  std::uint32_t underscores;
};

static_assert(window == 8 * sizeof(ByteClasses::line_feeds));

#if defined(__SSE2__) && !defined(PLAYER_PORTABLE_FAST_PATH)

ByteClasses classify(const unsigned char* bytes) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
  const auto bits = [](__m128i low_bytes, __m128i high_bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low_bytes)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(high_bytes)) << 16;
  };
  const auto equal = [](__m128i half, char byte) {
    return _mm_cmpeq_epi8(half, _mm_set1_epi8(byte));
  };
  // From `from` to `from + span`: the offset from `from`, as an unsigned byte, is at most
  // `span` exactly when the smaller of the two is the offset.
  const auto within = [](__m128i half, char from, char span) {
    const __m128i offset = _mm_sub_epi8(half, _mm_set1_epi8(from));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
  };
  // "a" to "f" in either case: setting bit 5 makes the capitals small.
  const auto letter = [&](__m128i half) {
    return within(_mm_or_si128(half, _mm_set1_epi8(0x20)), 'a', 5);
  };
  const __m128i low_digits = within(low, '0', 9);
  const __m128i high_digits = within(high, '0', 9);
  return {bits(equal(low, '\n'), equal(high, '\n')), bits(low_digits, high_digits),
          bits(_mm_or_si128(low_digits, letter(low)), _mm_or_si128(high_digits, letter(high))),
          bits(equal(low, '_'), equal(high, '_'))};
}

#else

ByteClasses classify(const unsigned char* bytes) {
  ByteClasses classes{};
  for (unsigned i = 0; i < window; ++i) {
    const unsigned value = integer_syntax::digit_values[bytes[i]];
    classes.line_feeds |= std::uint32_t{bytes[i] == '\n'} << i;
    classes.decimal_digits |= std::uint32_t{value < 10} << i;
    classes.hexadecimal_digits |= std::uint32_t{value < 16} << i;
    classes.underscores |= std::uint32_t{value == integer_syntax::underscore} << i;
  }
  return classes;
}

#endif

// All that differs between the shapes.
struct Shape {
  EightDigitJoin join;       // of a word's eight bytes
  std::uint64_t word_base;   // of one word's value in the next
  std::uint64_t kept_bytes;  // of each word: where a line of the shape may have digits
  unsigned largest_body;     // bytes after the sign and the prefix
  std::array<std::uint64_t, 2> largest_magnitude;  // without and with "-"
};

constexpr Shape shape_of(EightDigitJoin join, std::uint64_t word_base, std::uint64_t kept_bytes,
                         unsigned largest_body, unsigned base) {
  return {join,
          word_base,
          kept_bytes,
          largest_body,
          {largest_magnitude(base, false), largest_magnitude(base, true)}};
}

// Indexed by 2 * prefixed + grouped. Each join stays exact (see EightDigitJoin) for the digits
// the shape lets through: a plain word is at most 99,999,999; a grouped word is two groups
// "_ddd", its pairs "_d" and "dd" weighted 10^5, 10^3, 100 and 1, at most 999,999; a
// hexadecimal one has pairs up to 255 weighted 16^6, 16^4, 16^2 and 1, at most 2^32 - 1. The
// bodies' lengths keep every magnitude below 2^64: 19 digits, 19 grouped (25 bytes: 1 + 6 * 4)
// and 16 hexadecimal digits. A grouped word's bytes 0 and 4 are where its underscores stand.
constexpr std::array<Shape, 3> shapes{
    shape_of(integer_syntax::eight_decimal_digits, 100000000, ~std::uint64_t{0}, 19, 10),
    shape_of({10, 100 + (100000ULL << 32), 1 + (1000ULL << 32)}, 1000000, 0xFFFFFF00FFFFFF00, 25,
             10),
    shape_of({16, 256 + (1ULL << 24 << 32), 1 + (1ULL << 16 << 32)}, std::uint64_t{1} << 32,
             ~std::uint64_t{0}, 16, 16),
};

// 32 zero bytes, then 32 bytes of ones. The eight bytes from body_size + 8 * k on keep the
// bytes of the window's word k that lie among its last body_size bytes, for body_size <= 32.
constexpr std::array<unsigned char, 2 * window> body_tail = [] {
  std::array<unsigned char, 2 * window> bytes{};
  for (unsigned i = window; i < bytes.size(); ++i) bytes[i] = 0xFF;
  return bytes;
}();

// The value of the last body_size bytes of the window that ends at `end`, digits of the shape
// with underscores in the shape's places.
std::uint64_t magnitude_of_body(const unsigned char* end, unsigned body_size, const Shape& shape) {
  constexpr std::uint64_t low_nibbles = 0x0F0F0F0F0F0F0F0F;
  constexpr std::uint64_t bit_6 = 0x0101010101010101;
  std::uint64_t magnitude = 0;
  for (unsigned k = 0; k < window / 8; ++k) {
    const std::uint64_t bytes = load_eight(end - window + 8 * k);
    const std::uint64_t kept = load_eight(body_tail.data() + body_size + 8 * k) & shape.kept_bytes;
    // A digit's value is its low nibble, plus 9 for a letter, the only digits with bit 6 set.
    const std::uint64_t values = ((bytes & low_nibbles) + 9 * ((bytes >> 6) & bit_6)) & kept;
    magnitude = magnitude * shape.word_base + integer_syntax::join_eight(values, shape.join);
  }
  return magnitude;
}

}  // namespace

FastLine take_common_line(const char* first, const char* last) {
  const auto* const line = reinterpret_cast<const unsigned char*>(first);
  const ByteClasses classes = classify(line);
  // 32 when the window holds no line feed: the line is then too long for any shape.
  const auto length =
      static_cast<unsigned>(std::countr_zero(classes.line_feeds | (std::uint64_t{1} << window)));
  const bool negative = line[0] == '-';
  const bool prefixed =
      (line[negative] == '0') & (integer_syntax::prefix_bases[line[negative + 1]] == 16);
  const unsigned body_start = negative + 2 * prefixed;
  const unsigned body_size = length - body_start;  // a sign and a prefix are not line feeds
  const std::uint64_t body = ((std::uint64_t{1} << length) - 1) >> body_start << body_start;
  const std::uint64_t underscores = classes.underscores & body;
  const bool grouped = !prefixed & (underscores != 0);
  const Shape& shape = shapes[2 * prefixed + grouped];

  // Hexadecimal digits count only after a prefix.
  const std::uint64_t digits =
      classes.decimal_digits | (classes.hexadecimal_digits & (0 - std::uint64_t{prefixed}));
  // Every fourth byte back from the line feed, in the body of a grouped line.
  const std::uint64_t group_marks =
      (0x1111111111111111 << (length % 4)) & body & (0 - std::uint64_t{grouped});
  const bool well_formed = ((body & ~digits) == group_marks) & ((group_marks & ~underscores) == 0) &
                           ((group_marks >> body_start & 1) == 0) &  // a digit comes first
                           (body_size - 1 < shape.largest_body);     // and 1 or more follow
  const std::uint64_t magnitude = magnitude_of_body(line + length, body_size, shape);
  const bool taken =
      well_formed & (first + length < last) & (magnitude <= shape.largest_magnitude[negative]);
  if (!taken) return {0, nullptr};
  return {integer_syntax::value_in_range(negative, magnitude), first + length + 1};
}

}  // namespace stream
