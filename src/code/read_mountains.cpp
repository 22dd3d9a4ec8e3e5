#include "read_mountains.h"

#include "stream/failure.h"
#include "stream/integer_parser.h"

namespace code {

namespace {

std::int64_t read_mountain(stream::InputStream& input) {
  stream::IntegerParser parser;
  input.read_line(parser);
  const auto value = parser.finish();
  if (!value) throw stream::Failure::malformed_value();
  return *value;
}

}  // namespace

Mountains read_mountains(stream::InputStream& input) {
  Mountains mountains;
  for (auto& mountain : mountains) mountain = read_mountain(input);
  return mountains;
}

}  // namespace code
