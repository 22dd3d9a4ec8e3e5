#include "turn_loop.h"

#include <cstdint>
#include <cstdlib>

#include "choose_target.h"
#include "read_mountains.h"
#include "stream/decimal_text.h"

namespace code {

namespace {

// The top-level handler's own writes: a refusal here changes nothing, so it is dropped.
template <typename Write>
void ignoring_failure(Write write) noexcept {
  try {
    write();
  } catch (const stream::FatalError&) {
  }
}

}  // namespace

void play_turns(stream::InputStream& input, stream::LineWriter& output, stream::LineWriter& log) {
  log.write_line("Start");
  for (std::int64_t turn = 1;; ++turn) {
    log.write_line("tour = ", stream::DecimalText(turn));
    const Mountains mountains = read_mountains(input);
    const stream::DecimalText answer(choose_target(mountains));
    log.write_line("target = ", answer);
    output.write_line("", answer);
  }
}

void report_fatal_error(const stream::FatalError& failure, stream::LineWriter& output,
                        stream::LineWriter& log) noexcept {
  ignoring_failure([&] { output.flush(); });
  ignoring_failure([&] { log.flush(); });
  ignoring_failure([&] { log.write_line("Fatal error: exception ", failure.what()); });
}

void run_player(stream::InputStream& input, stream::LineWriter& output, stream::LineWriter& log) {
  try {
    play_turns(input, output, log);
  } catch (const stream::FatalError& failure) {
    report_fatal_error(failure, output, log);
  }
  // No other clean-up: nothing else is to be written.
  std::_Exit(2);
}

}  // namespace code
