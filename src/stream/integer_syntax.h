#pragma once

// The rules of an integer line that the resumable parser defines and the fast path follows:
// digit values, base prefixes, the overflow guard, the range of a value, and the join of eight
// digits in a word. Private to those two sources.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "integer_parser.h"
#include "powers_of_ten.h"

namespace stream::integer_syntax {

inline constexpr unsigned char not_a_digit = 255;
inline constexpr unsigned char underscore = 254;  // no digit, but allowed among them

// "0" to "9" and either case of "a" to "f" are digits; "_" is marked as the underscore, and
// every other byte is no digit of any base.
inline constexpr std::array<unsigned char, 256> digit_values = [] {
  std::array<unsigned char, 256> values{};
  values.fill(not_a_digit);
  values['_'] = underscore;
  for (unsigned i = 0; i < 10; ++i) values['0' + i] = static_cast<unsigned char>(i);
  for (unsigned i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<unsigned char>(10 + i);
    values['A' + i] = static_cast<unsigned char>(10 + i);
  }
  return values;
}();

// The base a prefix letter after a leading zero names, or 0 if the byte names none.
inline constexpr std::array<unsigned char, 256> prefix_bases = [] {
  std::array<unsigned char, 256> bases{};
  bases['x'] = bases['X'] = 16;
  bases['o'] = bases['O'] = 8;
  bases['b'] = bases['B'] = 2;
  return bases;
}();

// The largest magnitude a line of the base can have and still be a value: decimal lines reach
// -2^62, prefixed lines are 63-bit patterns.
constexpr std::uint64_t largest_magnitude(unsigned base) {
  return base == 10 ? std::uint64_t{1} << 62 : (std::uint64_t{1} << 63) - 1;
}

// The overflow guard, for 0 to 8 more digits: a magnitude above limits[k] would pass the
// base's largest with k more digits, so the line is malformed whatever follows; one at most
// limits[k] takes them and stays below largest + base^k <= 2^63 + 2^32, well inside 64 bits.
template <unsigned base>
inline constexpr std::array<std::uint64_t, 9> magnitude_limits = [] {
  std::array<std::uint64_t, 9> limits{};
  std::uint64_t power = 1;
  for (std::size_t count = 0; count < limits.size(); ++count, power *= base) {
    limits[count] = largest_magnitude(base) / power;
  }
  return limits;
}();

// The largest magnitude a line of the base and sign can have: a decimal one without "-"
// stops one short of 2^62.
constexpr std::uint64_t largest_magnitude(unsigned base, bool negative) {
  return largest_magnitude(base) - (base == 10 && !negative);
}

// The value of a magnitude within its line's largest: the 63 low bits of the magnitude, negated
// for a "-" line, with bit 62 as the sign. Inside the decimal range that changes nothing, and
// it reads 0x7fffffffffffffff as -1 and -0x7fffffffffffffff as 1. No branch: the fast path
// takes it on every line.
constexpr std::int64_t value_in_range(bool negative, std::uint64_t magnitude) {
  const std::uint64_t sign = negative;
  // Negated as two's complement does it: every bit flipped and one added.
  const std::uint64_t pattern = (magnitude ^ (0 - sign)) + sign;
  // Shifted up and back, bit 62 fills the top bit: right shifts are arithmetic since C++20.
  return static_cast<std::int64_t>(pattern << 1) >> 1;
}

// The value of a line from its sign, base and magnitude, or nothing if it is out of range:
// decimal lines run from -2^62 to 2^62 - 1, prefixed ones may have any magnitude below 2^63
// and are read as 63-bit two's-complement patterns.
inline std::optional<std::int64_t> value_of(bool negative, unsigned base, std::uint64_t magnitude) {
  if (magnitude > largest_magnitude(base, negative)) return std::nullopt;
  return value_in_range(negative, magnitude);
}

// Up to eight decimal digits at a time, the SWAR technique of Lemire's fast_float and simdjson.
// The eight bytes make one word with the first byte lowest, whatever the machine's byte order.
// The byte loop would do on any machine, but GCC 12 at -O2 keeps it a loop, so little-endian
// machines copy the word whole; the cross-built tests run the loop on a big-endian one.
inline std::uint64_t load_eight(const unsigned char* bytes) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, sizeof word);
  } else {
    for (std::size_t i = 0; i < 8; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  }
  return word;
}

// Non-zero in every byte of the word that is not "0" to "9", zero in every digit before the
// first such byte: a digit's high nibble is 3, and adding 6 leaves it at 3. (Adding 6 carries
// only out of a byte that is no digit, and only into a later byte.)
constexpr std::uint64_t not_digit_bytes(std::uint64_t word) {
  constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t digit_high = 0x3030303030303030;  // "0" to "9" are 0x30 to 0x39
  return ((word & high) ^ digit_high) | (((word + 0x0606060606060606) & high) ^ digit_high);
}

// How many of the word's bytes, from the first, are "0" to "9": 0 to 8.
constexpr unsigned leading_digit_count(std::uint64_t word) {
  return static_cast<unsigned>(std::countr_zero(not_digit_bytes(word))) / 8;
}

// How a word of eight digit values, one a byte and the first lowest, joins into one number:
// each byte with the next times `pair_base`, which makes a pair in every even byte, then the
// four pairs at once by two multiplications, which put pair 0 times the first weight plus
// pair 2 times the third, and pair 1 times the second plus pair 3 times the fourth, in the top
// halves of their products (Lemire's SWAR conversion, from fast_float and simdjson). Exact
// while a byte times `pair_base` plus the next stays below 256, weights 2 and 3 are at most
// 256 and the weighted sum stays below 2^32: nothing then carries across a byte, out of the
// low halves or out of the top one.
struct EightDigitJoin {
  std::uint64_t pair_base;
  std::uint64_t first_and_third;    // weight 2, plus weight 0 times 2^32
  std::uint64_t second_and_fourth;  // weight 3, plus weight 1 times 2^32
};

constexpr std::uint64_t join_eight(std::uint64_t values, const EightDigitJoin& join) {
  values = values * join.pair_base + (values >> 8);
  constexpr std::uint64_t pairs_0_and_2 = 0x000000FF000000FF;
  return ((values & pairs_0_and_2) * join.first_and_third +
          ((values >> 16) & pairs_0_and_2) * join.second_and_fourth) >>
         32;
}

// The join of pairs in base `pair_base` and fours in base `four_base`: the pairs weighted
// pair_base^2 * four_base, four_base, pair_base^2 and 1.
constexpr EightDigitJoin eight_digit_join(std::uint64_t pair_base, std::uint64_t four_base) {
  const std::uint64_t pair_weight = pair_base * pair_base;
  return {pair_base, pair_weight + (pair_weight * four_base << 32), 1 + (four_base << 32)};
}

// Eight decimal digits, pairs weighted 10^6, 10^4, 100 and 1: at most 99,999,999.
inline constexpr EightDigitJoin eight_decimal_digits = eight_digit_join(10, 10000);

// The value of the word's first `count` bytes, 1 to 8 digits, the first most significant:
// shifted to the top with zeros below, then joined.
constexpr std::uint64_t value_of_leading_digits(std::uint64_t word, unsigned count) {
  return join_eight((word - 0x3030303030303030) << (8 * (8 - count)), eight_decimal_digits);
}

}  // namespace stream::integer_syntax
