#pragma once

#include <cstdint>
#include <span>

#include "failure.h"
#include "input_stream.h"

namespace stream {

// Reads the next lines of `input`, one integer line for each of `values`, in order. The first
// line that cannot be read, or is not an integer, ends the read with its failure before any
// further line is read.
MaybeFailure read_integers(InputStream& input, std::span<std::int64_t> values);

}  // namespace stream
