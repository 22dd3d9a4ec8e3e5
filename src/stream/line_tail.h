#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace stream {

// A short text laid out as the tail of a line: behind room for a head and before its line feed,
// so that the text's own line, and a head's line with it, are written from where they lie.
class LineTail {
 public:
  static constexpr std::size_t head_room = 16;  // for a short head, such as a name and " = "
  static constexpr std::size_t text_room = 20;  // the sign and the 19 digits of a 64-bit number

  // Provided, not defaulted, so that the bytes stay unset: zeros would cost every turn a few
  // stores, and a byte is read only once written.
  LineTail() {}  // NOLINT(modernize-use-equals-default)

  char* text() { return bytes_ + head_room; }
  const char* text() const { return bytes_ + head_room; }
  // The text, of `size` bytes, with the line feed that must follow it.
  std::string_view line(std::size_t size) const {
    assert(size <= text_room);
    return {text(), size + 1};
  }
  // `head`, of at most head_room bytes, copied in just before the text, and then line(size).
  std::string_view line_after(std::string_view head, std::size_t size) {
    assert(head.size() <= head_room && size <= text_room);
    char* const first = text() - head.size();
    std::memcpy(first, head.data(), head.size());
    return {first, head.size() + size + 1};
  }

 private:
  char bytes_[head_room + text_room + 1];
};

}  // namespace stream
