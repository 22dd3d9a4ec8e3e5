#include "read_mountains.h"

#include "stream/integer_parser.h"

namespace code {

namespace {

// The turn's lines from `first` on, each parsed where it lies when its line feed is buffered,
// else read as it arrives, in pieces. Kept out of line, so that the common path keeps its
// registers.
[[gnu::noinline]] stream::MaybeFailure read_lines_from(stream::InputStream& input,
                                                       Mountains& mountains, std::size_t first) {
  for (std::size_t index = first; index < mountains.size(); ++index) {
    const stream::WholeLine line = stream::parse_whole_line(input.unread());
    if (line.line_feed != nullptr) {
      mountains[index] = line.value;
      input.consume_until(line.line_feed + 1);
      continue;
    }
    stream::IntegerParser parser;
    if (const auto failure = input.read_line(parser)) return failure;
    const auto value = parser.finish();
    if (!value) return stream::Failure::malformed_value();
    mountains[index] = *value;
  }
  return {};
}

}  // namespace

stream::MaybeFailure read_mountains(stream::InputStream& input, Mountains& mountains) {
  // Nearly always every line of the turn is buffered whole: each is parsed where it lies, and
  // the stream learns how far the turn went only at the end. Unrolled, so that each line is a
  // straight run of code with no loop count.
  const char* next = input.unread();
#pragma GCC unroll 8
  for (std::size_t index = 0; index < mountains.size(); ++index) {
    const stream::WholeLine line = stream::parse_whole_line(next);
    if (line.line_feed == nullptr) [[unlikely]] {
      input.consume_until(next);
      return read_lines_from(input, mountains, index);
    }
    mountains[index] = line.value;
    next = line.line_feed + 1;
  }
  input.consume_until(next);
  return {};
}

}  // namespace code
