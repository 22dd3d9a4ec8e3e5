// The player as a user would write it with C stdio: fgets, strtoll and printf, each line
// flushed. It trusts its input to be valid lines and gives the player's answers on them.
#include <cstdio>
#include <cstdlib>

namespace {

// The value of a line: an optional "-", an optional 0x, 0o or 0b prefix, then digits and
// underscores. strtoll reads no 0o or 0b and no underscores, and with base 0 it would read a
// leading zero as octal, so the sign, the prefix and the underscores are taken here.
long long value_of(const char* line) {
  char digits[256];
  std::size_t size = 0;
  for (; *line != '\0' && *line != '\n'; ++line) {
    if (*line != '_') digits[size++] = *line;
  }
  digits[size] = '\0';
  const char* text = digits;
  const bool negative = *text == '-';
  if (negative) ++text;
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16;
  if (text[0] == '0' && (text[1] == 'o' || text[1] == 'O')) base = 8;
  if (text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) base = 2;
  if (base != 10) text += 2;
  const long long magnitude = std::strtoll(text, nullptr, base);
  return negative ? -magnitude : magnitude;
}

}  // namespace

int main() {
  std::fprintf(stderr, "Start\n");
  for (long long turn = 1;; ++turn) {
    std::fprintf(stderr, "tour = %lld\n", turn);
    long long values[8];
    for (long long& value : values) {
      char line[256];
      if (std::fgets(line, sizeof line, stdin) == nullptr) {
        std::fprintf(stderr, "Fatal error: exception End_of_file\n");
        return 2;
      }
      value = value_of(line);
    }
    long long target = values[0];
    for (int i = 1; i < 7; ++i) {
      if (values[i] < target) target = values[i];
    }
    std::fprintf(stderr, "target = %lld\n", target);
    std::printf("%lld\n", target);
    std::fflush(stdout);
  }
}
