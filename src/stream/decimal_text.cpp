#include "decimal_text.h"

#include <array>
#include <cstring>

namespace stream {

namespace {

// "00" to "99": two digits per division.
constexpr std::array<char, 200> make_digit_pairs() {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}

constexpr std::array<char, 200> digit_pairs = make_digit_pairs();

}  // namespace

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  while (magnitude >= 10) {
    const auto pair = static_cast<std::size_t>(magnitude % 100);
    magnitude /= 100;
    start_ -= 2;
    std::memcpy(digits_ + start_, &digit_pairs[2 * pair], 2);
  }
  if (magnitude != 0 || start_ == sizeof digits_)
    digits_[--start_] = static_cast<char>('0' + magnitude);
  if (value < 0) digits_[--start_] = '-';
}

}  // namespace stream
