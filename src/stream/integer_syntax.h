#pragma once

// The rules of integer lines that the resumable parser and the whole-line parser share: digit
// values, base prefixes, the word-at-a-time digit steps and the range of the value.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace stream::integer_syntax {

inline constexpr std::int64_t min_value = -(std::int64_t{1} << 62);
inline constexpr std::int64_t max_value = (std::int64_t{1} << 62) - 1;

inline constexpr unsigned char not_a_digit = 255;

inline constexpr std::array<unsigned char, 256> digit_values = [] {
  std::array<unsigned char, 256> values{};
  values.fill(not_a_digit);
  for (unsigned i = 0; i < 10; ++i) values['0' + i] = static_cast<unsigned char>(i);
  for (unsigned i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<unsigned char>(10 + i);
    values['A' + i] = static_cast<unsigned char>(10 + i);
  }
  return values;
}();

// The base a prefix letter after a leading zero names, or 0 if the byte names none. A table,
// where a switch costs a jump through a table of its own.
inline constexpr std::array<unsigned char, 256> prefix_bases = [] {
  std::array<unsigned char, 256> bases{};
  bases['x'] = bases['X'] = 16;
  bases['o'] = bases['O'] = 8;
  bases['b'] = bases['B'] = 2;
  return bases;
}();

constexpr unsigned prefix_base(unsigned char byte) {
  return prefix_bases[byte];
}

// The largest magnitude a line of the base can have and still be a value: decimal lines reach
// -2^62, prefixed lines are 63-bit patterns. Past it a line is malformed whatever follows, so
// accumulating stops there, well short of the 64-bit limit.
constexpr std::uint64_t largest_magnitude(unsigned base) {
  return base == 10 ? std::uint64_t{1} << 62 : (std::uint64_t{1} << 63) - 1;
}

// Up to eight decimal digits at a time, the SWAR technique of Lemire's fast_float and simdjson:
// the bytes are read as one little-endian 64-bit word, the first byte lowest.
inline constexpr bool can_take_eight_digits = std::endian::native == std::endian::little;

inline std::uint64_t load_eight(const unsigned char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t each_byte(std::uint64_t byte) {
  return byte * 0x0101010101010101;
}

// Non-zero in every byte of the word that is not "0" to "9", zero in every digit before the
// first such byte: a digit's high nibble is 3, and adding 6 leaves it at 3. (Adding 6 carries
// only out of a byte that is no digit, and only into a later byte.)
constexpr std::uint64_t not_digit_bytes(std::uint64_t word) {
  const std::uint64_t high = each_byte(0xF0);
  return ((word & high) ^ each_byte(0x30)) | (((word + each_byte(0x06)) & high) ^ each_byte(0x30));
}

// How many of the word's bytes, from the first, are "0" to "9".
inline unsigned leading_digit_count(std::uint64_t word) {
  return static_cast<unsigned>(std::countr_zero(not_digit_bytes(word))) / 8;
}

// The value of the word's first `count` bytes, 1 to 8 digits, the first most significant:
// shifted to the top with zeros below, then joined in pairs, fours and all eight.
inline std::uint64_t value_of_leading_digits(std::uint64_t word, unsigned count) {
  word = (word - each_byte('0')) << (8 * (8 - count));
  word = word * 10 + (word >> 8);
  constexpr std::uint64_t mask = 0x000000FF000000FF;
  constexpr std::uint64_t mul1 = 100 + (1000000ULL << 32);
  constexpr std::uint64_t mul2 = 1 + (10000ULL << 32);
  return (((word & mask) * mul1) + (((word >> 16) & mask) * mul2)) >> 32;
}

// The same for 1 to 4 digits in the word's low half, in 32 bits: the pairs are joined by one
// multiplication that puts the first pair times 100 plus the second in the top half.
inline std::uint32_t value_of_up_to_four_digits(std::uint64_t word, unsigned count) {
  auto digits = static_cast<std::uint32_t>(word);
  digits = (digits - 0x30303030) << (8 * (4 - count));
  digits = digits * 10 + (digits >> 8);
  return ((digits & 0x00FF00FF) * (1 + (100 << 16))) >> 16;
}

// Whether the word is "_ddd_ddd": two groups of three digits, as thousands are written.
constexpr bool is_two_groups_of_three(std::uint64_t word) {
  constexpr std::uint64_t underscores = 0x000000FF000000FF;
  return ((not_digit_bytes(word) & ~underscores) | ((word ^ each_byte('_')) & underscores)) == 0;
}

// The six digits of two groups of three, as one value.
inline std::uint64_t value_of_two_groups(std::uint64_t word) {
  return value_of_leading_digits(((word >> 8) & 0xFFFFFF) | ((word >> 16) & 0xFFFFFF000000), 6);
}

// The value of a line from its sign, base and magnitude, or nothing if it is out of range.
// Decimal lines must be in range; prefixed ones below 2^63 are read as 63-bit patterns.
inline std::optional<std::int64_t> value_of(bool negative, unsigned base, std::uint64_t magnitude) {
  if (magnitude > largest_magnitude(base)) return std::nullopt;
  // Below 2^63 here, so the magnitude fits a signed 64-bit integer.
  const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
  const std::int64_t value = negative ? -signed_magnitude : signed_magnitude;
  constexpr std::int64_t half_span = std::int64_t{1} << 62;
  if (base == 10) {
    if (value > max_value) return std::nullopt;
  } else if (value > max_value) {
    return value - half_span - half_span;
  } else if (value < min_value) {
    return value + half_span + half_span;
  }
  return value;
}

}  // namespace stream::integer_syntax
