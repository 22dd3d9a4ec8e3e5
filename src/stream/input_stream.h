#pragma once

#include <cstddef>
#include <string_view>

#include "system_calls.h"

namespace stream {

// A piece of a line: the line is every piece up to and including the one that ends it.
struct LinePiece {
  std::string_view bytes;
  bool ends_line = false;
};

// Buffered input on one descriptor, read line by line. A line ends at a line feed only.
class InputStream {
 public:
  static constexpr std::size_t capacity = 65536;

  InputStream(SystemCalls& system, int descriptor) : system_(system), descriptor_(descriptor) {}
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // The next piece of the current line, valid until the next call. A line longer than the
  // buffer comes in several pieces; a last line without a line feed still counts as a line.
  // Raises end of input when no byte of a new line is left, or the read error.
  LinePiece read_line_piece();

 private:
  LinePiece take_unread();
  void move_unread_to_front();
  bool read_more();

  SystemCalls& system_;
  const int descriptor_;
  std::size_t begin_ = 0;    // first unread byte
  std::size_t scanned_ = 0;  // unread bytes before this hold no line feed
  std::size_t end_ = 0;      // one past the last byte received
  bool line_started_ = false;
  char buffer_[capacity];
};

}  // namespace stream
