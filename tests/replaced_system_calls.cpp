#include "replaced_system_calls.h"

#include <cstdlib>

namespace {

ReplacedSystemCalls* current = nullptr;

// A stream used with no replacement alive is a fault of the test.
ReplacedSystemCalls& current_or_abort() {
  if (current == nullptr) std::abort();
  return *current;
}

}  // namespace

ReplacedSystemCalls::ReplacedSystemCalls() : previous_(current) {
  current = this;
}

ReplacedSystemCalls::~ReplacedSystemCalls() {
  current = previous_;
}

namespace stream::system_calls {

IoResult read(int descriptor, char* buffer, std::size_t size) {
  return current_or_abort().read(descriptor, buffer, size);
}

IoResult write(int descriptor, const char* data, std::size_t size) {
  return current_or_abort().write(descriptor, data, size);
}

}  // namespace stream::system_calls
