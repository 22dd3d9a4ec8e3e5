#pragma once

// One whole run of the player: its input fed, its outputs collected, its end awaited.
#include <chrono>
#include <string>

#include "player_process.h"

// A good run takes milliseconds, under strace and the sanitizers too; a player that has not
// ended after this long is stuck. Short enough that a player that never ends fails every
// process test in a minute or two.
inline constexpr std::chrono::seconds run_limit{3};

struct Outcome {
  std::string out;  // with StandardOutput::joined_with_error, both streams
  std::string err;
  int exit_status = -1;   // -1 when a signal ended the process
  int signal_number = 0;  // the signal that ended it, if one did
  // Why the player was killed before it ended by itself, or empty.
  std::string killed_because;
};

// Feeds all of setup.input and closes the input (for StandardInput::pipe), collects both
// outputs and waits for the end, all within run_limit.
Outcome run_player_process(const Setup& setup);
