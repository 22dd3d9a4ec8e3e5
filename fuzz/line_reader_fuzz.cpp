// The line reader, fed one input through reads that the fuzzer cuts, interrupts and ends early:
// its lines must be those of the whole input split at its line feeds, and the parser, taking
// the same lines piece by piece as they arrive, must judge each as it judges the whole line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzzed_input.h"
#include "fuzzed_system_calls.h"
#include "line_collector.h"
#include "parse_whole.h"
#include "stream/failure.h"
#include "stream/integer_parser.h"

namespace {

// Every line of the input, each through a fresh sink, with the faults the schedule decides.
template <typename Sink, typename Result>
std::vector<Result> read_all(const std::string& input, const std::vector<std::uint8_t>& schedule,
                             Result (*result_of)(const Sink&)) {
  FuzzedDataProvider faults(schedule.data(), schedule.size());
  FuzzedSystemCalls system(input, &faults);
  auto stream = std::make_unique<stream::InputStream>(0);
  std::vector<Result> results;
  for (;;) {
    Sink sink;
    if (const stream::MaybeFailure failure = stream->read_line(sink)) {
      if (*failure != stream::Failure::end_of_input()) std::abort();
      return results;
    }
    results.push_back(result_of(sink));
  }
}

std::string line_of(const LineCollector& collector) {
  return collector.line;
}

std::optional<std::int64_t> verdict_of(const stream::IntegerParser& parser) {
  return parser.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::string input = provider.ConsumeRandomLengthString(size);
  stretch_a_byte(input, provider);
  const std::vector<std::uint8_t> schedule = provider.ConsumeRemainingBytes<std::uint8_t>();

  const std::vector<std::string> lines = lines_of(input);
  if (read_all(input, schedule, line_of) != lines) std::abort();
  const auto values = read_all(input, schedule, verdict_of);
  if (values.size() != lines.size()) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (values[i] != parse_whole(lines[i])) std::abort();
  }
  return 0;
}
