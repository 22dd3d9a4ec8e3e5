#include "decimal_text.h"

#include <bit>
#include <cstring>

#include "powers_of_ten.h"

namespace stream {

namespace {

// 1 to 8 digits for a magnitude below 10^8. 1233 / 4096 is just above log10(2), so the bit
// width gives the count or one less, and one comparison tells which (the integer log10 of Sean
// Anderson's "Bit Twiddling Hacks").
unsigned digit_count(std::uint32_t magnitude) {
  const std::uint32_t at_least_one = magnitude | 1;
  const auto estimate = static_cast<unsigned>(std::bit_width(at_least_one) * 1233 >> 12);
  return estimate + (at_least_one >= powers_of_ten[estimate]);
}

// The eight digits of a number below 10^8, leading zeros and all, as eight bytes of a word,
// the first digit lowest: the halves, quarters and single digits are split off in all lanes
// at once by multiplying with reciprocals (Paul Khuong's SWAR conversion).
std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t high_pairs = ((halves * 10486) >> 20) & 0x0000007F0000007F;  // x / 100
  const std::uint64_t pairs = high_pairs | ((halves - high_pairs * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;  // x / 10
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  return digits + 0x3030303030303030;
}

// The same for the four digits of a number below 10^4, in a 32-bit word.
std::uint32_t four_digits(std::uint32_t value) {
  const std::uint32_t high_pair = (value * 5243) >> 19;  // value / 100
  const std::uint32_t pairs = high_pair | ((value - high_pair * 100) << 16);
  const std::uint32_t tens = ((pairs * 103) >> 10) & 0x000F000F;  // x / 10
  return (tens | ((pairs - tens * 10) << 8)) + 0x30303030;
}

// Puts the word's bytes from `out` on, the lowest first, whatever the machine's byte order.
template <typename Word>
void put_bytes(char* out, Word bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bytes, sizeof bytes);
  } else {
    for (std::size_t i = 0; i < sizeof bytes; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
  }
}

// Puts the digits of a number below 10^8 without leading zeros; returns the end of them. Most
// numbers have at most four digits, which take one 32-bit word. Inlined at each of its three
// uses, where a call costs more than the work.
[[gnu::always_inline]] inline char* put_leading_digits(char* out, std::uint32_t value) {
  const unsigned count = digit_count(value);
  if (count <= 4) {
    put_bytes(out, four_digits(value) >> (8 * (4 - count)));
  } else {
    put_bytes(out, eight_digits(value) >> (8 * (8 - count)));
  }
  return out + count;
}

}  // namespace

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  char* out = text_;
  if (value < 0) *out++ = '-';
  // Up to 19 digits: at most 3, then 8 and 8. Every eight bytes put fit the room, which the
  // bytes past the text leave zeros or digits the size does not count.
  constexpr std::uint64_t ten_to_the_8 = 100000000;
  if (magnitude < ten_to_the_8) {
    out = put_leading_digits(out, static_cast<std::uint32_t>(magnitude));
  } else if (magnitude < ten_to_the_8 * ten_to_the_8) {
    out = put_leading_digits(out, static_cast<std::uint32_t>(magnitude / ten_to_the_8));
    put_bytes(out, eight_digits(static_cast<std::uint32_t>(magnitude % ten_to_the_8)));
    out += 8;
  } else {
    const std::uint64_t low_sixteen = magnitude % (ten_to_the_8 * ten_to_the_8);
    out = put_leading_digits(out,
                             static_cast<std::uint32_t>(magnitude / (ten_to_the_8 * ten_to_the_8)));
    put_bytes(out, eight_digits(static_cast<std::uint32_t>(low_sixteen / ten_to_the_8)));
    put_bytes(out + 8, eight_digits(static_cast<std::uint32_t>(low_sixteen % ten_to_the_8)));
    out += 16;
  }
  size_ = static_cast<std::size_t>(out - text_);
}

}  // namespace stream
