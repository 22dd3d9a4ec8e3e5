#pragma once

#include "mountains.h"
#include "stream/failure.h"
#include "stream/input_stream.h"

namespace code {

// Reads and converts the turn's eight lines one by one into `mountains`. The first line that
// cannot be read or converted fails at once, before any further line is read.
stream::MaybeFailure read_mountains(stream::InputStream& input, Mountains& mountains);

}  // namespace code
