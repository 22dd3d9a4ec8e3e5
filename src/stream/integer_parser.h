#pragma once

#include <cstdint>
#include <optional>

#include "integer_syntax.h"

namespace stream {

// Turns one line, handed over in pieces as it arrives, into a 63-bit integer: an optional "-",
// an optional 0x/0o/0b prefix (either case), a digit, then digits and underscores. The verdict
// is taken only at the end of the line, so a line costs no memory whatever its length.
class IntegerParser {
 public:
  // Smallest and largest values: the range of a signed 63-bit integer.
  static constexpr std::int64_t min_value = integer_syntax::min_value;
  static constexpr std::int64_t max_value = integer_syntax::max_value;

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

// A line parsed where it lies, with its line feed.
struct WholeLine {
  std::int64_t value;
  // Null when the line was not taken here: its line feed is not buffered, or it is not a
  // well-formed value. The resumable parser then judges it.
  const char* line_feed;
};

// Parses the line at `first` in one pass, straight from a buffer that may hold all of it. The
// buffered bytes must end in a NUL that is not part of them (a sentinel), so that the pass
// needs no bounds check, and eight bytes from anywhere up to it must be readable, for the
// word-at-a-time steps.
WholeLine parse_whole_line(const char* first);

}  // namespace stream
