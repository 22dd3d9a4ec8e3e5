// The line reader and the parser, fed one input through reads that the fuzzer cuts, interrupts
// and ends early: the lines and their values must be those of the whole input split at its
// line feeds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzzed_system_calls.h"
#include "stream/fatal_error.h"
#include "stream/integer_parser.h"

namespace {

std::vector<std::string> lines_of(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(input.substr(start, end - start));
  }
  if (start != input.size()) lines.push_back(input.substr(start));
  return lines;
}

std::optional<std::int64_t> value_of(const std::string& line) {
  stream::IntegerParser parser;
  parser.feed(line);
  return parser.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::string input = provider.ConsumeRandomLengthString(size);
  // Stretch one byte into a run about as long as the buffer, so that lines that fill it, or
  // just fail to, come up.
  if (!input.empty() && provider.ConsumeBool()) {
    const std::size_t at = provider.ConsumeIntegralInRange<std::size_t>(0, input.size() - 1);
    const std::size_t run = provider.ConsumeIntegralInRange<std::size_t>(65000, 66000);
    input.insert(at, run, input[at]);
  }

  FuzzedSystemCalls system(input, &provider);
  auto stream = std::make_unique<stream::InputStream>(system, 0);
  std::vector<std::string> lines;
  std::vector<std::optional<std::int64_t>> values;
  try {
    for (;;) {
      std::string line;
      stream::IntegerParser parser;
      stream::LinePiece piece;
      do {
        piece = stream->read_line_piece();
        line.append(piece.bytes);
        parser.feed(piece.bytes);
      } while (!piece.ends_line);
      lines.push_back(line);
      values.push_back(parser.finish());
    }
  } catch (const stream::FatalError& failure) {
    if (std::string_view(failure.what()) != "End_of_file") std::abort();
  }
  if (lines != lines_of(input)) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (values[i] != value_of(lines[i])) std::abort();
  }
  return 0;
}
