#pragma once

#include <cstdint>

#include "mountains.h"

namespace code {

// The turn's answer: the value of the earliest smallest candidate.
std::int64_t choose_target(const Mountains& mountains);

}  // namespace code
