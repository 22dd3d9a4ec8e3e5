#include "read_mountains.h"

#include "stream/failure.h"
#include "stream/integer_parser.h"

namespace code {

namespace {

// A line not yet buffered whole, or one the one-pass parse left to be judged: read as it
// arrives, in pieces. Kept out of the turn's loop, so that the common path keeps its registers.
[[gnu::noinline]] std::int64_t read_mountain_as_it_arrives(stream::InputStream& input) {
  stream::IntegerParser parser;
  input.read_line(parser);
  const auto value = parser.finish();
  if (!value) throw stream::Failure::malformed_value();
  return *value;
}

}  // namespace

Mountains read_mountains(stream::InputStream& input) {
  Mountains mountains;
  // A line whose line feed is already buffered is parsed where it lies; the stream learns how
  // far the turn went only before a slow line and at the end.
  const char* next = input.unread();
  // Unrolled, so that each of the eight lines is a straight run of code with no loop count.
#pragma GCC unroll 8
  for (auto& mountain : mountains) {
    const stream::WholeLine line = stream::parse_whole_line(next);
    if (line.line_feed != nullptr) [[likely]] {
      mountain = line.value;
      next = line.line_feed + 1;
    } else {
      input.consume_until(next);
      mountain = read_mountain_as_it_arrives(input);
      next = input.unread();
    }
  }
  input.consume_until(next);
  return mountains;
}

}  // namespace code
