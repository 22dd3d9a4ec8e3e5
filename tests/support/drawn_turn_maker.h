#pragma once

#include <cstdint>
#include <string>

#include "turn_maker.h"

// How a line writes its value: in decimal, in hexadecimal ("-0x1f"), or in decimal with its
// digits grouped in threes by underscores ("-1_234_567").
enum class LineForm { decimal, hexadecimal, grouped };

struct DrawnLine {
  std::int64_t value;
  LineForm form;
};

// Appends `line` in its form, with its line feed, to `text`.
inline void append_drawn_line(std::string& text, DrawnLine line) {
  const std::uint64_t magnitude =
      line.value < 0 ? 0 - static_cast<std::uint64_t>(line.value) : line.value;
  if (line.value < 0) text += '-';
  switch (line.form) {
    case LineForm::decimal:
      text += std::to_string(magnitude);
      break;
    case LineForm::hexadecimal:
      append_hexadecimal(text, magnitude);
      break;
    case LineForm::grouped:
      append_grouped(text, magnitude);
  }
  text += '\n';
}

// Turns of lines that `draw_line` draws, each from the seeded sequence's state, and the answer
// each turn must get.
template <DrawnLine (*draw_line)(std::uint64_t& state)>
class DrawnTurnMaker {
 public:
  explicit DrawnTurnMaker(std::uint64_t seed) : state_(seed) {}

  // Appends the next turn's eight lines to `text` and returns its answer.
  std::int64_t append_turn(std::string& text) {
    return append_turn_of(text, [this](std::string& line_text) {
      const DrawnLine line = draw_line(state_);
      append_drawn_line(line_text, line);
      return line.value;
    });
  }

 private:
  std::uint64_t state_;
};
