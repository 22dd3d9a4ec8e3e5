#include "decimal_text.h"

#include <algorithm>
#include <array>
#include <bit>

#include "little_endian.h"
#include "powers_of_ten.h"

#include "vector_steps.h"

#if defined(STREAM_VECTOR_STEPS_SSE2)
#include <emmintrin.h>
#elif defined(STREAM_VECTOR_STEPS_NEON)
#include <arm_neon.h>
#endif

namespace stream {

namespace {

// The fewest digits a number has whose highest set bit is bit b: those of 2^b, the least such
// number. The most, 2^(b + 1) - 1, is below 2 * 2^b, so it has at most one digit more, which one
// comparison with the next power of ten tells (as fmt's count_digits does).
// Example: bit 9 is the highest of 512 to 1023, which have 3 digits, or 4 from 10^3 on.
constexpr std::array<std::uint8_t, 64> fewest_digits = [] {
  std::array<std::uint8_t, 64> digits{};
  for (unsigned bit = 0; bit < digits.size(); ++bit) {
    for (std::uint64_t least = std::uint64_t{1} << bit; least != 0; least /= 10) ++digits[bit];
  }
  return digits;
}();

// The count of digits of a number, 1 to 20.
std::size_t digit_count(std::uint64_t number) {
  const std::uint64_t at_least_one = number | 1;
  const auto highest_bit = static_cast<unsigned>(std::bit_width(at_least_one) - 1);
  const std::size_t fewest = fewest_digits[highest_bit];
  return fewest + (at_least_one >= powers_of_ten[fewest]);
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

constexpr std::uint64_t ten_to_the_8 = 100000000;
constexpr std::uint64_t ten_to_the_16 = ten_to_the_8 * ten_to_the_8;

#if defined(STREAM_VECTOR_STEPS_SSE2)

// The sixteen digits of a number below 10^16, leading zeros and all, from `out` on: the steps of
// eight_digits in SSE2's lanes, for both eights at once (as Wojciech Muła's SSE2 conversion
// does). x / 10^4 = (x * 3518437209) >> 45, as 3518437209 = ceil(2^45 / 10^4) = 2^45 / 10^4
// + 0.12, for x < 2^45 / (10^4 * 0.12) = 2.9 * 10^10, so every eight below 10^8.
void put_sixteen_digits(char* out, std::uint64_t value) {
  const __m128i eights = _mm_set_epi64x(static_cast<std::int64_t>(value % ten_to_the_8),
                                        static_cast<std::int64_t>(value / ten_to_the_8));
  const __m128i high_fours =
      _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(static_cast<int>(3518437209U))), 45);
  const __m128i low_fours = _mm_sub_epi32(eights, _mm_mul_epu32(high_fours, _mm_set1_epi32(10000)));
  const __m128i fours = _mm_or_si128(high_fours, _mm_slli_epi64(low_fours, 32));
  const __m128i high_pairs = _mm_srli_epi16(
      _mm_mulhi_epu16(fours, _mm_set1_epi16(reciprocal_of_100)), reciprocal_of_100_shift - 16);
  // Each four, and so its high pair, lies in the low half of a 32-bit lane, the high half zero:
  // 100 is needed there alone. One that is not the same in every lane keeps gcc from making
  // the product a chain of shifts and adds instead of one pmullw.
  const __m128i low_pairs = _mm_sub_epi16(fours, _mm_mullo_epi16(high_pairs, _mm_set1_epi32(100)));
  const __m128i pairs = _mm_or_si128(high_pairs, _mm_slli_epi32(low_pairs, 16));
  // A pair p = 10t + u times 103 is 1024t + f, with f = 6t + 103u at most 981: the tens are
  // its top six bits, and the ones are 10f >> 10, which the fraction's bits moved to the top of
  // the lane give as their high half times 10, exactly, as 60t + 6u < 1024. Example: 99 * 103 =
  // 9 * 1024 + 981, and 9810 >> 10 = 9. No product by 10 is left for gcc to make shifts of.
  const __m128i scaled = _mm_mullo_epi16(pairs, _mm_set1_epi16(reciprocal_of_10));
  const __m128i tens = _mm_srli_epi16(scaled, reciprocal_of_10_shift);
  const __m128i ones =
      _mm_mulhi_epu16(_mm_slli_epi16(scaled, 16 - reciprocal_of_10_shift), _mm_set1_epi16(10));
  const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
}

#elif defined(STREAM_VECTOR_STEPS_NEON)

// The same in NEON's lanes, for both eights at once (as Wojciech Muła's SSE2 conversion does),
// with the reciprocal of 10^4 of the SSE2 version: each split leaves a lane's high part in the
// lower half of its lane and its low part in the upper half, so the first digit ends lowest.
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
  // The tens t low and the ones p - 10t a byte above: (p << 8) + t * (1 - 10 * 2^8), one
  // multiplication, where gcc makes 10t a chain of shifts and adds.
  const std::uint64_t digits = (pairs << 8) + tens * (1 - (std::uint64_t{10} << 8));
  return digits + 0x3030303030303030;  // "0" is 0x30
}

void put_sixteen_digits(char* out, std::uint64_t value) {
  store_little_endian(out, eight_digits(static_cast<std::uint32_t>(value / ten_to_the_8)));
  store_little_endian(out + 8, eight_digits(static_cast<std::uint32_t>(value % ten_to_the_8)));
}

#endif

// The three digits of every number below 1000, leading zeros and all, and a spare byte that
// makes each a word.
constexpr std::array<std::array<char, 4>, 1000> three_digits = [] {
  std::array<std::array<char, 4>, 1000> texts{};
  for (std::size_t value = 0; value < texts.size(); ++value) {
    texts[value] = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                    static_cast<char>('0' + value % 10), '0'};
  }
  return texts;
}();

// For each count of digits from 1 to 19, 10 to the number of digits it lacks of 19.
constexpr std::array<std::uint64_t, 20> scale_to_19_digits = [] {
  std::array<std::uint64_t, 20> scales{};
  for (std::size_t count = 1; count < scales.size(); ++count) {
    scales[count] = powers_of_ten[19 - count];
  }
  return scales;
}();

}  // namespace

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact; the choice is a conditional move.
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t negative = bits >> 63;
  const std::uint64_t magnitude = value < 0 ? 0 - bits : bits;
  // A magnitude has at most 19 digits, as 2^63 < 10^19. Scaled by 10 to the number of digits
  // it lacks, it has 19 with its own first, and stays below 10^19 < 2^64; all 19 are put, and
  // the line feed covers the first of the zeros that follow the text, so that no branch depends
  // on the number's length. Example: 42 has 2 digits; 42 * 10^17 puts "4200000000000000000".
  const std::size_t count = digit_count(magnitude);
  const std::uint64_t scaled = magnitude * scale_to_19_digits[count];
  char* const text = tail_.text();
  text[0] = '-';  // the first digit's place, where the number is not negative
  char* const digits = text + negative;
  // Three digits, then sixteen over the word's spare byte. The word is copied, not memcpy'd:
  // with _FORTIFY_SOURCE, clang checks a memcpy to a place that varies with the sign by a call
  // to the C library's __memcpy_chk.
  const std::array<char, 4>& leading = three_digits[scaled / ten_to_the_16];
  std::copy(leading.begin(), leading.end(), digits);
  put_sixteen_digits(digits + 3, scaled % ten_to_the_16);
  const std::size_t size = negative + count;
  text[size] = '\n';
  size_ = size;
}

}  // namespace stream
