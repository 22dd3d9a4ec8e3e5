// The integer parser against a plain model of the syntax and range rules that works on the
// whole line with 128-bit arithmetic.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "stream/integer_parser.h"

namespace {

unsigned digit_value(char byte) {
  if (byte >= '0' && byte <= '9') return static_cast<unsigned>(byte - '0');
  if (byte >= 'a' && byte <= 'f') return static_cast<unsigned>(byte - 'a' + 10);
  if (byte >= 'A' && byte <= 'F') return static_cast<unsigned>(byte - 'A' + 10);
  return 99;
}

unsigned prefix_base(char byte) {
  switch (byte) {
    case 'x':
    case 'X':
      return 16;
    case 'o':
    case 'O':
      return 8;
    case 'b':
    case 'B':
      return 2;
  }
  return 0;
}

std::optional<std::int64_t> model(std::string_view line) {
  using Wide = __int128;
  constexpr Wide two_to_the_62 = Wide{1} << 62;
  constexpr Wide two_to_the_63 = Wide{1} << 63;
  constexpr Wide two_to_the_64 = Wide{1} << 64;

  const bool negative = !line.empty() && line[0] == '-';
  if (negative) line.remove_prefix(1);
  unsigned base = 10;
  if (line.size() >= 2 && line[0] == '0' && prefix_base(line[1]) != 0) {
    base = prefix_base(line[1]);
    line.remove_prefix(2);
  }
  if (line.empty() || digit_value(line[0]) >= base) return std::nullopt;
  Wide magnitude = 0;
  for (const char byte : line) {
    if (byte == '_') continue;
    if (digit_value(byte) >= base) return std::nullopt;
    magnitude = magnitude * base + digit_value(byte);
    if (magnitude >= two_to_the_64) return std::nullopt;
  }
  Wide value = negative ? -magnitude : magnitude;
  if (base == 10) {
    if (value < -two_to_the_62 || value >= two_to_the_62) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (magnitude >= two_to_the_63) return std::nullopt;
  if (value >= two_to_the_62) value -= two_to_the_63;
  if (value < -two_to_the_62) value += two_to_the_63;
  return static_cast<std::int64_t>(value);
}

}  // namespace

// Both parsers must judge the bytes before the first line feed as the model does: the
// resumable one whole and cut in two where the first byte says, the one-pass one straight from
// a buffer that ends in a NUL sentinel, where it takes a line only if its line feed is there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view line = text.substr(0, text.find('\n'));
  const std::optional<std::int64_t> expected = model(line);

  stream::IntegerParser whole;
  if (whole.take(text.data(), text.data() + text.size()) != line.data() + line.size()) {
    std::abort();
  }
  if (whole.finish() != expected) std::abort();

  const std::size_t cut = data[0] % (line.size() + 1);
  stream::IntegerParser split;
  split.take(line.data(), line.data() + cut);
  split.take(line.data() + cut, line.data() + line.size());
  if (split.finish() != expected) std::abort();

  const std::string buffer = std::string(text) + std::string(9, '\0');
  const stream::WholeLine in_place = stream::parse_whole_line(buffer.data());
  const bool line_feed_buffered = line.size() != text.size();
  if (in_place.line_feed == nullptr) {
    if (line_feed_buffered && expected) std::abort();
  } else if (in_place.line_feed != buffer.data() + line.size() || !line_feed_buffered ||
             in_place.value != expected) {
    std::abort();
  }
  return 0;
}
