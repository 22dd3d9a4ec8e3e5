#include "decimal_text.h"

#include <bit>
#include <cstring>

#include "powers_of_ten.h"

namespace stream {

namespace {

// 1 to 19 digits for a 64-bit magnitude up to 2^63. A number of bit width w has w * log10(2)
// digits or one more, rounded down; 1233 / 4096 = 0.301025 is just below log10(2) = 0.301030,
// close enough that the estimate stays the count or one less for every width up to 64, and one
// comparison with a power of ten tells which (the integer log10 of Sean Anderson's "Bit
// Twiddling Hacks"). The estimate is at most 64 * 1233 >> 12 = 19, the last power in the table.
// Example: 999 has width 10, 10 * 1233 >> 12 = 3, and 999 < 10^3: 3 digits.
unsigned digit_count(std::uint64_t magnitude) {
  const std::uint64_t at_least_one = magnitude | 1;
  const auto estimate = static_cast<unsigned>(std::bit_width(at_least_one) * 1233 >> 12);
  return estimate + (at_least_one >= powers_of_ten[estimate]);
}

// Division by 100 and by 10 as a multiplication and a shift, by the rounded-up reciprocal:
// (x * ceil(2^k / d)) >> k is x / d while the error x * (ceil(2^k / d) - 2^k / d) / 2^k stays
// below 1 / d, so for the sizes used here:
//   x / 100 = (x * 10486) >> 20, as 10486 = ceil(2^20 / 100), for x < 43699, so every x < 10^4;
//   x / 10 = (x * 103) >> 10, as 103 = ceil(2^10 / 10), for x < 179, so every pair below 100.
// Example: 9999 * 10486 >> 20 = 99 and 99 * 103 >> 10 = 9. The products stay inside their
// lanes: 9999 * 10486 < 2^32 and 99 * 103 < 2^16.

// The eight digits of a number below 10^8, leading zeros and all, as eight bytes of a word,
// the first digit lowest: the halves, quarters and single digits are split off in all lanes
// at once by multiplying with reciprocals (Paul Khuong's SWAR conversion).
std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t high_pairs = ((halves * 10486) >> 20) & 0x0000007F0000007F;  // x / 100
  const std::uint64_t pairs = high_pairs | ((halves - high_pairs * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;  // x / 10
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  return digits + 0x3030303030303030;  // "0" is 0x30
}

// Puts the word's bytes from `out` on, the lowest first, whatever the machine's byte order. A
// byte loop would do on any machine, but GCC 12 stores it a byte at a time, so little-endian
// machines copy the word whole; the cross-built tests run the loop on a big-endian one.
template <typename Word>
void put_bytes(char* out, Word bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, sizeof bytes);
  } else {
    for (std::size_t i = 0; i < sizeof bytes; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

}  // namespace

// The same steps for every value, with no branch on its sign or its length: the answers mix
// short and long numbers at random, where such a branch would often be mispredicted. All 24
// digits of three eight-digit chunks are made, leading zeros and all, and shifted down in
// registers past the leading zeros: text made in memory and copied from a varying offset would
// wait for its stores to land before the copy could load it.
DecimalText::DecimalText(std::int64_t value) {
  const bool negative = value < 0;
  // Unsigned negation keeps the most negative value exact.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
  const unsigned count = digit_count(magnitude);
  // The high chunk is below 2^63 / 10^16 < 923; the others are below 10^8.
  constexpr std::uint64_t ten_to_the_8 = 100000000;
  constexpr std::uint64_t ten_to_the_16 = ten_to_the_8 * ten_to_the_8;
  const std::uint64_t low_sixteen = magnitude % ten_to_the_16;
  const std::uint64_t high = eight_digits(static_cast<std::uint32_t>(magnitude / ten_to_the_16));
  const std::uint64_t middle = eight_digits(static_cast<std::uint32_t>(low_sixteen / ten_to_the_8));
  const std::uint64_t low = eight_digits(static_cast<std::uint32_t>(low_sixteen % ten_to_the_8));
  // The 24 bytes high, middle, low, the first lowest, as one 192-bit number shifted right by
  // the leading zeros less one for a sign: 24 - 19 - 1 = 4 to 24 - 1 = 23 bytes, so 32 to 184
  // bits. Zero bytes come in behind the text, and the 4 or more of them fill the room past it.
  const unsigned shift = 8 * (24 - count - negative);
  // First whole words, by masks of all ones where the shift passes one word or two...
  const std::uint64_t past_one = 0 - std::uint64_t{shift >= 64};
  const std::uint64_t past_two = 0 - std::uint64_t{shift >= 128};
  const std::uint64_t word_0 =
      (high & ~past_one) | (middle & past_one & ~past_two) | (low & past_two);
  const std::uint64_t word_1 = (middle & ~past_one) | (low & past_one & ~past_two);
  const std::uint64_t word_2 = low & ~past_one;
  // ...then the 0 to 63 bits left; (x << 1) << (63 - bits) is x << (64 - bits) without a
  // shift by 64 when bits is 0.
  const unsigned bits = shift % 64;
  const std::uint64_t text_0 = (word_0 >> bits) | ((word_1 << 1) << (63 - bits));
  const std::uint64_t text_1 = (word_1 >> bits) | ((word_2 << 1) << (63 - bits));
  const auto text_2 = static_cast<std::uint32_t>(word_2 >> bits);
  // A negative number's text starts with the leading zero kept for it: '0' ^ 0x1D is '-'.
  put_bytes(text_, text_0 ^ (std::uint64_t{negative} * ('0' ^ '-')));
  put_bytes(text_ + 8, text_1);
  put_bytes(text_ + 16, text_2);
  size_ = negative + count;
}

}  // namespace stream
