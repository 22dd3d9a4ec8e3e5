/*
 * Fills one turn's values through the stream's integer reader, returning its failure unchanged.
 */
#include "read_mountains.h"

#include "stream/read_integers.h"

namespace code {

stream::MaybeFailure read_mountains(stream::InputStream& input, Mountains& mountains) {
  return stream::read_integers(input, mountains);
}

}  // namespace code
