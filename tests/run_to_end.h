#pragma once

// The process tests run the player with this: a player that had to be killed fails the test,
// which says why and what the player had written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "player_run.h"

inline Outcome run_to_end(const Setup& setup) {
  Outcome outcome = run_player_process(setup);
  if (!outcome.killed_because.empty()) {
    ADD_FAILURE() << "the player was killed: " << outcome.killed_because << "\nstandard output, "
                  << outcome.out.size() << " bytes, began "
                  << testing::PrintToString(outcome.out.substr(0, 80)) << "\nstandard error, "
                  << outcome.err.size() << " bytes, began "
                  << testing::PrintToString(outcome.err.substr(0, 80));
    // Shown above; the test's own comparisons need not print a runaway player's megabytes.
    outcome.out.resize(std::min<std::size_t>(outcome.out.size(), 80));
    outcome.err.resize(std::min<std::size_t>(outcome.err.size(), 80));
  }
  return outcome;
}
