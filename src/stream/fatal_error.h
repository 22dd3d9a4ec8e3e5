#pragma once

#include <exception>
#include <string_view>

namespace stream {

// A failure that ends the program. It carries the exact failure text of the fatal-error line.
class FatalError final : public std::exception {
 public:
  static FatalError end_of_file();
  static FatalError malformed_value();
  // A read or write the system refused with this error number.
  static FatalError system_error(int error_number);

  const char* what() const noexcept override { return text_; }

 private:
  explicit FatalError(std::string_view text);
  FatalError& append(std::string_view text);

  // A fixed buffer, so that the text itself needs no allocation. Longer texts are cut to fit.
  char text_[256];
  std::size_t size_ = 0;
};

}  // namespace stream
