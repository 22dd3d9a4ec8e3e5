#pragma once

#include <cstdint>
#include <optional>

namespace stream {

// The definition of an integer line: an optional "-", an optional 0x/0o/0b prefix (either
// case), a digit of the base, then digits and underscores; decimal values in the 63-bit range,
// prefixed ones read as 63-bit patterns. The line is handed over in pieces as it arrives and
// judged only at its end, so it costs no memory whatever its length.
class IntegerParser {
 public:
  // Takes the bytes from `first` up to the first line feed, which ends the line and is left;
  // returns where it stopped: at that line feed, or at `last`. The line feed is found in the
  // same pass that reads the digits.
  const char* take(const char* first, const char* last);
  // The value of the whole line taken so far, or nothing if it is not an integer.
  [[nodiscard]] std::optional<std::int64_t> finish() const;

 private:
  // In the order a line goes through them; from `digits` on, bytes go to the digit run.
  enum class State : unsigned char {
    start,
    after_sign,
    after_zero,
    after_prefix,
    digits,
    malformed
  };

  const unsigned char* take_lead(const unsigned char* next, const unsigned char* last);
  template <unsigned base>
  const unsigned char* take_digits(const unsigned char* next, const unsigned char* last);

  State state_ = State::start;
  bool negative_ = false;
  unsigned base_ = 10;
  std::uint64_t magnitude_ = 0;
};

}  // namespace stream
