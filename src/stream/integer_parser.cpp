#include "integer_parser.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#include "integer_syntax.h"
#include "little_endian.h"
#include "powers_of_ten.h"

namespace stream {

using integer_syntax::largest_magnitude;

namespace {

constexpr unsigned char not_a_digit = 255;
constexpr unsigned char underscore = 254;  // no digit, but allowed among them

// "0" to "9" and either case of "a" to "f" are digits; "_" is marked as the underscore, and
// every other byte is no digit of any base.
constexpr std::array<unsigned char, 256> digit_values = [] {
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
constexpr std::array<unsigned char, 256> prefix_bases = [] {
  std::array<unsigned char, 256> bases{};
  bases['x'] = bases['X'] = 16;
  bases['o'] = bases['O'] = 8;
  bases['b'] = bases['B'] = 2;
  return bases;
}();

// The overflow guard, for 0 to 8 more digits: a magnitude above limits[k] would pass the
// base's largest with k more digits, so the line is malformed whatever follows; one at most
// limits[k] takes them and stays below largest + base^k <= 2^63 + 2^32, well inside 64 bits.
template <unsigned base>
constexpr std::array<std::uint64_t, 9> magnitude_limits = [] {
  std::array<std::uint64_t, 9> limits{};
  std::uint64_t power = 1;
  for (std::size_t count = 0; count < limits.size(); ++count, power *= base) {
    limits[count] = largest_magnitude(base) / power;
  }
  return limits;
}();

// The value of a line from its sign, base and magnitude, or nothing if it is out of range:
// decimal lines run from -2^62 to 2^62 - 1, prefixed ones may have any magnitude below 2^63
// and are read as 63-bit two's-complement patterns.
std::optional<std::int64_t> value_of(bool negative, unsigned base, std::uint64_t magnitude) {
  if (magnitude > largest_magnitude(base, negative)) return std::nullopt;
  return integer_syntax::value_in_range(negative, magnitude);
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

// Up to eight decimal digits at a time (Lemire's SWAR conversion, from fast_float and simdjson):
// the value of the word's first `count` bytes, 1 to 8 digits, the first most significant,
// shifted to the top with zeros below, then joined. Each byte is joined with the next times
// ten, which makes a pair in every even byte, then the four pairs at once by two
// multiplications, weighting them 10^6, 10^4, 100 and 1 into the top half of the sum. Exact: a
// pair fits its byte, and the sum, at most 99,999,999, stays below 2^32, so nothing carries
// across a byte or out of a half.
constexpr std::uint64_t value_of_leading_digits(std::uint64_t word, unsigned count) {
  std::uint64_t values = (word - 0x3030303030303030) << (8 * (8 - count));
  values = values * 10 + (values >> 8);
  constexpr std::uint64_t pairs_0_and_2 = 0x000000FF000000FF;
  constexpr std::uint64_t weights_0_and_2 = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t weights_1_and_3 = 1 + (std::uint64_t{10000} << 32);
  return ((values & pairs_0_and_2) * weights_0_and_2 +
          ((values >> 16) & pairs_0_and_2) * weights_1_and_3) >>
         32;
}

}  // namespace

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
// digit after a magnitude above the base's largest over the base makes the line malformed at
// once; otherwise the magnitude passes the largest by less than the base, as the last digit of
// "4611686018427387905" takes it, and finish() holds it to the range.
template <unsigned base>
const unsigned char* IntegerParser::take_digits(const unsigned char* next,
                                                const unsigned char* last) {
  constexpr auto& limits = magnitude_limits<base>;
  std::uint64_t magnitude = magnitude_;
  if constexpr (base == 10) {
    // Runs of decimal digits eight at a time, as long as whole words are left in the piece:
    // a line of a million zeros costs an eighth of the steps.
    while (last - next >= 8) {
      const auto word = load_little_endian<std::uint64_t>(next);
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
