#pragma once

#include <cstddef>
#include <string_view>

#include "line_tail.h"

namespace stream {

// A count from zero up, kept as its decimal text and counted up in place: the next text costs a
// digit or two, where the text of a number made afresh costs its whole conversion. Like
// DecimalText, it is the tail of a line; it has room for every count below 10^20.
class DecimalCounter {
 public:
  DecimalCounter() {
    char* const text = tail_.text();
    text[0] = '0';
    text[1] = '\n';
  }

  // The last digit goes up by one; a 9 turns to 0 and carries to the digit before. When every
  // digit carries, the zeros get a 1 before them, and the line feed moves one on.
  void count_up() {
    char* const text = tail_.text();
    std::size_t digit = size_;
    while (digit != 0 && text[digit - 1] == '9') text[--digit] = '0';
    if (digit != 0) {
      ++text[digit - 1];
    } else {
      text[0] = '1';
      text[size_++] = '0';
      text[size_] = '\n';
    }
  }

  // `head`, of at most LineTail::head_room bytes, then the text and its line feed.
  std::string_view line_after(std::string_view head) { return tail_.line_after(head, size_); }

 private:
  LineTail tail_;
  std::size_t size_ = 1;
};

}  // namespace stream
