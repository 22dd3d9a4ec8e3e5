#include "read_integers.h"

#include <optional>

#include "fast_path.h"
#include "integer_parser.h"

namespace stream {

// The fast path also relies on the stream's promise that no line feed stands past the buffered
// bytes.
static_assert(InputStream::readable_before_begin >= fast_path_reads_before_first &&
                  InputStream::readable_past_end >= fast_path_reads_from_first,
              "the fast path reads around the buffered bytes");

namespace {

// A line that the fast path left: judged by the definition, from its buffered bytes on and
// then as it arrives, in pieces. Kept out of line: inlined into each of the eight unrolled
// lines, this rare path costs g++ 9 instructions a turn on common input (854 instead of 845 on
// 4-digit lines), and on hard lines it saves 31 but costs 1.05 more mispredicts a turn.
[[gnu::noinline]] MaybeFailure read_by_definition(InputStream& input, std::int64_t& value) {
  IntegerParser parser;
  if (const MaybeFailure failure = input.read_line(parser)) return failure;
  const std::optional<std::int64_t> parsed = parser.finish();
  if (!parsed) return Failure::malformed_value();
  value = *parsed;
  return {};
}

}  // namespace

MaybeFailure read_integers(InputStream& input, std::span<std::int64_t> values) {
  // Nearly every line is buffered whole and of the common shape: the fast path takes it where
  // it lies, and the stream learns how far the lines went only when another reader needs it.
  const char* next = input.buffered_begin();
  // Unrolled for a turn's eight lines: each line's steps then stand on their own, with no
  // count to keep and no loop exit for the processor to guess.
#pragma GCC unroll 8
  for (std::int64_t& value : values) {
    const FastLine line = take_common_line(next);
    if (line.next != nullptr) [[likely]] {
      value = line.value;
      next = line.next;
      continue;
    }
    input.skip_to(next);
    if (const MaybeFailure failure = read_by_definition(input, value)) return failure;
    next = input.buffered_begin();
  }
  input.skip_to(next);
  return {};
}

}  // namespace stream
