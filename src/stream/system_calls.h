#pragma once

#include <cstddef>

namespace stream {

// The outcome of one read or write: a byte count, or the error number the system gave.
struct IoResult {
  std::size_t count = 0;
  int error = 0;
};

// The streams' only door to the system: every read and write goes through it, so that tests can
// script every fault path.
class SystemCalls {
 public:
  virtual IoResult read(int descriptor, char* buffer, std::size_t size) = 0;
  virtual IoResult write(int descriptor, const char* data, std::size_t size) = 0;

 protected:
  ~SystemCalls() = default;
};

// Plain POSIX read(2) and write(2), one call each, nothing retried.
// Final, so never a base: its public destructor needs no virtual.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class PosixSystemCalls final : public SystemCalls {
 public:
  IoResult read(int descriptor, char* buffer, std::size_t size) override;
  IoResult write(int descriptor, const char* data, std::size_t size) override;
};

}  // namespace stream
