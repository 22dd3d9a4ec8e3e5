#include "decimal_text.h"

namespace stream {

DecimalText::DecimalText(std::int64_t value) {
  // Unsigned negation keeps the most negative value exact.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    digits_[--start_] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits_[--start_] = '-';
}

}  // namespace stream
