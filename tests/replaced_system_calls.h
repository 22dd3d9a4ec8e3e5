#pragma once

#include <cstddef>

#include "stream/system_calls.h"

// The streams' system calls as a test links them: each call goes to the ReplacedSystemCalls
// made last that is still alive, so that a test takes over the system by making one. Made and
// ended in nested order, as objects on the stack and their members are.
class ReplacedSystemCalls {
 public:
  ReplacedSystemCalls();
  ReplacedSystemCalls(const ReplacedSystemCalls&) = delete;
  ReplacedSystemCalls& operator=(const ReplacedSystemCalls&) = delete;
  virtual ~ReplacedSystemCalls();

  virtual stream::IoResult read(int descriptor, char* buffer, std::size_t size) = 0;
  virtual stream::IoResult write(int descriptor, const char* data, std::size_t size) = 0;

 private:
  ReplacedSystemCalls* previous_;
};
