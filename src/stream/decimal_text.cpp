#include "decimal_text.h"

#include <algorithm>
#include <array>
#include <bit>

#include "powers_of_ten.h"

namespace stream {

namespace {

// "00" to "99", so that each table lookup puts two digits.
constexpr std::array<char, 200> make_digit_pairs() {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}

constexpr std::array<char, 200> digit_pairs = make_digit_pairs();

// 1 to 19 digits, as a magnitude is at most 2^63. 1233 / 4096 is just above log10(2), so the
// bit width gives the count or one less, and one comparison tells which (the integer log10 of
// Sean Anderson's "Bit Twiddling Hacks").
std::size_t digit_count(std::uint64_t magnitude) {
  const std::uint64_t at_least_one = magnitude | 1;
  const auto estimate = static_cast<std::size_t>(std::bit_width(at_least_one) * 1233 >> 12);
  return estimate + (at_least_one >= powers_of_ten[estimate]);
}

// Two digits, or four or eight with leading zeros, ending just before `end`.
void put_two_digits(char* end, std::uint32_t value) {
  std::copy_n(&digit_pairs[2 * value], 2, end - 2);
}

void put_four_digits(char* end, std::uint32_t value) {
  put_two_digits(end, value % 100);
  put_two_digits(end - 2, value / 100);
}

void put_eight_digits(char* end, std::uint32_t value) {
  put_four_digits(end, value % 10000);
  put_four_digits(end - 4, value / 10000);
}

}  // namespace

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  size_ = (value < 0) + digit_count(magnitude);
  char* end = text_ + size_;  // filled from the last digit back
  // Eight digits at a time while more follow, then two at a time in 32 bits, each pair from the
  // table (as fmt's format_int does).
  while (magnitude >= 100000000) {
    put_eight_digits(end, static_cast<std::uint32_t>(magnitude % 100000000));
    magnitude /= 100000000;
    end -= 8;
  }
  auto rest = static_cast<std::uint32_t>(magnitude);
  while (rest >= 100) {
    put_two_digits(end, rest % 100);
    rest /= 100;
    end -= 2;
  }
  if (rest >= 10) {
    put_two_digits(end, rest);
  } else {
    end[-1] = static_cast<char>('0' + rest);
  }
  if (value < 0) text_[0] = '-';
}

}  // namespace stream
