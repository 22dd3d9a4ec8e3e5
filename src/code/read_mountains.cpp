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
  for (auto& mountain : mountains) {
    // A line whose line feed is already buffered is parsed where it lies.
    const stream::WholeLine line = stream::parse_whole_line(input.unread());
    if (line.line_feed != nullptr) {
      input.consume_line(line.line_feed);
      mountain = line.value;
    } else {
      mountain = read_mountain_as_it_arrives(input);
    }
  }
  return mountains;
}

}  // namespace code
