/*
 * Builds each failure's text inside the error object: a factory starts it through the constructor,
 * and append adds any further pieces, keeping it terminated after each.
 */
#include "fatal_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace stream {

FatalError::FatalError(std::string_view text) {
  text_[0] = '\0';
  append(text);
}

FatalError& FatalError::append(std::string_view text) {
  // One byte is held back for the terminator, so size_ stops at 255 and a full buffer takes 0
  // bytes more.
  const std::size_t count = std::min(text.size(), sizeof text_ - 1 - size_);
  std::memcpy(text_ + size_, text.data(), count);
  size_ += count;
  text_[size_] = '\0';
  return *this;
}

FatalError FatalError::end_of_file() {
  return FatalError("End_of_file");
}

FatalError FatalError::malformed_value() {
  return FatalError("Failure(\"int_of_string\")");
}

FatalError FatalError::system_error(int error_number) {
  if (error_number == EAGAIN || error_number == EWOULDBLOCK) return FatalError("Sys_blocked_io");
  // The program never sets a locale, so this is the C locale's message.
  return FatalError("Sys_error(\"").append(std::strerror(error_number)).append("\")");
}

}  // namespace stream
