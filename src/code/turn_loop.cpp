#include "turn_loop.h"

#include <cstring>
#include <string_view>

#include "choose_target.h"
#include "read_mountains.h"
#include "stream/decimal_counter.h"
#include "stream/decimal_text.h"
#include "stream/failure.h"
#include "stream/line_tail.h"

namespace code {

namespace {

// The trace's heads, written into the room that a number's text leaves before it.
constexpr std::string_view turn_head = "tour = ";
constexpr std::string_view target_head = "target = ";
static_assert(turn_head.size() <= stream::LineTail::head_room);
static_assert(target_head.size() <= stream::LineTail::head_room);

// Logs "Start", then plays turns until a stream fails; returns that failure.
stream::Failure play_turns(stream::InputStream& input, stream::LineWriter& output,
                           stream::LineWriter& log) {
  if (const auto failure = log.write_line({"Start"})) return *failure;
  stream::DecimalCounter turn;
  Mountains mountains{};
  for (;;) {
    turn.count_up();
    if (const auto failure = log.write_line_in_place(turn.line_after(turn_head))) return *failure;
    if (const auto failure = read_mountains(input, mountains)) return *failure;
    stream::DecimalText answer(choose_target(mountains));
    if (const auto failure = log.write_line_in_place(answer.line_after(target_head))) {
      return *failure;
    }
    if (const auto failure = output.write_line_in_place(answer.line())) return *failure;
  }
}

// The failure text of the fatal-error line: a name, and the text the failure carries, if any.
struct FailureText {
  std::string_view name;
  std::string_view carried;
};

FailureText text_of(const stream::Failure& failure) {
  switch (failure.kind()) {
    case stream::Failure::Kind::end_of_input:
      return {"End_of_file", {}};
    case stream::Failure::Kind::malformed_value:
      return {"Failure", "int_of_string"};
    case stream::Failure::Kind::would_block:
      return {"Sys_blocked_io", {}};
    case stream::Failure::Kind::system_error:
      break;
  }
  // The program never sets a locale, so this is the C locale's message.
  return {"Sys_error", std::strerror(failure.error_number())};
}

stream::MaybeFailure write_fatal_error_line(stream::LineWriter& log, FailureText text) {
  if (text.carried.empty()) return log.write_line({"Fatal error: exception ", text.name});
  return log.write_line({"Fatal error: exception ", text.name, "(\"", text.carried, "\")"});
}

// Standard output, then standard error, gets one more try at what a refused write left pending:
// a stream that refused once may take it now, and the fatal-error line then gets a try of its
// own instead of failing with the leftovers. A refusal here changes nothing, so each is dropped.
void report(const stream::Failure& failure, stream::LineWriter& output, stream::LineWriter& log) {
  static_cast<void>(output.flush());
  static_cast<void>(log.flush());
  static_cast<void>(write_fatal_error_line(log, text_of(failure)));
}

}  // namespace

int run_player(stream::InputStream& input, stream::LineWriter& output, stream::LineWriter& log) {
  report(play_turns(input, output, log), output, log);
  return 2;
}

}  // namespace code
