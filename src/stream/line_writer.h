#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "decimal_text.h"
#include "system_calls.h"

namespace stream {

// Buffered output on one descriptor that hands every line to the system as soon as it is put.
class LineWriter {
 public:
  static constexpr std::size_t capacity = 65536;

  LineWriter(SystemCalls& system, int descriptor) : system_(system), descriptor_(descriptor) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Puts the pieces and a line feed behind whatever is pending, then flushes.
  void write_line(std::initializer_list<std::string_view> pieces);
  // Puts head, the number's text and a line feed behind whatever is pending, then flushes.
  void write_line(std::string_view head, const DecimalText& number);
  // Writes out every pending byte. A refused write raises and keeps the bytes it did not take.
  void flush();

 private:
  void put(std::string_view text);
  IoResult write_pending(std::size_t size);

  SystemCalls& system_;
  const int descriptor_;
  std::size_t begin_ = 0;  // first pending byte
  std::size_t end_ = 0;    // one past the last pending byte
  char buffer_[capacity];
};

}  // namespace stream
