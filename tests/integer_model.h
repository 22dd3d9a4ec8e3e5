#pragma once

// A plain model of the integer syntax and range rules that works on the whole line with 128-bit
// arithmetic, written apart from the parser so that the tests and fuzz targets can judge it.
#include <cstddef>
#include <cstdint>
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
  // __int128 is an extension of GCC and Clang, which -Wpedantic would otherwise flag.
  __extension__ typedef __int128 Wide;
  constexpr Wide two_to_the_62 = Wide{1} << 62;
  constexpr Wide two_to_the_63 = Wide{1} << 63;
  constexpr Wide two_to_the_64 = Wide{1} << 64;

  const bool negative = !line.empty() && line[0] == '-';
  if (negative) line.remove_prefix(1);
  unsigned base = 10;
  if (line.size() >= 2 && line[0] == '0' && prefix_base(line[1]) != 0) {
    base = prefix_base(line[1]);
    line.remove_prefix(2);
  }
  if (line.empty() || digit_value(line[0]) >= base) return std::nullopt;
  Wide magnitude = 0;
  for (const char byte : line) {
    if (byte == '_') continue;
    if (digit_value(byte) >= base) return std::nullopt;
    magnitude = magnitude * base + digit_value(byte);
    if (magnitude >= two_to_the_64) return std::nullopt;
  }
  Wide value = negative ? -magnitude : magnitude;
  if (base == 10) {
    if (value < -two_to_the_62 || value >= two_to_the_62) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (magnitude >= two_to_the_63) return std::nullopt;
  if (value >= two_to_the_62) value -= two_to_the_63;
  if (value < -two_to_the_62) value += two_to_the_63;
  return static_cast<std::int64_t>(value);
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
