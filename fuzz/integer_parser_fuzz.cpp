// The integer parser and the fast path beside it against the 128-bit model of the syntax.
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

// The bytes past the end that the fast path may load: digits with a line feed among them (or
// none, at the last position), so that a fast path that looks past the end finds a line there
// to take. The buffer ends right after them, so AddressSanitizer catches a load beyond.
constexpr std::size_t readable_past_last = stream::fast_path_reads_past_last;

void fill_decoy(char* tail, std::size_t line_feed_at) {
  for (std::size_t i = 0; i < readable_past_last; ++i) {
    tail[i] = i == line_feed_at ? '\n' : static_cast<char>('0' + i % 10);
  }
}

}  // namespace

// The first byte picks where the resumable parser's line is cut in two and where the decoy's
// line feed stands; the rest is the text, whose line is the bytes before its first line feed.
// The resumable parser must judge that line as the model does, whole and in two pieces. The
// fast path, given the text with the decoy behind it, may take the line only with its own line
// feed and the model's value, and must take every line of the common shape that is in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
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

  // Exactly as long as the text and the decoy, so that AddressSanitizer catches a load beyond.
  const auto buffer = std::make_unique<char[]>(text.size() + readable_past_last);
  std::copy(text.begin(), text.end(), buffer.get());
  fill_decoy(buffer.get() + text.size(), data[0] % (readable_past_last + 1));
  const char* const first = buffer.get();
  const stream::FastLine taken = stream::take_common_line(first, first + text.size());
  const bool line_feed_buffered = line.size() != text.size();
  if (taken.next == nullptr) {
    if (line_feed_buffered && expected && integer_model::has_common_shape(line)) std::abort();
  } else if (!line_feed_buffered || taken.next != first + line.size() + 1 ||
             taken.value != expected) {
    std::abort();
  }
  return 0;
}
