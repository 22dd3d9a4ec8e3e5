#include "integer_parser.h"

#include <array>
#include <cstring>

#include "powers_of_ten.h"

namespace stream {

using integer_syntax::can_take_eight_digits;
using integer_syntax::digit_values;
using integer_syntax::is_two_groups_of_three;
using integer_syntax::largest_magnitude;
using integer_syntax::leading_digit_count;
using integer_syntax::load_eight;
using integer_syntax::prefix_base;
using integer_syntax::value_of;
using integer_syntax::value_of_leading_digits;
using integer_syntax::value_of_two_groups;
using integer_syntax::value_of_up_to_four_digits;

namespace {

// At most these, eight more digits cannot take a magnitude past 64 bits: with 1 to 8 digits,
// the largest decimal magnitude divided by ten to that count.
constexpr std::array<std::uint64_t, 9> limits_before_digits = [] {
  std::array<std::uint64_t, 9> limits{};
  for (std::size_t count = 1; count < limits.size(); ++count) {
    limits[count] = largest_magnitude(10) / powers_of_ten[count];
  }
  return limits;
}();

// Decimal digits a word at a time: runs of up to eight, then, after a first group of one to
// three digits, two groups of three a word, as in 1_000_000. Stops where a word no longer fits
// or could take the value past 64 bits.
const unsigned char* take_decimal_words(const unsigned char* next, std::uint64_t& value) {
  const unsigned char* const first = next;
  for (;;) {
    const std::uint64_t word = load_eight(next);
    const unsigned count = leading_digit_count(word);
    if (count == 0 || value > limits_before_digits[count]) return next;
    value = value * powers_of_ten[count] + value_of_leading_digits(word, count);
    next += count;
    if (count != 8) break;
  }
  if (next - first > 3) return next;
  for (;;) {
    const std::uint64_t word = load_eight(next);
    if (!is_two_groups_of_three(word) || value > limits_before_digits[6]) return next;
    value = value * 1000000 + value_of_two_groups(word);
    next += 8;
  }
}

// Takes digits and underscores up to the first other byte, which a sentinel guarantees.
// Stops early, at a digit, when the magnitude would pass the base's largest.
template <unsigned base>
const unsigned char* take_digits_to_sentinel(const unsigned char* next, std::uint64_t& magnitude) {
  constexpr std::uint64_t limit = largest_magnitude(base) / base;
  std::uint64_t value = 0;
  if constexpr (base == 10 && can_take_eight_digits) {
    next = take_decimal_words(next, value);
    // Mostly the words took the whole run; the bytes from a digit or an underscore on are taken
    // one at a time.
    if (*next != '_' && digit_values[*next] >= 10) {
      magnitude = value;
      return next;
    }
  }
  for (;; ++next) {
    const unsigned digit = digit_values[*next];
    if (digit < base) {
      if (value > limit) break;
      value = value * base + digit;
    } else if (*next != '_') {
      break;
    }
  }
  magnitude = value;
  return next;
}

// Any line of the syntax, in one pass to the first byte that is no digit or underscore. Kept
// out of line, so that the common path it backs keeps its registers.
[[gnu::noinline]] WholeLine parse_any_whole_line(const unsigned char* next) {
  const bool negative = *next == '-';
  next += negative;
  unsigned base = 10;
  // A "0" is never the sentinel, so the byte after it can be read.
  const unsigned prefixed = *next == '0' ? prefix_base(next[1]) : 0;
  if (prefixed != 0) {
    base = prefixed;
    next += 2;
  }
  if (digit_values[*next] >= base) return {0, nullptr};
  std::uint64_t magnitude = 0;
  switch (base) {
    case 16:
      next = take_digits_to_sentinel<16>(next, magnitude);
      break;
    case 8:
      next = take_digits_to_sentinel<8>(next, magnitude);
      break;
    case 2:
      next = take_digits_to_sentinel<2>(next, magnitude);
      break;
    default:
      next = take_digits_to_sentinel<10>(next, magnitude);
      break;
  }
  // The sentinel is a NUL, so a line feed here is one of the input's.
  if (*next != '\n') return {0, nullptr};
  const std::optional<std::int64_t> value = value_of(negative, base, magnitude);
  if (!value) return {0, nullptr};
  return {*value, reinterpret_cast<const char*>(next)};
}

// A decimal line of 8 to 19 digits, whose first eight are `first_word`: the rest in one or two
// more words. 19 digits cannot pass 64 bits; anything else is left to parse_any_whole_line.
// Each word is read only after a word of eight digits, so never from past the sentinel.
[[gnu::noinline]] WholeLine parse_long_decimal_line(bool negative, const unsigned char* digits,
                                                    std::uint64_t first_word) {
  std::uint64_t magnitude = value_of_leading_digits(first_word, 8);
  const unsigned char* next = digits + 8;
  std::uint64_t word = load_eight(next);
  unsigned count = leading_digit_count(word);
  if (count == 8) {
    magnitude = magnitude * 100000000 + value_of_leading_digits(word, 8);
    next += 8;
    word = load_eight(next);
    count = leading_digit_count(word);
    if (count > 3) return parse_any_whole_line(digits - negative);
  }
  if (count != 0) {
    magnitude = magnitude * powers_of_ten[count] + value_of_leading_digits(word, count);
    next += count;
  }
  const std::optional<std::int64_t> value = value_of(negative, 10, magnitude);
  if (*next != '\n' || !value) return parse_any_whole_line(digits - negative);
  return {*value, reinterpret_cast<const char*>(next)};
}

}  // namespace

WholeLine parse_whole_line(const char* first) {
  const auto* const line = reinterpret_cast<const unsigned char*>(first);
  if constexpr (can_take_eight_digits) {
    // Most lines are a few decimal digits: one word holds them and the line feed after them.
    const bool negative = *line == '-';
    const unsigned char* const digits = line + negative;
    const std::uint64_t word = load_eight(digits);
    const unsigned count = leading_digit_count(word);
    if (count - 1 < 7 && digits[count] == '\n') {
      const auto magnitude =
          static_cast<std::int64_t>(count <= 4 ? value_of_up_to_four_digits(word, count)
                                               : value_of_leading_digits(word, count));
      // Negated without a branch: for a negative line, every bit flipped and one added.
      const std::int64_t sign = negative;
      return {(magnitude ^ -sign) + sign, reinterpret_cast<const char*>(digits + count)};
    }
    if (count == 8) return parse_long_decimal_line(negative, digits, word);
  }
  return parse_any_whole_line(line);
}

const char* IntegerParser::take(const char* first, const char* last) {
  const auto* next = reinterpret_cast<const unsigned char*>(first);
  const auto* const end = reinterpret_cast<const unsigned char*>(last);
  next = take_lead(next, end);
  if (state_ == State::digits) {
    switch (base_) {
      case 16:
        next = take_digits<16>(next, end);
        break;
      case 8:
        next = take_digits<8>(next, end);
        break;
      case 2:
        next = take_digits<2>(next, end);
        break;
      default:
        next = take_digits<10>(next, end);
        break;
    }
  }
  const auto* const stop = reinterpret_cast<const char*>(next);
  if (state_ != State::malformed) return stop;
  // Nothing after a fault can mend the line: only its end is still to be found.
  const void* const line_feed = std::memchr(stop, '\n', static_cast<std::size_t>(last - stop));
  return line_feed != nullptr ? static_cast<const char*>(line_feed) : last;
}

// Takes the sign, the prefix and the first digit, as far as the piece goes, in one pass that
// picks up where the last piece left off. Returns where it stopped: at the first digit, which
// the digit run takes, or at the end of the piece.
const unsigned char* IntegerParser::take_lead(const unsigned char* next,
                                              const unsigned char* last) {
  switch (state_) {
    case State::start:
      if (next == last) return next;
      if (*next == '-') {
        negative_ = true;
        ++next;
      }
      state_ = State::after_sign;
      [[fallthrough]];
    case State::after_sign:
      if (next == last) return next;
      if (*next == '0') {
        state_ = State::after_zero;
        ++next;
      } else {
        state_ = State::after_prefix;  // no prefix: the first decimal digit must follow
      }
      [[fallthrough]];
    case State::after_zero:
      if (state_ == State::after_zero) {
        if (next == last) return next;
        const unsigned base = prefix_base(*next);
        if (base == 0) {
          // The zero was the first digit of a decimal number.
          state_ = State::digits;
          return next;
        }
        base_ = base;
        state_ = State::after_prefix;
        ++next;
      }
      [[fallthrough]];
    case State::after_prefix:
      if (next == last) return next;
      // A digit must come first: an underscore (or the line feed) here makes the line malformed.
      state_ = digit_values[*next] < base_ ? State::digits : State::malformed;
      return next;
    default:
      return next;
  }
}

// Takes digits and underscores up to the first other byte, which must be the line feed.
template <unsigned base>
const unsigned char* IntegerParser::take_digits(const unsigned char* next,
                                                const unsigned char* last) {
  // At most these, the magnitude cannot pass 64 bits with one more digit, or eight more.
  constexpr std::uint64_t limit = largest_magnitude(base) / base;
  constexpr std::uint64_t limit_for_eight = largest_magnitude(base) / 100000000;
  std::uint64_t magnitude = magnitude_;
  if constexpr (base == 10 && can_take_eight_digits) {
    while (last - next >= 8 && magnitude <= limit_for_eight) {
      const std::uint64_t word = load_eight(next);
      const unsigned count = leading_digit_count(word);
      if (count == 0) break;
      magnitude = magnitude * powers_of_ten[count] + value_of_leading_digits(word, count);
      next += count;
      if (count != 8) break;
    }
  }
  for (; next != last; ++next) {
    const unsigned digit = base <= 10 ? *next - unsigned{'0'} : digit_values[*next];
    if (digit < base && magnitude <= limit) {
      magnitude = magnitude * base + digit;
    } else if (*next != '_') {
      break;
    }
  }
  magnitude_ = magnitude;
  // A byte no integer has, or a digit that takes the magnitude too far.
  if (next != last && *next != '\n') state_ = State::malformed;
  return next;
}

std::optional<std::int64_t> IntegerParser::finish() const {
  if (state_ != State::digits && state_ != State::after_zero) return std::nullopt;
  return value_of(negative_, base_, magnitude_);
}

}  // namespace stream
