#include "line_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure.h"

namespace stream {

MaybeFailure LineWriter::write_line(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size < capacity - end_) {  // the line and its line feed fit, as they nearly always do
    for (const std::string_view piece : pieces) {
      std::memcpy(buffer_ + end_, piece.data(), piece.size());
      end_ += piece.size();
    }
    buffer_[end_++] = '\n';
    return flush();
  }
  for (const std::string_view piece : pieces) {
    if (const auto failure = put(piece)) return failure;
  }
  if (const auto failure = put("\n")) return failure;
  return flush();
}

// Bytes a refused write left come first: the line goes behind them.
MaybeFailure LineWriter::write_behind_pending(std::string_view line) {
  if (const auto failure = put(line)) return failure;
  return flush();
}

// The system took less than the whole line written in place: the line becomes the pending
// bytes, of which it took `result`, and the flush goes on from there.
MaybeFailure LineWriter::keep_rest(std::string_view line, IoResult result) {
  std::memcpy(buffer_, line.data(), line.size());
  end_ = line.size();
  return flush_rest(result);
}

// Puts the text behind whatever is pending, flushing each time the buffer is full.
MaybeFailure LineWriter::put(std::string_view text) {
  while (!text.empty()) {
    if (end_ == capacity) {
      if (const auto failure = flush()) return failure;
    }
    const std::size_t count = std::min(text.size(), capacity - end_);
    std::memcpy(buffer_ + end_, text.data(), count);
    end_ += count;
    text.remove_prefix(count);
  }
  return {};
}

// Goes on from a write that did not take all that was pending: it was refused, or took part.
MaybeFailure LineWriter::flush_rest(IoResult result) {
  for (;;) {
    if (result.error != 0) result = write_after_refusal(result.error);
    if (result.error != 0) return Failure::refused(result.error);
    // A write that takes nothing would be issued forever: like a full disk, it is refused.
    if (result.count == 0) return Failure::refused(ENOSPC);
    begin_ += result.count;
    if (begin_ == end_) break;
    result = system_calls::write(descriptor_, buffer_ + begin_, end_ - begin_);
  }
  begin_ = end_ = 0;
  return {};
}

// Issues a refused write again while a signal interrupts it. A stream that would block gets
// one more chance, for a single byte: a non-blocking pipe refuses a short write whole when it
// has less room than that, yet may take one byte. Returns the first write that is not refused,
// or the refusal that ends the flush.
IoResult LineWriter::write_after_refusal(int error) {
  std::size_t size = end_ - begin_;
  bool single_byte_tried = false;
  for (;;) {
    if ((error == EAGAIN || error == EWOULDBLOCK) && !single_byte_tried) {
      size = 1;
      single_byte_tried = true;
    } else if (error != EINTR) {
      return {0, error};
    }
    const IoResult result = system_calls::write(descriptor_, buffer_ + begin_, size);
    if (result.error == 0) return result;
    error = result.error;
  }
}

}  // namespace stream
