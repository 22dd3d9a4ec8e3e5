#include "integer_parser.h"

#include <array>
#include <bit>
#include <cstring>

#include "powers_of_ten.h"

namespace stream {

namespace {

constexpr unsigned char not_a_digit = 255;

constexpr std::array<unsigned char, 256> make_digit_values() {
  std::array<unsigned char, 256> values{};
  values.fill(not_a_digit);
  for (unsigned i = 0; i < 10; ++i) values['0' + i] = static_cast<unsigned char>(i);
  for (unsigned i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<unsigned char>(10 + i);
    values['A' + i] = static_cast<unsigned char>(10 + i);
  }
  return values;
}

constexpr std::array<unsigned char, 256> digit_values = make_digit_values();

// The base a prefix letter after a leading zero names, or 0 if the byte names none.
constexpr unsigned prefix_base(unsigned char byte) {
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
    default:
      return 0;
  }
}

// The largest magnitude a line of the base can have and still be a value: decimal lines reach
// -2^62, prefixed lines are 63-bit patterns. Past it a line is malformed whatever follows, so
// accumulating stops there, well short of the 64-bit limit.
constexpr std::uint64_t largest_magnitude(unsigned base) {
  return base == 10 ? std::uint64_t{1} << 62 : (std::uint64_t{1} << 63) - 1;
}

// Up to eight decimal digits at a time, the SWAR technique of Lemire's fast_float and simdjson:
// the bytes are read as one little-endian 64-bit word, the first byte lowest.
constexpr bool can_take_eight_digits = std::endian::native == std::endian::little;

std::uint64_t load_eight(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

constexpr std::uint64_t each_byte(std::uint64_t byte) {
  return byte * 0x0101010101010101;
}

// How many of the word's bytes, from the first, are "0" to "9": a digit's high nibble is 3,
// and adding 6 leaves it at 3. (A carry out of a later byte cannot reach an earlier one.)
unsigned leading_digit_count(std::uint64_t word) {
  const std::uint64_t high = each_byte(0xF0);
  const std::uint64_t not_digits =
      ((word & high) ^ each_byte(0x30)) | (((word + each_byte(0x06)) & high) ^ each_byte(0x30));
  return static_cast<unsigned>(std::countr_zero(not_digits)) / 8;
}

// The value of the word's first `count` bytes, 1 to 8 digits, the first most significant:
// shifted to the top with zeros below, then joined in pairs, fours and all eight.
std::uint64_t value_of_leading_digits(std::uint64_t word, unsigned count) {
  word = (word - each_byte('0')) << (8 * (8 - count));
  word = word * 10 + (word >> 8);
  constexpr std::uint64_t mask = 0x000000FF000000FF;
  constexpr std::uint64_t mul1 = 100 + (1000000ULL << 32);
  constexpr std::uint64_t mul2 = 1 + (10000ULL << 32);
  return (((word & mask) * mul1) + (((word >> 16) & mask) * mul2)) >> 32;
}

// Reads a prefixed magnitude below 2^63 as a 63-bit two's-complement pattern.
std::int64_t wrap_to_63_bits(std::int64_t value) {
  constexpr std::int64_t half_span = std::int64_t{1} << 62;
  if (value > IntegerParser::max_value) return value - half_span - half_span;
  if (value < IntegerParser::min_value) return value + half_span + half_span;
  return value;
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
const unsigned char* IntegerParser::take_lead(const unsigned char* next, const unsigned char* last) {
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
  if (magnitude_ > largest_magnitude(base_)) return std::nullopt;
  // Below 2^63 here, so the magnitude fits a signed 64-bit integer.
  const auto magnitude = static_cast<std::int64_t>(magnitude_);
  const std::int64_t value = negative_ ? -magnitude : magnitude;
  if (base_ != 10) return wrap_to_63_bits(value);
  if (value > max_value) return std::nullopt;
  return value;
}

}  // namespace stream
