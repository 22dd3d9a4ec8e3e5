#pragma once

#include <cstddef>

#include "failure.h"
#include "system_calls.h"

namespace stream {

// Buffered input on one descriptor, read line by line. A line ends at a line feed only.
class InputStream {
 public:
  static constexpr std::size_t capacity = 65536;

  // Bytes before the buffer and past the received ones that can always be read, for a reader
  // that loads whole windows around a line; they are no part of the input, and those past the
  // received ones hold no line feed, so that such a reader finds only lines that have arrived.
  static constexpr std::size_t readable_before_begin = 32;
  static constexpr std::size_t readable_past_end = 32;

  // Constant: a static stream is set up at compile time. On descriptor 0 it is all zeros, and so
  // lies, buffer and all, in zeroed memory, which is not written until the first read.
  explicit constexpr InputStream(int descriptor) : descriptor_(descriptor) {}
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  ~InputStream() = default;

  // Hands the next line to `sink` as it arrives, in pieces: `sink.take(first, last)` takes the
  // bytes up to the first line feed and returns where it stopped, at that line feed or at
  // `last`. A line longer than the buffer comes in several pieces, so it needs no more memory;
  // a last line without a line feed still counts as a line. Fails with end of input when no
  // byte of a new line is left, or with the read's failure.
  template <typename Sink>
  MaybeFailure read_line(Sink& sink);

  // The bytes received and not yet read, for a reader that takes whole lines where they lie;
  // readable_before_begin bytes before them and readable_past_end bytes after them can be read.
  const char* buffered_begin() const { return buffer() + begin_; }
  // Marks the buffered bytes before `next` as read: whole lines, each with its line feed.
  void skip_to(const char* next) { begin_ = static_cast<std::size_t>(next - buffer()); }

 private:
  MaybeFailure receive_more();
  MaybeFailure give_up_taken_piece();
  void move_unread_to_front();
  MaybeFailure read_more();
  void set_end(std::size_t end);
  char* buffer() { return storage_ + readable_before_begin; }
  const char* buffer() const { return storage_ + readable_before_begin; }

  const int descriptor_;
  std::size_t begin_ = 0;      // first unread byte, the start of the current line
  std::size_t scanned_ = 0;    // while a line is read: its bytes before this went to the sink
  std::size_t end_ = 0;        // one past the last byte received
  bool line_started_ = false;  // some of the current line has left the buffer
  // The buffer, with the readable bytes before and after it.
  char storage_[readable_before_begin + capacity + readable_past_end] = {};
};

template <typename Sink>
MaybeFailure InputStream::read_line(Sink& sink) {
  scanned_ = begin_;
  for (;;) {
    const char* const received = buffer() + end_;
    const char* const stop = sink.take(buffer() + scanned_, received);
    if (stop != received) {
      begin_ = static_cast<std::size_t>(stop + 1 - buffer());
      line_started_ = false;
      return {};
    }
    scanned_ = end_;
    if (const MaybeFailure failure = receive_more()) {
      // The end of input after part of a line ends that line; before any of one, it is the end.
      if (*failure != Failure::end_of_input() || !line_started_) return failure;
      line_started_ = false;
      return {};
    }
  }
}

}  // namespace stream
