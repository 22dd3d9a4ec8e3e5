#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "line_tail.h"

namespace stream {

// The decimal text of an integer: "-" if negative, then the digits, no leading zeros. It is the
// tail of a line, so that its line and a head's line with it are written from where they lie.
class DecimalText {
 public:
  explicit DecimalText(std::int64_t value);

  // The text and its line feed.
  std::string_view line() const { return tail_.line(size_); }
  // `head`, of at most LineTail::head_room bytes, then line().
  std::string_view line_after(std::string_view head) { return tail_.line_after(head, size_); }

 private:
  LineTail tail_;
  std::size_t size_;
};

}  // namespace stream
