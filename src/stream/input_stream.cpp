#include "input_stream.h"

#include <cerrno>
#include <cstring>

#include "fatal_error.h"

namespace stream {

LinePiece InputStream::read_line_piece() {
  for (;;) {
    const char* unread = buffer_ + begin_;
    const char* scan = buffer_ + scanned_;
    if (const auto* line_feed =
            static_cast<const char*>(std::memchr(scan, '\n', end_ - scanned_))) {
      const LinePiece piece{{unread, static_cast<std::size_t>(line_feed - unread)}, true};
      begin_ = scanned_ = static_cast<std::size_t>(line_feed + 1 - buffer_);
      line_started_ = false;
      return piece;
    }
    scanned_ = end_;
    if (end_ - begin_ == capacity) return take_unread();
    move_unread_to_front();
    if (read_more()) continue;
    // The input ended. Unread bytes go out as a piece, and the stream is read once more
    // before the end is taken as final: bytes that arrive then continue the same line.
    if (begin_ != end_) return take_unread();
    if (line_started_) {
      line_started_ = false;
      return {{}, true};
    }
    throw FatalError::end_of_file();
  }
}

// Hands every unread byte over as a piece of the current line; they stay valid until the
// next read overwrites them.
LinePiece InputStream::take_unread() {
  const LinePiece piece{{buffer_ + begin_, end_ - begin_}, false};
  begin_ = scanned_ = end_ = 0;
  line_started_ = true;
  return piece;
}

void InputStream::move_unread_to_front() {
  if (begin_ == 0) return;
  std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
  end_ -= begin_;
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
  if (result.error != 0) throw FatalError::system_error(result.error);
  end_ += result.count;
  return result.count != 0;
}

}  // namespace stream
