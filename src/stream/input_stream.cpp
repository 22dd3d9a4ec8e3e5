#include "input_stream.h"

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace stream {

// Gets more bytes of the current line, all of whose buffered bytes the sink has taken.
// Returns false when the input has ended after part of the line: that part is the line.
bool InputStream::receive_more() {
  // A full buffer without a line feed: its bytes leave it as a piece of the line.
  if (end_ - begin_ == capacity) return give_up_taken_piece();
  move_unread_to_front();
  if (read_more()) return true;
  // The input ended. Unread bytes leave as a piece, and the stream is read once more before
  // the end is taken as final: bytes that arrive then continue the same line.
  if (begin_ != end_) return give_up_taken_piece();
  if (line_started_) {
    line_started_ = false;
    return false;
  }
  throw Failure::end_of_input();
}

// Empties the buffer of the current line's bytes, all of which the sink has taken, so that the
// line goes on in a later piece. Returns true: the line goes on.
bool InputStream::give_up_taken_piece() {
  begin_ = scanned_ = 0;
  mark_end(0);
  line_started_ = true;
  return true;
}

void InputStream::move_unread_to_front() {
  if (begin_ == 0) return;
  std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
  mark_end(end_ - begin_);
  scanned_ -= begin_;
  begin_ = 0;
}

// One read into all the free space, issued again while a signal interrupts it.
// Returns false at the end of input.
bool InputStream::read_more() {
  IoResult result;
  do {
    result = system_.read(descriptor_, buffer_ + end_, capacity - end_);
  } while (result.error == EINTR);
  if (result.error != 0) throw Failure::refused(result.error);
  mark_end(end_ + result.count);
  return result.count != 0;
}

}  // namespace stream
