#pragma once

#include <cstddef>
#include <cstdint>

namespace stream {

// How many bytes from `last` on take_common_line may read: a word of eight, loaded from as far
// as one byte past `last`, where a line that begins at `last` with a "-" would have its digits.
inline constexpr std::size_t fast_path_reads_past_last = 1 + 8;

// A line taken whole where it lies in a buffer.
struct FastLine {
  std::int64_t value;
  // Just past the line's line feed; null when the line was not taken.
  const char* next;
};

// Takes the line at `first` if it has the common shape, an optional "-", 1 to 19 decimal
// digits and a line feed, all before `last`, and its value is in range. Any other line is left
// to IntegerParser, the definition: this only ever takes what IntegerParser accepts, with the
// value it gives. The fast_path_reads_past_last bytes from `last` on must be readable, though
// they are no part of the line.
FastLine take_common_line(const char* first, const char* last);

}  // namespace stream
