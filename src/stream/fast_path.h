#pragma once

#include <cstddef>
#include <cstdint>

namespace stream {

// How far around a line take_common_line reads: 32 bytes from its first byte on, and the 32
// that end at its line feed, so from 32 bytes before the line to 32 bytes from it on.
inline constexpr std::size_t fast_path_window = 32;
inline constexpr std::size_t fast_path_reads_before_first = fast_path_window;
inline constexpr std::size_t fast_path_reads_from_first = fast_path_window;

// A line taken whole where it lies in a buffer.
struct FastLine {
  std::int64_t value;
  // Just past the line's line feed; null when the line was not taken.
  const char* next;
};

// Takes the line at `first` if it has a common shape: an optional "-", then 1 to 19 decimal
// digits, or "0x" or "0X" and 1 to 16 hexadecimal digits, or up to 19 decimal digits grouped by
// threes with underscores, as in "-1_234_567", but for "-" before a zero magnitude and the
// prefixed magnitude 2^63 - 1. It takes only what IntegerParser, the definition, accepts, with
// the value it gives, and leaves every other line to it. The bytes it reads must be readable,
// and every line feed among those from `first` on one of the buffered input's.
FastLine take_common_line(const char* first);

}  // namespace stream
