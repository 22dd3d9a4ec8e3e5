#pragma once

// A plain model of the integer syntax and range rules that works on the whole line, its
// magnitude in an unsigned 64-bit integer kept below 2^64 by a check by division before each
// digit (so it needs no wider type, which 32-bit processors lack), written apart from the parser
// so that the tests and fuzz targets can judge it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace integer_model {

inline unsigned digit_value(char byte) {
  if (byte >= '0' && byte <= '9') return static_cast<unsigned>(byte - '0');
  if (byte >= 'a' && byte <= 'f') return static_cast<unsigned>(byte - 'a' + 10);
  if (byte >= 'A' && byte <= 'F') return static_cast<unsigned>(byte - 'A' + 10);
  return 99;
}

inline unsigned prefix_base(char byte) {
  switch (byte) {
    case 'x':
    case 'X':
      return 16;
    case 'o':
    case 'O':
      return 8;
    case 'b':
    case 'B':
      return 2;
  }
  return 0;
}

// The value of `line` (without its line feed), or nothing if it is not an integer line.
inline std::optional<std::int64_t> value_of(std::string_view line) {
  constexpr std::uint64_t largest_magnitude = std::numeric_limits<std::uint64_t>::max();
  constexpr std::int64_t two_to_the_62 = std::int64_t{1} << 62;
  constexpr std::uint64_t two_to_the_63 = std::uint64_t{1} << 63;

  const bool negative = !line.empty() && line[0] == '-';
  if (negative) line.remove_prefix(1);
  unsigned base = 10;
  if (line.size() >= 2 && line[0] == '0' && prefix_base(line[1]) != 0) {
    base = prefix_base(line[1]);
    line.remove_prefix(2);
  }
  if (line.empty() || digit_value(line[0]) >= base) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char byte : line) {
    if (byte == '_') continue;
    const unsigned digit = digit_value(byte);
    if (digit >= base) return std::nullopt;
    // magnitude * base + digit < 2^64 exactly when magnitude is at most this quotient.
    if (magnitude > (largest_magnitude - digit) / base) return std::nullopt;
    magnitude = magnitude * base + digit;
  }
  if (base == 10) {
    // From -2^62 to 2^62 - 1.
    const auto bound = static_cast<std::uint64_t>(two_to_the_62);
    if (negative ? magnitude > bound : magnitude >= bound) return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
  }
  if (magnitude >= two_to_the_63) return std::nullopt;
  // Read as a 63-bit two's-complement pattern: a value outside [-2^62, 2^62) moves by 2^63,
  // in two steps of 2^62, as 2^63 itself is no int64_t.
  std::int64_t value = static_cast<std::int64_t>(magnitude);
  if (negative) value = -value;
  if (value >= two_to_the_62) value = value - two_to_the_62 - two_to_the_62;
  if (value < -two_to_the_62) value = value + two_to_the_62 + two_to_the_62;
  return value;
}

// The lines the fast path promises to take, with the value above, whenever that value exists
// and the line feed is buffered, and the only ones it may take: an optional "-", then 1 to 19
// decimal digits; or "0x" or "0X" and 1 to 16 hexadecimal digits; or 1 to 3 decimal digits and
// groups of an underscore and three digits, 19 digits at most. The lengths keep every magnitude
// below 2^64: 10^19 - 1 and 16^16 - 1 are the largest. Two lines of these shapes are left to
// the definition all the same: a "-" before a zero magnitude, and the prefixed magnitude
// 2^63 - 1 without a "-".
inline bool has_common_shape(std::string_view line) {
  const bool negative = !line.empty() && line[0] == '-';
  if (negative) line.remove_prefix(1);
  if (line.size() >= 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
    line.remove_prefix(2);
    if (line.empty() || line.size() > 16) return false;
    std::uint64_t magnitude = 0;
    for (const char byte : line) {
      if (digit_value(byte) >= 16) return false;
      magnitude = magnitude * 16 + digit_value(byte);
    }
    return negative ? magnitude != 0 : magnitude != (std::uint64_t{1} << 63) - 1;
  }
  // Decimal: underscores, if any, stand every fourth byte back from the end, never first.
  std::size_t digits = 0;
  bool zero = true;
  const bool grouped = line.find('_') != std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool group_mark = grouped && (line.size() - i) % 4 == 0;
    if (group_mark ? line[i] != '_' || i == 0 : digit_value(line[i]) >= 10) return false;
    digits += !group_mark;
    zero = zero && (group_mark || line[i] == '0');
  }
  return digits >= 1 && digits <= 19 && !(negative && zero);
}

}  // namespace integer_model
