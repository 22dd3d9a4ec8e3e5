#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stream/input_stream.h"

// The lines of `input`, each without its line feed: a last one without a line feed counts.
inline std::vector<std::string> lines_of(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::string_view line = input.substr(0, input.find('\n'));
    lines.emplace_back(line);
    input.remove_prefix(std::min(line.size() + 1, input.size()));
  }
  return lines;
}

// When the fuzzer's data says so, stretches one byte of `input`, at a place it picks, into a run
// about as long as the stream's buffer, so that lines that fill it, or just fail to, come up:
// the inputs themselves are kept far shorter.
inline void stretch_a_byte(std::string& input, FuzzedDataProvider& provider) {
  constexpr std::size_t shortest_run = 65000;
  constexpr std::size_t longest_run = 66000;
  static_assert(
      shortest_run < stream::InputStream::capacity && stream::InputStream::capacity < longest_run,
      "a run may fall short of the buffer or go past it");
  if (input.empty() || !provider.ConsumeBool()) return;
  const auto where = provider.ConsumeIntegralInRange<std::size_t>(0, input.size() - 1);
  const auto run = provider.ConsumeIntegralInRange<std::size_t>(shortest_run, longest_run);
  input.insert(where, run, input[where]);
}
