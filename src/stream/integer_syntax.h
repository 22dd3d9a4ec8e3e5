#pragma once

// The rules of an integer line that both the resumable parser, which defines it, and the fast
// path follow: the largest magnitudes and how a magnitude reads as a value.
#include <cstdint>

namespace stream::integer_syntax {

// The largest magnitude a line of the base can have and still be a value: decimal lines reach
// -2^62, prefixed lines are 63-bit patterns.
constexpr std::uint64_t largest_magnitude(unsigned base) {
  return base == 10 ? std::uint64_t{1} << 62 : (std::uint64_t{1} << 63) - 1;
}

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
  // Negated as two's complement does it, -m being ~(m - 1): the fast path has m - 1 at hand.
  const std::uint64_t pattern = (magnitude - sign) ^ (0 - sign);
  // Shifted up and back, bit 62 fills the top bit: right shifts are arithmetic since C++20.
  return static_cast<std::int64_t>(pattern << 1) >> 1;
}

}  // namespace stream::integer_syntax
