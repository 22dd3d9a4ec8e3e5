#include "decimal_text.h"

#include <array>
#include <bit>

#include "little_endian.h"
#include "powers_of_ten.h"
#include "vector_steps.h"

#if defined(STREAM_VECTOR_STEPS_NEON)
#include <arm_neon.h>
#endif

namespace stream {

namespace {

// 1 to 8 digits for a magnitude below 10^8. A number of bit width w has w * log10(2) digits or
// one more, rounded down; 1233 / 4096 = 0.301025 is just below log10(2) = 0.301030, close
// enough that the estimate stays the count or one less for every width up to 64, and one
// comparison with a power of ten tells which (the integer log10 of Sean Anderson's "Bit
// Twiddling Hacks"). Example: 999 has width 10, 10 * 1233 >> 12 = 3, and 999 < 10^3: 3 digits.
unsigned digit_count(std::uint32_t magnitude) {
  const std::uint32_t at_least_one = magnitude | 1;
  const auto estimate = static_cast<unsigned>(std::bit_width(at_least_one) * 1233 >> 12);
  return estimate + (at_least_one >= powers_of_ten[estimate]);
}

// Division by 100 and by 10 as a multiplication and a shift, by the rounded-up reciprocal:
// (x * ceil(2^k / d)) >> k is x / d while the error x * (ceil(2^k / d) - 2^k / d) / 2^k stays
// below 1 / d, that is for x < 2^k / (d * (ceil(2^k / d) - 2^k / d)):
//   x / 100 = (x * 5243) >> 19, as 5243 = ceil(2^19 / 100) = 2^19 / 100 + 0.12, for
//     x < 2^19 / 12 = 43690.7, so every x < 10^4;
//   x / 10 = (x * 103) >> 10, as 103 = ceil(2^10 / 10) = 2^10 / 10 + 0.6, for x < 2^10 / 6 =
//     170.7, so every pair below 100.
// Example: 9999 * 5243 >> 19 = 99 and 99 * 103 >> 10 = 9. The products stay inside their
// lanes: 9999 * 5243 < 2^32 and 99 * 103 < 2^16.
constexpr std::uint32_t reciprocal_of_100 = 5243;
constexpr unsigned reciprocal_of_100_shift = 19;
constexpr std::uint32_t reciprocal_of_10 = 103;
constexpr unsigned reciprocal_of_10_shift = 10;

// The eight digits of a number below 10^8, leading zeros and all, as eight bytes of a word,
// the first digit lowest: the halves, quarters and single digits are split off in all lanes
// at once by multiplying with reciprocals (Paul Khuong's SWAR conversion).
std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t high_pairs =
      ((halves * reciprocal_of_100) >> reciprocal_of_100_shift) & 0x0000007F0000007F;
  const std::uint64_t pairs = high_pairs | ((halves - high_pairs * 100) << 16);
  const std::uint64_t tens =
      ((pairs * reciprocal_of_10) >> reciprocal_of_10_shift) & 0x000F000F000F000F;
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  return digits + 0x3030303030303030;  // "0" is 0x30
}

// The same for the four digits of a number below 10^4, in a 32-bit word.
std::uint32_t four_digits(std::uint32_t value) {
  const std::uint32_t high_pair = (value * reciprocal_of_100) >> reciprocal_of_100_shift;
  const std::uint32_t pairs = high_pair | ((value - high_pair * 100) << 16);
  const std::uint32_t tens = ((pairs * reciprocal_of_10) >> reciprocal_of_10_shift) & 0x000F000F;
  return (tens | ((pairs - tens * 10) << 8)) + 0x30303030;
}

constexpr std::uint64_t ten_to_the_8 = 100000000;
constexpr std::uint64_t ten_to_the_16 = ten_to_the_8 * ten_to_the_8;

// The high 64 bits of left * right, from the four products of their 32-bit halves, each one
// instruction on a 32-bit processor. The middle sum stays below 2^64: two terms below 2^32
// and one at most (2^32 - 1)^2.
constexpr std::uint64_t multiply_high(std::uint64_t left, std::uint64_t right) {
  const std::uint64_t left_low = left & 0xFFFFFFFF;
  const std::uint64_t left_high = left >> 32;
  const std::uint64_t right_low = right & 0xFFFFFFFF;
  const std::uint64_t right_high = right >> 32;
  const std::uint64_t high_low = left_high * right_low;
  const std::uint64_t middle =
      (left_low * right_low >> 32) + (high_low & 0xFFFFFFFF) + left_low * right_high;
  return left_high * right_high + (high_low >> 32) + (middle >> 32);
}

// A quotient by 10^8 or 10^16 of any 64-bit magnitude. Where words are 64 bits the compiler
// divides by a constant with one multiply-high; a 32-bit processor would call libgcc's 64-bit
// division instead (some 150 instructions a call on armhf), so the multiply-high is spelled out
// there. The reciprocal m = ceil(2^(64 + s) / d) exceeds 2^(64 + s) / d by e / d, where
// e = m * d - 2^(64 + s) <= 2^s, so x * m / 2^(64 + s) exceeds x / d by x * e / (d * 2^(64 + s))
// < 1 / d for x < 2^64, too little to reach the next whole number (Granlund and Montgomery):
//   10^8:  m = 0xABCC77118461CEFD, s = 26, e = 2^19.7;
//   10^16: m = 0x39A5652FB1137857, s = 51, e = 2^50.6.
template <std::uint64_t divisor>
std::uint64_t quotient(std::uint64_t magnitude) {
  static_assert(divisor == ten_to_the_8 || divisor == ten_to_the_16);
  constexpr bool by_ten_to_the_8 = divisor == ten_to_the_8;
  constexpr std::uint64_t reciprocal = by_ten_to_the_8 ? 0xABCC77118461CEFD : 0x39A5652FB1137857;
  constexpr unsigned shift = by_ten_to_the_8 ? 26 : 51;
  if (sizeof(std::size_t) >= sizeof(std::uint64_t)) return magnitude / divisor;
  return multiply_high(magnitude, reciprocal) >> shift;
}

// Puts the digits of a number below 10^8 without leading zeros; returns the end of them. Most
// numbers have at most four digits, which take one 32-bit word. Inlined at each of its uses,
// where a call costs more than the work.
[[gnu::always_inline]] inline char* put_leading_digits(char* out, std::uint32_t value) {
  const unsigned count = digit_count(value);
  if (count <= 4) {
    store_little_endian(out, four_digits(value) >> (8 * (4 - count)));
  } else {
    store_little_endian(out, eight_digits(value) >> (8 * (8 - count)));
  }
  return out + count;
}

// Puts the eight digits of a number below 10^8, leading zeros and all.
char* put_eight_digits(char* out, std::uint64_t value) {
  store_little_endian(out, eight_digits(static_cast<std::uint32_t>(value)));
  return out + 8;
}

#if defined(STREAM_VECTOR_STEPS_NEON)

// The sixteen digits of a number below 10^16, leading zeros and all, from `out` on: the steps
// of eight_digits in NEON's lanes, for both eights at once (as Wojciech Muła's SSE2 conversion
// does). x / 10^4 = (x * 3518437209) >> 45, as 3518437209 = ceil(2^45 / 10^4) = 2^45 / 10^4
// + 0.12, for x < 2^45 / (10^4 * 0.12) = 2.9 * 10^10, so every eight below 10^8. Each split
// leaves a lane's high part in the lower half of its lane and its low part in the upper half,
// so the first digit ends lowest.
void put_sixteen_digits(char* out, std::uint64_t value) {
  const uint32x2_t eights = vcreate_u32((value / ten_to_the_8) | (value % ten_to_the_8 << 32));
  const uint64x2_t high_fours = vshrq_n_u64(vmull_n_u32(eights, 3518437209U), 45);
  const uint32x2_t low_fours = vmls_n_u32(eights, vmovn_u64(high_fours), 10000);
  const uint32x4_t fours = vreinterpretq_u32_u64(vsliq_n_u64(high_fours, vmovl_u32(low_fours), 32));
  const uint32x4_t high_pairs =
      vshrq_n_u32(vmulq_n_u32(fours, reciprocal_of_100), reciprocal_of_100_shift);
  const uint32x4_t low_pairs = vmlsq_n_u32(fours, high_pairs, 100);
  const uint16x8_t pairs = vreinterpretq_u16_u32(vsliq_n_u32(high_pairs, low_pairs, 16));
  const uint16x8_t tens = vshrq_n_u16(
      vmulq_n_u16(pairs, static_cast<std::uint16_t>(reciprocal_of_10)), reciprocal_of_10_shift);
  const uint16x8_t ones = vmlsq_n_u16(pairs, tens, 10);
  const uint8x16_t digits = vreinterpretq_u8_u16(vsliq_n_u16(tens, ones, 8));
  vst1q_u8(reinterpret_cast<std::uint8_t*>(out), vaddq_u8(digits, vdupq_n_u8('0')));
}

#else

// The sixteen digits of a number below 10^16, leading zeros and all, from `out` on.
void put_sixteen_digits(char* out, std::uint64_t value) {
  const std::uint64_t eight = quotient<ten_to_the_8>(value);
  put_eight_digits(put_eight_digits(out, eight), value - eight * ten_to_the_8);
}

#endif

// The text of every number below 1000, as a word: its 1 to 3 digits from the lowest byte on,
// and their count in the highest. A 17- to 19-digit magnitude, below 2^63 < 10^19, has 1 to 3
// digits before its last sixteen, which this puts with one load where a conversion would take
// two dozen instructions.
constexpr std::array<std::uint32_t, 1000> short_texts = [] {
  std::array<std::uint32_t, 1000> texts{};
  for (std::uint32_t value = 0; value < texts.size(); ++value) {
    const std::uint32_t count = 1 + (value >= 10) + (value >= 100);
    std::uint32_t digits = 0;
    for (std::uint32_t rest = value, place = count; place-- > 0; rest /= 10) {
      digits |= ('0' + rest % 10) << (8 * place);
    }
    texts[value] = digits | count << 24;
  }
  return texts;
}();

}  // namespace

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact.
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t magnitude = value < 0 ? 0 - bits : bits;
  char* const text = tail_.text();
  // The sign in the first place, where a digit covers it unless the number is negative: no
  // branch on the sign, which varied answers take either way.
  text[0] = '-';
  char* out = text + (bits >> 63);
  // Up to 19 digits, as 2^63 < 10^19: at most 8, or 8 and 8, or 3 and 16. A branch on the
  // length lets the digits start at once; on answers of like lengths it is always guessed
  // right. Every word put stays inside the room; what it puts past the text is not counted by
  // the size, and the line feed covers its first byte.
  if (magnitude < ten_to_the_8) {
    out = put_leading_digits(out, static_cast<std::uint32_t>(magnitude));
  } else if (magnitude < ten_to_the_16) {
    const std::uint64_t leading = quotient<ten_to_the_8>(magnitude);
    out = put_leading_digits(out, static_cast<std::uint32_t>(leading));
    out = put_eight_digits(out, magnitude - leading * ten_to_the_8);
  } else {
    // The count, in the highest byte, lands where the sixteen digits go.
    const std::uint64_t leading = quotient<ten_to_the_16>(magnitude);
    const std::uint32_t leading_text = short_texts[leading];
    store_little_endian(out, leading_text);
    out += leading_text >> 24;
    put_sixteen_digits(out, magnitude - leading * ten_to_the_16);
    out += 16;
  }
  *out = '\n';
  size_ = static_cast<std::size_t>(out - text);
}

}  // namespace stream
