// The whole turn loop and its handler over a scripted system-call layer: the two streams must
// carry the same bytes however the reads were cut and however the writes came back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "code/turn_loop.h"
#include "fuzzed_system_calls.h"

namespace {

FuzzedSystemCalls::Transcript play(std::string_view input, FuzzedDataProvider* faults) {
  FuzzedSystemCalls system(input, faults);
  auto in = std::make_unique<stream::InputStream>(system, 0);
  auto out = std::make_unique<stream::LineWriter>(system, 1);
  auto log = std::make_unique<stream::LineWriter>(system, 2);
  if (code::run_player(*in, *out, *log) != 2) std::abort();
  return system.written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string input = provider.ConsumeRandomLengthString(size);
  if (play(input, &provider) != play(input, nullptr)) std::abort();
  return 0;
}
