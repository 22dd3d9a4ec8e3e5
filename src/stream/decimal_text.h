#pragma once

#include <cstdint>
#include <string_view>

namespace stream {

// The decimal text of an integer: "-" if negative, then the digits, no leading zeros.
class DecimalText {
 public:
  explicit DecimalText(std::int64_t value);

  std::string_view view() const { return {digits_ + start_, sizeof digits_ - start_}; }

 private:
  // Room for the sign and the 19 digits of the largest 64-bit magnitude.
  char digits_[20];
  std::size_t start_ = sizeof digits_;
};

}  // namespace stream
