#include "integer_parser.h"

#include <array>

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

// Reads a prefixed magnitude below 2^63 as a 63-bit two's-complement pattern.
std::int64_t wrap_to_63_bits(std::int64_t value) {
  constexpr std::int64_t half_span = std::int64_t{1} << 62;
  if (value > IntegerParser::max_value) return value - half_span - half_span;
  if (value < IntegerParser::min_value) return value + half_span + half_span;
  return value;
}

}  // namespace

void IntegerParser::feed(std::string_view piece) {
  const auto* next = reinterpret_cast<const unsigned char*>(piece.data());
  const auto* const end = next + piece.size();
  // The sign, the prefix and the first digit go byte by byte, the digits after them in one run.
  while (next != end && state_ < State::digits) {
    if (take_lead(*next)) ++next;
  }
  if (state_ != State::digits) return;
  switch (base_) {
    case 16:
      return take_digits<16>(next, end);
    case 8:
      return take_digits<8>(next, end);
    case 2:
      return take_digits<2>(next, end);
    default:
      return take_digits<10>(next, end);
  }
}

// Takes one byte before the digit run. Returns false, leaving the byte, when the run begins
// with it (or the line is malformed).
bool IntegerParser::take_lead(unsigned char byte) {
  switch (state_) {
    case State::start:
      if (byte == '-') {
        negative_ = true;
        state_ = State::after_sign;
        return true;
      }
      [[fallthrough]];
    case State::after_sign:
      if (byte == '0') {
        state_ = State::after_zero;
        return true;
      }
      [[fallthrough]];
    case State::after_prefix:
      // A digit must come first: an underscore here makes the line malformed.
      state_ = digit_values[byte] < base_ ? State::digits : State::malformed;
      return false;
    case State::after_zero:
      if (const unsigned base = prefix_base(byte)) {
        base_ = base;
        state_ = State::after_prefix;
        return true;
      }
      // The zero was the first digit of a decimal number.
      state_ = State::digits;
      return false;
    default:
      return false;
  }
}

template <unsigned base>
void IntegerParser::take_digits(const unsigned char* next, const unsigned char* end) {
  // Below this, one more digit cannot take the magnitude past 64 bits.
  constexpr std::uint64_t limit = largest_magnitude(base) / base;
  std::uint64_t magnitude = magnitude_;
  for (; next != end; ++next) {
    const unsigned digit = base <= 10 ? *next - unsigned{'0'} : digit_values[*next];
    if (digit < base && magnitude <= limit) {
      magnitude = magnitude * base + digit;
    } else if (*next != '_') {
      state_ = State::malformed;
      return;
    }
  }
  magnitude_ = magnitude;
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
