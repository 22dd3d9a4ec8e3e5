#pragma once

#include <cstdint>

#include "mountains.h"

namespace code {

// The turn's answer: the smallest of its first seven values.
std::int64_t choose_target(const Mountains& mountains);

}  // namespace code
