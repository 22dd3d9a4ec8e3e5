#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "failure.h"
#include "system_calls.h"

namespace stream {

// Buffered output on one descriptor that hands every line to the system as soon as it is put.
class LineWriter {
 public:
  static constexpr std::size_t capacity = 65536;

  explicit LineWriter(int descriptor) : descriptor_(descriptor) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter() = default;

  // Puts the pieces and a line feed behind whatever is pending, then flushes.
  MaybeFailure write_line(std::initializer_list<std::string_view> pieces);
  // Writes `line`, which ends in its line feed and is shorter than the buffer, from where it
  // lies when nothing is pending, and keeps only what the system does not take.
  MaybeFailure write_line_in_place(std::string_view line) {
    assert(line.size() < capacity);
    if (begin_ != end_) [[unlikely]] {
      return write_behind_pending(line);
    }
    const IoResult result = system_calls::write(descriptor_, line.data(), line.size());
    if (result.count != line.size()) [[unlikely]] {
      return keep_rest(line, result);
    }
    return {};
  }
  // Writes out every pending byte. A refused write fails and keeps the bytes it did not take.
  MaybeFailure flush() {
    if (begin_ == end_) return {};
    const IoResult result = system_calls::write(descriptor_, buffer_ + begin_, end_ - begin_);
    if (result.count != end_ - begin_) return flush_rest(result);
    begin_ = end_ = 0;
    return {};
  }

 private:
  MaybeFailure write_behind_pending(std::string_view line);
  MaybeFailure keep_rest(std::string_view line, IoResult result);
  MaybeFailure put(std::string_view text);
  MaybeFailure flush_rest(IoResult result);
  IoResult write_after_refusal(int error);

  const int descriptor_;
  std::size_t begin_ = 0;  // first pending byte
  std::size_t end_ = 0;    // one past the last pending byte
  char buffer_[capacity];
};

}  // namespace stream
