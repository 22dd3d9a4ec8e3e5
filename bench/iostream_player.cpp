// The player as a user would write it with iostreams: std::getline, std::stoll and
// std::cout << ... << std::endl, with the streams as they start (synchronised with C stdio,
// std::cerr unbuffered). It trusts its input to be valid lines and gives the player's answers
// on them.
#include <algorithm>
#include <iostream>
#include <string>

namespace {

// The value of a line: an optional "-", an optional 0x, 0o or 0b prefix, then digits and
// underscores. std::stoll reads no 0o or 0b and no underscores, and with base 0 it would read
// a leading zero as octal, so the sign, the prefix and the underscores are taken here.
long long value_of(std::string line) {
  std::erase(line, '_');
  const bool negative = line.starts_with('-');
  std::string digits = line.substr(negative ? 1 : 0);
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0') {
    const char letter = digits[1];
    if (letter == 'x' || letter == 'X') base = 16;
    if (letter == 'o' || letter == 'O') base = 8;
    if (letter == 'b' || letter == 'B') base = 2;
    if (base != 10) digits.erase(0, 2);
  }
  const long long magnitude = std::stoll(digits, nullptr, base);
  return negative ? -magnitude : magnitude;
}

}  // namespace

int main() {
  std::cerr << "Start" << std::endl;
  for (long long turn = 1;; ++turn) {
    std::cerr << "tour = " << turn << std::endl;
    long long values[8];
    for (long long& value : values) {
      std::string line;
      if (!std::getline(std::cin, line)) {
        std::cerr << "Fatal error: exception End_of_file" << std::endl;
        return 2;
      }
      value = value_of(line);
    }
    const long long target = *std::min_element(values, values + 7);
    std::cerr << "target = " << target << std::endl;
    std::cout << target << std::endl;
  }
}
