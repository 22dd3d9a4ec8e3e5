#include <unistd.h>

#include "code/turn_loop.h"
#include "stream/input_stream.h"
#include "stream/line_writer.h"
#include "stream/system_calls.h"

int main() {
  // Static rather than on the stack: the three 64 KiB buffers must not depend on the stack limit.
  static stream::PosixSystemCalls system;
  static stream::InputStream input(system, STDIN_FILENO);
  static stream::LineWriter output(system, STDOUT_FILENO);
  static stream::LineWriter log(system, STDERR_FILENO);
  code::run_player(input, output, log);
}
