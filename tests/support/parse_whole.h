#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "stream/integer_parser.h"

// The parser's verdict on `line`, which holds no line feed, handed to it in one piece.
inline std::optional<std::int64_t> parse_whole(std::string_view line) {
  stream::IntegerParser parser;
  parser.take(line.data(), line.data() + line.size());
  return parser.finish();
}
