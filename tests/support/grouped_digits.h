#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `digits` grouped in threes from the right by underscores: "1234567" becomes "1_234_567".
inline std::string grouped_by_threes(std::string_view digits) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) text += '_';
    text += digits[i];
  }
  return text;
}
