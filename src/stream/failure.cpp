#include "failure.h"

#include <cerrno>

namespace stream {

Failure Failure::refused(int error_number) noexcept {
  if (error_number == EAGAIN || error_number == EWOULDBLOCK) return {Kind::would_block, 0};
  return {Kind::system_error, error_number};
}

const char* Failure::what() const noexcept {
  switch (kind_) {
    case Kind::end_of_input:
      return "end of input";
    case Kind::malformed_value:
      return "malformed value";
    case Kind::would_block:
      return "would block";
    case Kind::system_error:
      break;
  }
  return "system error";
}

}  // namespace stream
