#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stream {

// The decimal text of an integer: "-" if negative, then the digits, no leading zeros.
class DecimalText {
 public:
  // Room for the sign and the 19 digits of the largest 64-bit magnitude.
  static constexpr std::size_t room = 20;

  explicit DecimalText(std::int64_t value);

  std::string_view view() const { return {text_, size_}; }
  // The whole room, the text first and zeros after it: copying all of it is one copy of a
  // fixed size.
  const char* room_data() const { return text_; }

 private:
  char text_[room] = {};
  std::size_t size_;
};

}  // namespace stream
