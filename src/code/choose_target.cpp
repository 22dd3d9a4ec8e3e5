#include "choose_target.h"

#include <algorithm>

namespace code {

namespace {

// The first seven lines are the candidates; the eighth is read but takes no part.
constexpr std::size_t candidate_count = 7;

static_assert(candidate_count >= 1 && candidate_count <= mountains_per_turn);

}  // namespace

// Sorting the candidates stably by value and taking the head gives the first of the smallest,
// which is what min_element finds in one pass; only the value is answered, not its position.
std::int64_t choose_target(const Mountains& mountains) {
  return *std::min_element(mountains.begin(), mountains.begin() + candidate_count);
}

}  // namespace code
