#pragma once

#include <algorithm>
#include <chrono>

// A point in time after which a harness stops waiting for the player.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds allowed) : end_(Clock::now() + allowed) {}

  bool passed() const { return Clock::now() >= end_; }

  // What is left, in the milliseconds poll(2) takes; 0 once the deadline has passed.
  int milliseconds_left() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point end_;
};
