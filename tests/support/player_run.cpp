#include "player_run.h"

#include <utility>

Outcome run_player_process(const Setup& setup) {
  PlayerProcess player(setup);
  const Deadline deadline(run_limit);
  // Only a piped input is fed and closed: a non-blocking empty one stays open to the end, or
  // the player would find the end of input instead of nothing to read.
  bool in_time = true;
  if (setup.in == StandardInput::pipe) {
    in_time = player.write_all(setup.input, deadline);
    player.close_input();
  }
  in_time = in_time && player.finish(deadline);
  return {.out = std::move(player.output()),
          .err = std::move(player.error()),
          .exit_status = player.exit_status(),
          .signal_number = player.signal_number(),
          .killed_because = in_time ? "" : player.trouble()};
}
