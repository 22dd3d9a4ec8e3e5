// The fast path: a buffered line of a common shape, taken where it lies without one branch on
// its value, its length, its sign or its shape. On varied input such branches go either way at
// random, and each wrong guess costs the processor as much as a hundred instructions. All that
// depends on the shape and the body's length is worked out before the program runs, in one row
// of a table, so the step itself only loads, adds, masks and multiplies. Take "-1_234":
//
// 1. Length. The 32 bytes from the line's first byte on are compared with the line feed at
//    once (as simdjson finds its structural characters); the first that matches is at the
//    line's length, 6. A "-" first is the sign, a "0x" or "0X" after it the prefix, and the
//    rest the body, "1_234", of 5 bytes.
// 2. Row. The row is found by the length after the sign, 5, by whether a prefix follows the
//    sign, and by whether an underscore stands four bytes back from the line feed, as here: a
//    grouped line's last mark. A prefix makes the row hexadecimal, a mark grouped, neither
//    plain. The row describes the 32 bytes that end at the line feed, lane by lane: here lanes
//    27 to 31 are the body, and lane 28, every fourth one back from the line feed, a mark.
// 3. Check. From each lane the row takes off its "0", or "_" at a mark, and keeps only the
//    body's lanes (simdjson masks its lengths so): "-1_234" becomes 1, 0, 2, 3, 4 in lanes 27
//    to 31 and 0 elsewhere. A digit lane is right below 10, a hexadecimal one below 16 once
//    its letters are read, a mark only at 0. The row's bias, 127 less the largest value a lane
//    may hold, takes every wrong lane to 128 or more in one add, and a row of no line's length
//    takes every lane there: one look at the lanes' top bits finds them all.
// 4. Conversion. Lanes are joined in pairs, pairs in fours, fours in eights and eights in
//    sixteens by the shape's weights (Lemire's SWAR conversion, from fast_float and simdjson):
//    here the pairs 01, 02 and 34, the fours 1 and 234 ("_234" weighs its pairs 100 and 1),
//    the eight 1 * 1000 + 234. A hexadecimal body is its pairs, a byte each, in order.
// 5. Range. The magnitude less the sign, 1233, is within the row's limit, and read as the
//    definition reads a magnitude: -1234. A "-" before a zero magnitude wraps to the largest
//    number, out of every limit, and is left with the prefixed magnitude 2^63 - 1.
// 6. Hand-over. A line that fails a check is left to the definition with nothing taken; so is
//    one whose line feed is not buffered, as no line feed stands past the buffered bytes and
//    the line is then too long. This is the one test, two jumps that common input never takes.
//
// Steps 1, 3 and 4 have a version for each processor, each in a file of its own, which
// vector_steps.h chooses: sixteen lanes at a time in SSE2 or NEON, or in plain C++ words of the
// processor's own size, or none where no step pays.
#include "fast_path.h"

#include <cassert>

#include "integer_syntax.h"
#include "little_endian.h"
#include "vector_steps.h"

#if defined(STREAM_VECTOR_STEPS_SSE2)
#include "fast_path_sse2.h"
#elif defined(STREAM_VECTOR_STEPS_NEON)
#include "fast_path_neon.h"
#elif defined(STREAM_VECTOR_STEPS_NONE)
#include "fast_path_none.h"
#else
#include "fast_path_plain.h"
#endif

namespace stream {

using namespace fast_path_detail;

FastLine take_common_line(const char* first) {
  const auto* const line = reinterpret_cast<const unsigned char*>(first);
  // 31 when none of the first 31 bytes is a line feed: the line is then too long for any row.
  const unsigned length = line_length(line);
  // 1 for a "-", a number to count in the length and take off the magnitude.
  const std::size_t sign = line[0] == '-';
  // The two bytes after the sign, the first lowest; bit 5 set makes "0X" and "0x" one.
  const auto after_sign = load_little_endian<std::uint16_t>(line + sign);
  const bool prefixed = (after_sign | 0x2000) == ('0' | 'x' << 8);
  const unsigned char* const end = line + length;
  // A grouped line's last underscore stands four bytes back from the line feed; a plain one
  // has a digit there, or is shorter.
  const std::size_t index = row_index(length - sign, prefixed, end[-4] == '_');
  // line_length stops at 31, the last length with a row: past it the step would read beyond the
  // table, unseen by the sanitizers (the rows are aligned to 256 bytes, and AddressSanitizer
  // gives no redzone to such a global, nor UBSan's bounds check to one past the end).
  assert(index < rows.size());
  const Row& row = rows[index];
  const Tail tail = read_tail(end, row);
  // Worked out before the test, which then only passes it on: worked out after it, it has clang
  // compare the first byte with "-" once more, and a turn of 4-digit lines takes 910
  // instructions with clang and 855 with g++ instead of 861 and 845.
  const std::int64_t value = integer_syntax::value_in_range(sign == 1, tail.magnitude);
  // The test is the same for every common line, so its jumps are always guessed right.
  if (tail.rejected | (tail.magnitude - sign > row.largest)) return {0, nullptr};
  return {value, first + length + 1};
}

}  // namespace stream
