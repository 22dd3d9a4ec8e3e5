#pragma once

#include "stream/fatal_error.h"
#include "stream/input_stream.h"
#include "stream/line_writer.h"

namespace code {

// Logs "Start", then plays turns until a failure escapes.
[[noreturn]] void play_turns(stream::InputStream& input, stream::LineWriter& output,
                             stream::LineWriter& log);

// Writes what the failure left pending, then the fatal-error line. Refusals are ignored here:
// the process ends with status 2 whatever they are.
void report_fatal_error(const stream::FatalError& failure, stream::LineWriter& output,
                        stream::LineWriter& log) noexcept;

// The program: plays turns, and ends the process with status 2 at the first failure.
[[noreturn]] void run_player(stream::InputStream& input, stream::LineWriter& output,
                             stream::LineWriter& log);

}  // namespace code
