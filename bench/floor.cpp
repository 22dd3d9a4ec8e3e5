// The I/O floor: the player's system calls and nothing else. One 64 KiB input buffer, read only
// when it holds no complete line; a "Start" line, then per turn the same three writes: "tour =
// N" before the turn is read, "target = X" and "X" after it. Each line is one write(2) straight
// from an array on the stack, with no output buffer and no check of the result. Nothing is
// parsed or chosen: the answer is the turn's first line as it stands, cut to 64 bytes (of a
// line longer than the buffer, only what its last buffer held). A read that fails or returns
// nothing is the end of input, and bytes after the last line feed are no line. At the end it
// exits with 2, after the End_of_file line if the end came between turns. Whatever the player
// costs beyond this program is its own.
#include <unistd.h>

#include <cstring>

namespace {

constexpr long capacity = 65536;
char input[capacity];
long begin = 0, end = 0;

// The next line, without its line feed, or nullptr at the end of input.
const char* next_line(long& size) {
  for (;;) {
    if (const auto* line_feed =
            static_cast<const char*>(std::memchr(input + begin, '\n', end - begin))) {
      const char* line = input + begin;
      size = line_feed - line;
      begin += size + 1;
      return line;
    }
    // A line longer than the buffer: its bytes matter to no one here.
    if (end - begin == capacity) begin = end;
    std::memmove(input, input + begin, end - begin);
    end -= begin;
    begin = 0;
    const ssize_t count = ::read(0, input + end, capacity - end);
    if (count <= 0) return nullptr;
    end += count;
  }
}

void write_line(int descriptor, char* line, long size) {
  line[size] = '\n';
  [[maybe_unused]] const ssize_t unchecked = ::write(descriptor, line, size + 1);
}

}  // namespace

int main() {
  char log[128] = "Start";
  write_line(2, log, 5);
  // The turn counter kept as text, counted up in place.
  char tour[32] = "tour = 0";
  long tour_size = 8;
  for (;;) {
    char* digit = tour + tour_size - 1;
    while (*digit == '9') *digit-- = '0';
    if (*digit == ' ') {
      std::memmove(digit + 2, digit + 1, tour + tour_size - digit - 1);
      *++digit = '0';
      ++tour_size;
    }
    ++*digit;
    write_line(2, tour, tour_size);
    long size = 0, first_size = 0;
    const char* first = next_line(first_size);
    char answer[80] = "target = ";
    if (first == nullptr) break;
    first_size = first_size < 64 ? first_size : 64;
    std::memcpy(answer + 9, first, first_size);
    for (int line = 1; line < 8; ++line) {
      if (next_line(size) == nullptr) return 2;
    }
    write_line(2, answer, 9 + first_size);
    write_line(1, answer + 9, first_size);
  }
  std::memcpy(log, "Fatal error: exception End_of_file", 34);
  write_line(2, log, 34);
  return 2;
}
