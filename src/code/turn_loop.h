#pragma once

#include "stream/input_stream.h"
#include "stream/line_writer.h"

namespace code {

// The game: logs "Start", plays turns until a failure ends them, writes the fatal-error line
// and returns the exit status, which is always 2. It never ends the process itself.
int run_player(stream::InputStream& input, stream::LineWriter& output, stream::LineWriter& log);

}  // namespace code
