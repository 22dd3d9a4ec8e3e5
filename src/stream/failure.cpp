/*
 * Sorts a refused call's error number into would_block, which drops the number, or system_error,
 * which keeps it.
 */
#include "failure.h"

#include <cerrno>

namespace stream {

Failure Failure::refused(int error_number) noexcept {
  if (error_number == EAGAIN || error_number == EWOULDBLOCK) return {Kind::would_block, 0};
  return {Kind::system_error, error_number};
}

}  // namespace stream
