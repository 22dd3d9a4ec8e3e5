#include "choose_target.h"

#include <compare>

namespace code {

namespace {

struct Candidate {
  std::int64_t value;
  std::int64_t position;
};

// The two choices of the game: the first seven lines are the candidates (the eighth is read
// but takes no part), and the answer is the chosen candidate's value, not its position.
constexpr std::size_t candidate_count = 7;
constexpr std::int64_t Candidate::*answer_field = &Candidate::value;

static_assert(candidate_count >= 1 && candidate_count <= mountains_per_turn);

std::strong_ordering compare(const Candidate& a, const Candidate& b) {
  return a.value <=> b.value;
}

}  // namespace

// The head of the candidates sorted stably by ascending value is the first of the smallest:
// one pass finds it, without ordering the rest.
std::int64_t choose_target(const Mountains& mountains) {
  Candidate target{mountains[0], 0};
  for (std::size_t position = 1; position < candidate_count; ++position) {
    const Candidate candidate{mountains[position], static_cast<std::int64_t>(position)};
    if (compare(candidate, target) < 0) target = candidate;
  }
  return target.*answer_field;
}

}  // namespace code
