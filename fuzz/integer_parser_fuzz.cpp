// The integer parser and the fast path beside it against the plain model of the syntax.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "integer_model.h"
#include "stream/fast_path.h"
#include "stream/integer_parser.h"

namespace {

constexpr std::size_t readable_before_first = stream::fast_path_reads_before_first;
constexpr std::size_t readable_past_last = stream::fast_path_reads_from_first;

// What a buffer holds around a line: earlier lines before it, and the start of later ones
// past the bytes received. A fast path that lets one of them into its masks finds a digit, an
// underscore or a line feed there, and gives another value or takes a line it must leave.
void fill_before(char* before, std::uint8_t seed) {
  constexpr std::string_view decoys = "0123456789_\n";
  // Marsaglia's xorshift32, from a state that is never 0, where it would stay.
  std::uint32_t state = 0x9E3779B9U ^ seed;
  for (std::size_t i = 0; i < readable_before_first; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    before[i] = decoys[state % decoys.size()];
  }
}

// Digits, but no line feed, as the input stream promises.
void fill_past(char* past, std::uint8_t seed) {
  for (std::size_t i = 0; i < readable_past_last; ++i) {
    past[i] = static_cast<char>('0' + (i + seed) % 10);
  }
}

}  // namespace

// The first byte picks where the resumable parser's line is cut in two, the second the bytes
// around the text; the rest is the text, whose line is the bytes before its first line feed.
// The resumable parser must judge that line as the model does, whole and in two pieces. The
// fast path, given the text inside exactly the bytes it may read, must take the line exactly
// when it has a common shape, the model gives it a value and its line feed is in the text, and
// then with that value and up to that line feed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view line = text.substr(0, text.find('\n'));
  const std::optional<std::int64_t> expected = integer_model::value_of(line);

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

  // One allocation of exactly the readable bytes, so that AddressSanitizer catches a load
  // beyond them on either side.
  const std::size_t length = readable_before_first + text.size() + readable_past_last;
  const auto buffer = std::make_unique<char[]>(length);
  char* const first = buffer.get() + readable_before_first;
  char* const last = first + text.size();
  fill_before(buffer.get(), data[1]);
  std::copy(text.begin(), text.end(), first);
  fill_past(last, data[1]);
  const stream::FastLine taken = stream::take_common_line(first);
  const bool line_feed_buffered = line.size() != text.size();
  if (line_feed_buffered && expected && integer_model::has_common_shape(line)) {
    if (taken.next != first + line.size() + 1 || taken.value != *expected) std::abort();
  } else if (taken.next != nullptr) {
    std::abort();
  }
  return 0;
}
