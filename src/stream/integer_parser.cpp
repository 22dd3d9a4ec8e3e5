#include "integer_parser.h"

#include <array>

namespace stream {

namespace {

constexpr unsigned not_a_digit = 255;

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

constexpr std::uint64_t two_to_the_62 = std::uint64_t{1} << 62;
constexpr std::uint64_t two_to_the_63 = std::uint64_t{1} << 63;

// The largest magnitude any line of the base can have and still be a value: decimal lines
// reach -2^62, prefixed lines are 63-bit patterns. Beyond it a line is malformed whatever
// follows, so accumulating stops there, well short of the 64-bit limit.
constexpr std::uint64_t largest_magnitude(unsigned base) {
  return base == 10 ? two_to_the_62 : two_to_the_63 - 1;
}

// Reads a prefixed magnitude below 2^63 as a 63-bit two's-complement pattern.
std::int64_t wrap_to_63_bits(std::int64_t value) {
  constexpr std::int64_t span = std::int64_t{1} << 62;
  if (value > IntegerParser::max_value) return value - span - span;
  if (value < IntegerParser::min_value) return value + span + span;
  return value;
}

}  // namespace

void IntegerParser::feed(std::string_view piece) {
  for (const char byte : piece) take(static_cast<unsigned char>(byte));
}

void IntegerParser::take(unsigned char byte) {
  switch (state_) {
    case State::start:
      if (byte == '-') {
        negative_ = true;
        state_ = State::after_sign;
        return;
      }
      return take_prefix_or_digit(byte);
    case State::after_sign:
      return take_prefix_or_digit(byte);
    case State::after_zero:
      if (byte == 'x' || byte == 'X') return set_base(16);
      if (byte == 'o' || byte == 'O') return set_base(8);
      if (byte == 'b' || byte == 'B') return set_base(2);
      // The zero was the first digit of a decimal number.
      state_ = State::digits;
      return take_digit(byte);
    case State::after_prefix:
      return take_first_digit(byte);
    case State::digits:
      return take_digit(byte);
    case State::malformed:
      return;
  }
}

void IntegerParser::take_prefix_or_digit(unsigned char byte) {
  if (byte == '0') {
    state_ = State::after_zero;
    return;
  }
  take_first_digit(byte);
}

void IntegerParser::set_base(unsigned base) {
  base_ = base;
  state_ = State::after_prefix;
}

void IntegerParser::take_first_digit(unsigned char byte) {
  if (digit_values[byte] >= base_) {
    state_ = State::malformed;
    return;
  }
  state_ = State::digits;
  take_digit(byte);
}

void IntegerParser::take_digit(unsigned char byte) {
  if (byte == '_') return;
  const unsigned digit = digit_values[byte];
  const std::uint64_t largest = largest_magnitude(base_);
  if (digit >= base_ || magnitude_ > largest / base_) {
    state_ = State::malformed;
    return;
  }
  magnitude_ = magnitude_ * base_ + digit;
  if (magnitude_ > largest) state_ = State::malformed;
}

std::optional<std::int64_t> IntegerParser::finish() const {
  if (state_ != State::digits && state_ != State::after_zero) return std::nullopt;
  // Below 2^63 here, so the magnitude fits a signed 64-bit integer.
  const auto magnitude = static_cast<std::int64_t>(magnitude_);
  const std::int64_t value = negative_ ? -magnitude : magnitude;
  if (base_ != 10) return wrap_to_63_bits(value);
  if (value > max_value) return std::nullopt;
  return value;
}

}  // namespace stream
