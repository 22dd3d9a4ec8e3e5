#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "decimal_text.h"
#include "failure.h"
#include "system_calls.h"

namespace stream {

// Buffered output on one descriptor that hands every line to the system as soon as it is put.
class LineWriter {
 public:
  static constexpr std::size_t capacity = 65536;

  LineWriter(SystemCalls& system, int descriptor) : system_(system), descriptor_(descriptor) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter() = default;

  // Puts the pieces and a line feed behind whatever is pending, then flushes.
  MaybeFailure write_line(std::initializer_list<std::string_view> pieces);
  // Puts head (a string literal), the number's text and a line feed behind whatever is
  // pending, then flushes. `NumberText` is DecimalText or DecimalCounter, whose text is at the
  // start of a room of DecimalText::room bytes.
  template <std::size_t head_room, typename NumberText>
  MaybeFailure write_line(const char (&head)[head_room], const NumberText& number);
  // Writes out every pending byte. A refused write fails and keeps the bytes it did not take.
  MaybeFailure flush() {
    if (begin_ == end_) return {};
    return flush_pending(begin_, end_);
  }

 private:
  // Writes out the pending bytes from `begin` to `end`, which are begin_ and end_: passed, so
  // that a caller that has just put bytes through a char pointer, which may alias anything,
  // need not load them again.
  MaybeFailure flush_pending(std::size_t begin, std::size_t end) {
    // Nearly always the system takes the whole line at once; all else is out of line.
    const IoResult result = system_.write(descriptor_, buffer_ + begin, end - begin);
    if (result.count != end - begin) [[unlikely]] {
      return flush_rest(result);
    }
    begin_ = end_ = 0;
    return {};
  }

  MaybeFailure put(std::string_view text);
  MaybeFailure flush_rest(IoResult result);
  IoResult write_after_refusal(int error);

  SystemCalls& system_;
  const int descriptor_;
  std::size_t begin_ = 0;  // first pending byte
  std::size_t end_ = 0;    // one past the last pending byte
  char buffer_[capacity];
};

template <std::size_t head_room, typename NumberText>
MaybeFailure LineWriter::write_line(const char (&head)[head_room], const NumberText& number) {
  constexpr std::size_t head_size = head_room - 1;  // without the literal's NUL
  const std::size_t begin = begin_;
  const std::size_t end = end_;
  if (head_size + DecimalText::room < capacity - end) [[likely]] {
    // Copies of fixed sizes, which the compiler turns into a few moves. The number's whole room
    // goes: what follows its text is overwritten by the line feed or lies past the pending
    // bytes.
    const std::size_t size = head_size + number.view().size();
    char* const line = buffer_ + end;
    std::copy_n(head, head_size, line);
    std::copy_n(number.room_data(), DecimalText::room, line + head_size);
    line[size] = '\n';
    const std::size_t line_end = end + size + 1;
    end_ = line_end;
    return flush_pending(begin, line_end);
  }
  return write_line({std::string_view(head, head_size), number.view()});
}

}  // namespace stream
