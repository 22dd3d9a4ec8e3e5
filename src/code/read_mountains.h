#pragma once

#include "mountains.h"
#include "stream/input_stream.h"

namespace code {

// Reads and converts the turn's lines one by one; the first line that fails ends the turn.
Mountains read_mountains(stream::InputStream& input);

}  // namespace code
