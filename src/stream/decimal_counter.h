#pragma once

#include <cstddef>
#include <string_view>

#include "decimal_text.h"

namespace stream {

// A count from zero up, kept as its decimal text and counted up in place: the next text costs a
// digit or two, where the text of a number made afresh costs its whole conversion.
class DecimalCounter {
 public:
  // The last digit goes up by one; a 9 turns to 0 and carries to the digit before. When every
  // digit carries, the zeros get a 1 before them.
  void count_up() {
    std::size_t digit = size_;
    while (digit != 0 && text_[digit - 1] == '9') text_[--digit] = '0';
    if (digit != 0) {
      ++text_[digit - 1];
    } else {
      text_[0] = '1';
      text_[size_++] = '0';
    }
  }

  std::string_view view() const { return {text_, size_}; }
  // As DecimalText's: the text first and zeros after it, for one copy of a fixed size. It has
  // room for every count below 10^20.
  const char* room_data() const { return text_; }

 private:
  char text_[DecimalText::room] = {'0'};
  std::size_t size_ = 1;
};

}  // namespace stream
