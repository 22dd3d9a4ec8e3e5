#include "line_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure.h"

namespace stream {

void LineWriter::write_line(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size < capacity - end_) {  // the line and its line feed fit, as they nearly always do
    for (const std::string_view piece : pieces) {
      std::memcpy(buffer_ + end_, piece.data(), piece.size());
      end_ += piece.size();
    }
    buffer_[end_++] = '\n';
  } else {
    for (const std::string_view piece : pieces) put(piece);
    put("\n");
  }
  flush();
}

void LineWriter::write_line(std::string_view head, const DecimalText& number) {
  if (head.size() + DecimalText::room < capacity - end_) {  // as it nearly always does
    // The number's whole room goes in one copy of a fixed size; what follows its text is then
    // overwritten by the line feed or lies past the pending bytes.
    std::memcpy(buffer_ + end_, head.data(), head.size());
    std::memcpy(buffer_ + end_ + head.size(), number.room_data(), DecimalText::room);
    end_ += head.size() + number.view().size();
    buffer_[end_++] = '\n';
    flush();
  } else {
    write_line({head, number.view()});
  }
}

void LineWriter::put(std::string_view text) {
  while (!text.empty()) {
    if (end_ == capacity) flush();
    const std::size_t count = std::min(text.size(), capacity - end_);
    std::memcpy(buffer_ + end_, text.data(), count);
    end_ += count;
    text.remove_prefix(count);
  }
}

void LineWriter::flush() {
  while (begin_ != end_) {
    IoResult result = write_pending(end_ - begin_);
    // A stream that would block gets one more chance, for a single byte: a non-blocking pipe
    // refuses a short write whole when it has less room than that, yet may take one byte.
    if (result.error == EAGAIN || result.error == EWOULDBLOCK) result = write_pending(1);
    if (result.error != 0) throw Failure::refused(result.error);
    // A write that takes nothing would be issued forever: like a full disk, it is refused.
    if (result.count == 0) throw Failure::refused(ENOSPC);
    begin_ += result.count;
  }
  begin_ = end_ = 0;
}

// One write of the first `size` pending bytes, issued again while a signal interrupts it.
IoResult LineWriter::write_pending(std::size_t size) {
  IoResult result;
  do {
    result = system_.write(descriptor_, buffer_ + begin_, size);
  } while (result.error == EINTR);
  return result;
}

}  // namespace stream
