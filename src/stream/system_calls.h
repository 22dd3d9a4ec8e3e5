#pragma once

#include <cstddef>

namespace stream {

// The outcome of one read or write: a byte count, or the error number the system gave.
struct IoResult {
  std::size_t count = 0;
  int error = 0;
};

// The streams' only door to the system: every read and write goes through these two. The
// player links them to plain POSIX read(2) and write(2), one call each, nothing retried
// (system_calls.cpp); tests link their own, which play a script, so that they reach every
// fault path. Chosen at link time, the door costs the player nothing on its way to the system.
namespace system_calls {

IoResult read(int descriptor, char* buffer, std::size_t size);
IoResult write(int descriptor, const char* data, std::size_t size);

}  // namespace system_calls

}  // namespace stream
