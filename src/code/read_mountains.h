#pragma once

#include "mountains.h"
#include "stream/input_stream.h"

namespace code {

// Reads and converts the turn's eight lines one by one. The first line that cannot be read or
// converted raises its failure at once, before any further line is read.
Mountains read_mountains(stream::InputStream& input);

}  // namespace code
