#include "input_stream.h"

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace stream {

// Gets more bytes of the current line, all of whose buffered bytes the sink has taken. Fails
// with end of input when the input has ended with no more bytes, or with the read's failure.
MaybeFailure InputStream::receive_more() {
  // A full buffer without a line feed: its bytes leave it as a piece of the line.
  if (end_ - begin_ == capacity) return give_up_taken_piece();
  move_unread_to_front();
  const MaybeFailure failure = read_more();
  // At the end of input, unread bytes leave as a piece, and the stream is read once more before
  // the end is taken as final: bytes that arrive then continue the same line.
  if (failure && *failure == Failure::end_of_input() && begin_ != end_) {
    return give_up_taken_piece();
  }
  return failure;
}

// Empties the buffer of the current line's bytes, all of which the sink has taken, so that the
// line goes on in a later piece. Returns no failure: the line goes on.
MaybeFailure InputStream::give_up_taken_piece() {
  begin_ = scanned_ = 0;
  set_end(0);
  line_started_ = true;
  return {};
}

void InputStream::move_unread_to_front() {
  if (begin_ == 0) return;
  std::memmove(buffer(), buffer() + begin_, end_ - begin_);
  set_end(end_ - begin_);
  scanned_ -= begin_;
  begin_ = 0;
}

// One read into all the free space, issued again while a signal interrupts it. Fails with end
// of input when the read gives no byte.
MaybeFailure InputStream::read_more() {
  IoResult result;
  do {
    result = system_calls::read(descriptor_, buffer() + end_, capacity - end_);
  } while (result.error == EINTR);
  if (result.error != 0) return Failure::refused(result.error);
  if (result.count == 0) return Failure::end_of_input();
  set_end(end_ + result.count);
  return {};
}

// Moves the end of the received bytes and clears the readable ones past it of what earlier
// reads left there, line feeds above all.
void InputStream::set_end(std::size_t end) {
  end_ = end;
  std::memset(buffer() + end, 0, readable_past_end);
}

}  // namespace stream
