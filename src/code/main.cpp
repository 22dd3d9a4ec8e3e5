#include <unistd.h>

#include <cstdlib>

#include "code/turn_loop.h"
#include "stream/input_stream.h"
#include "stream/line_writer.h"

int main() {
  // Static rather than on the stack: the three 64 KiB buffers must not depend on the stack limit.
  // The input stream is set up at compile time, and is all zeros on standard input, descriptor
  // 0, so its buffer lies in zeroed memory, out of the file (on another descriptor it would put
  // 64 KiB in the file). The writers, whose buffers need no zeros, are set up on the way in, so
  // that their buffers stay out of the file and out of memory until used.
  static constinit stream::InputStream input(STDIN_FILENO);
  static stream::LineWriter output(STDOUT_FILENO);
  static stream::LineWriter log(STDERR_FILENO);
  // Straight out: every line has been written, and there is nothing else to clean up.
  std::_Exit(code::run_player(input, output, log));
}
