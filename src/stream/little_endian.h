#pragma once

// Words kept in memory with their lowest byte first, whatever the machine's byte order: a copy,
// byte-swapped on a big-endian machine, as fast_float's read8_to_u64 does. The cross-built
// tests run the swap on a big-endian machine.
#include <bit>
#include <cstddef>
#include <cstring>

namespace stream {

template <typename Word>
constexpr Word byte_swapped(Word word) {
  Word swapped = 0;
  for (std::size_t i = 0; i < sizeof word; ++i) {
    swapped = static_cast<Word>(swapped << 8 | (word & 0xFF));
    word = static_cast<Word>(word >> 8);
  }
  return swapped;
}

// The word whose bytes are those from `bytes` on, the first lowest.
template <typename Word>
Word load_little_endian(const unsigned char* bytes) {
  Word word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = byte_swapped(word);
  return word;
}

// Puts the word's bytes from `out` on, the lowest first.
template <typename Word>
void store_little_endian(char* out, Word word) {
  if constexpr (std::endian::native == std::endian::big) word = byte_swapped(word);
  std::memcpy(out, &word, sizeof word);
}

}  // namespace stream
