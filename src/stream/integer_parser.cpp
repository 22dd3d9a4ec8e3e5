#include "integer_parser.h"

#include <cstring>

#include "integer_syntax.h"
#include "powers_of_ten.h"

namespace stream {

using integer_syntax::digit_values;
using integer_syntax::leading_digit_count;
using integer_syntax::load_eight;
using integer_syntax::magnitude_limits;
using integer_syntax::prefix_bases;
using integer_syntax::underscore;
using integer_syntax::value_of;
using integer_syntax::value_of_leading_digits;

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
        const unsigned base = prefix_bases[*next];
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

// Takes digits and underscores up to the first other byte, which must be the line feed. A
// digit that the magnitude cannot take and stay a value makes the line malformed at once.
template <unsigned base>
const unsigned char* IntegerParser::take_digits(const unsigned char* next,
                                                const unsigned char* last) {
  constexpr auto& limits = magnitude_limits<base>;
  std::uint64_t magnitude = magnitude_;
  if constexpr (base == 10) {
    // Runs of decimal digits eight at a time, as long as whole words are left in the piece:
    // a line of a million zeros costs an eighth of the steps.
    while (last - next >= 8) {
      const std::uint64_t word = load_eight(next);
      const unsigned count = leading_digit_count(word);
      if (count == 0 || magnitude > limits[count]) break;
      magnitude = magnitude * powers_of_ten[count] + value_of_leading_digits(word, count);
      next += count;
      if (count != 8) break;
    }
  }
  for (; next != last; ++next) {
    const unsigned digit = digit_values[*next];
    if (digit < base) {
      if (magnitude > limits[1]) break;
      magnitude = magnitude * base + digit;
    } else if (digit != underscore) {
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
