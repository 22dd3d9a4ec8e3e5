#pragma once

#include <ostream>

#include "stream/failure.h"

// How a call into a stream ended, as the unit tests compare it: without a failure, or with a
// failure's kind and error number.
struct Ending {
  bool failed = false;
  stream::Failure::Kind kind{};
  int error_number = 0;

  friend bool operator==(const Ending&, const Ending&) = default;
};

inline Ending without_failure() {
  return {};
}

inline Ending failure(stream::Failure::Kind kind, int error_number = 0) {
  return {true, kind, error_number};
}

inline Ending end_of_input() {
  return failure(stream::Failure::Kind::end_of_input);
}

inline Ending system_error(int error_number) {
  return failure(stream::Failure::Kind::system_error, error_number);
}

// How a stream call ended, from what it returned.
inline Ending ending_of(stream::MaybeFailure result) {
  if (!result) return without_failure();
  return failure((*result).kind(), (*result).error_number());
}

inline std::ostream& operator<<(std::ostream& out, const Ending& ending) {
  if (!ending.failed) return out << "no failure";
  return out << "failure of kind " << static_cast<int>(ending.kind) << " with error number "
             << ending.error_number;
}
