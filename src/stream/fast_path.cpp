#include "fast_path.h"

#include <optional>

#include "integer_syntax.h"
#include "powers_of_ten.h"

namespace stream {

using integer_syntax::leading_digit_count;
using integer_syntax::load_eight;
using integer_syntax::value_of;
using integer_syntax::value_of_leading_digits;
using integer_syntax::value_of_up_to_four_digits;

namespace {

constexpr FastLine not_taken{0, nullptr};

// Up to seven digits are below 10^7, always in range: no range check is needed for them.
static_assert(10000000 <= IntegerParser::max_value);

}  // namespace

// Most lines are a few digits: one word holds them and the line feed after them. Longer ones
// take one or two words more; nineteen digits stay below 10^19 < 2^64, so no step overflows,
// and the range is then the definition's own rule.
FastLine take_common_line(const char* first, const char* last) {
  const auto* const end = reinterpret_cast<const unsigned char*>(last);
  const bool negative = *first == '-';
  const auto* const digits = reinterpret_cast<const unsigned char*>(first) + negative;
  std::uint64_t word = load_eight(digits);
  unsigned count = leading_digit_count(word);
  if (count - 1 < 7 && digits + count < end && digits[count] == '\n') [[likely]] {
    const auto magnitude =
        static_cast<std::int64_t>(count <= 4 ? value_of_up_to_four_digits(word, count)
                                             : value_of_leading_digits(word, count));
    // Negated without a branch: for a negative line, every bit flipped and one added.
    const std::int64_t sign = negative;
    return {(magnitude ^ -sign) + sign, reinterpret_cast<const char*>(digits + count + 1)};
  }
  if (count != 8) return not_taken;
  std::uint64_t magnitude = value_of_leading_digits(word, 8);
  const unsigned char* next = digits + 8;
  for (int more = 0; more < 2 && next < end; ++more) {
    word = load_eight(next);
    count = leading_digit_count(word);
    if (count == 0) break;
    magnitude = magnitude * powers_of_ten[count] + value_of_leading_digits(word, count);
    next += count;
    if (count != 8) break;
  }
  if (next - digits > 19 || next >= end || *next != '\n') return not_taken;
  const std::optional<std::int64_t> value = value_of(negative, 10, magnitude);
  if (!value) return not_taken;
  return {*value, reinterpret_cast<const char*>(next + 1)};
}

}  // namespace stream
