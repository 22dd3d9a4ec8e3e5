#pragma once

// No step at all, where none pays (vector_steps.h says where): every line is left to the
// definition. The frame's check finds every line wrong, and the compiler drops the step with
// its table.
#include "fast_path_rows.h"

namespace stream::fast_path_detail {

inline unsigned line_length(const unsigned char* /*line*/) {
  return window - 1;  // as if no line feed stood within reach
}

inline Tail read_tail(const unsigned char* /*end*/, const Row& /*row*/) {
  return {true, 0};
}

}  // namespace stream::fast_path_detail
