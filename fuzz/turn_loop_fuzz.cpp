// The whole turn loop and its handler over a scripted system-call layer: both streams must carry
// exactly the transcript that the input's lines call for, judged by the plain model, however
// the reads were cut and however the writes came back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code/turn_loop.h"
#include "fuzzed_input.h"
#include "fuzzed_system_calls.h"
#include "integer_model.h"

namespace {

// What the player must write for `input`: per turn its number, then eight lines, of which the
// smallest of the first seven is the answer, until a line is missing or is not an integer.
FuzzedSystemCalls::Transcript expected_transcript(std::string_view input) {
  const std::vector<std::string> lines = lines_of(input);
  auto line = lines.begin();
  std::string output;
  std::string log = "Start\n";
  const auto ended = [&](std::string_view failure) {
    log.append("Fatal error: exception ").append(failure).append("\n");
    FuzzedSystemCalls::Transcript transcript{{2, log}};
    if (!output.empty()) transcript[1] = output;
    return transcript;
  };
  for (std::int64_t turn = 1;; ++turn) {
    log += "tour = " + std::to_string(turn) + "\n";
    std::array<std::int64_t, 8> values{};
    for (std::int64_t& value : values) {
      if (line == lines.end()) return ended("End_of_file");
      const std::optional<std::int64_t> parsed = integer_model::value_of(*line++);
      if (!parsed) return ended("Failure(\"int_of_string\")");
      value = *parsed;
    }
    const std::string answer =
        std::to_string(*std::min_element(values.begin(), values.begin() + 7));
    log += "target = " + answer + "\n";
    output += answer + "\n";
  }
}

// The player's transcript for `input`; a stream longer than `most_written` bytes aborts.
FuzzedSystemCalls::Transcript play(std::string_view input, FuzzedDataProvider* faults,
                                   std::size_t most_written) {
  FuzzedSystemCalls system(input, faults, most_written);
  auto input_stream = std::make_unique<stream::InputStream>(0);
  auto output = std::make_unique<stream::LineWriter>(1);
  auto log = std::make_unique<stream::LineWriter>(2);
  if (code::run_player(*input_stream, *output, *log) != 2) std::abort();
  return system.written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::string input = provider.ConsumeRandomLengthString(size);
  // Lines that fill the buffer and leave it in pieces, long zero-padded values among them, come
  // up in mid-turn.
  stretch_a_byte(input, provider);
  const FuzzedSystemCalls::Transcript expected = expected_transcript(input);
  // No stream of a right transcript is longer than both together: a player that goes on past
  // them, turn after turn without taking its input, is caught there.
  std::size_t most_written = 0;
  for (const auto& [descriptor, bytes] : expected) most_written += bytes.size();
  if (play(input, nullptr, most_written) != expected) std::abort();
  if (play(input, &provider, most_written) != expected) std::abort();
  return 0;
}
