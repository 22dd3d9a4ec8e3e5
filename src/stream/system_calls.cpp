/*
 * Issues the POSIX calls and folds their convention of -1 plus errno into one IoResult.
 */
#include "system_calls.h"

#include <unistd.h>

#include <cerrno>

namespace stream::system_calls {

namespace {

IoResult result_of(ssize_t count) {
  // A failure counts 0 bytes, so LineWriter notices it by comparing counts alone.
  if (count < 0) return {0, errno};
  return {static_cast<std::size_t>(count), 0};
}

}  // namespace

IoResult read(int descriptor, char* buffer, std::size_t size) {
  return result_of(::read(descriptor, buffer, size));
}

IoResult write(int descriptor, const char* data, std::size_t size) {
  return result_of(::write(descriptor, data, size));
}

}  // namespace stream::system_calls
