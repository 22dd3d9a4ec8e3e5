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

using Candidates = std::array<Candidate, candidate_count>;

std::strong_ordering compare(const Candidate& a, const Candidate& b) {
  return a.value <=> b.value;
}

Candidates pair_with_positions(const Mountains& mountains) {
  Candidates candidates;
  for (std::size_t i = 0; i < candidate_count; ++i) {
    candidates[i] = {mountains[i], static_cast<std::int64_t>(i)};
  }
  return candidates;
}

// Stable insertion sort: a candidate moves only past candidates that compare greater, so equal
// values keep their input order. In place, so a turn allocates nothing.
void sort_ascending(Candidates& candidates) {
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const Candidate moving = candidates[i];
    std::size_t j = i;
    for (; j > 0 && compare(moving, candidates[j - 1]) < 0; --j) candidates[j] = candidates[j - 1];
    candidates[j] = moving;
  }
}

}  // namespace

std::int64_t choose_target(const Mountains& mountains) {
  Candidates candidates = pair_with_positions(mountains);
  sort_ascending(candidates);
  return candidates.front().*answer_field;
}

}  // namespace code
