#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "replaced_system_calls.h"
#include "stream/system_calls.h"

// The system calls, while it lives, as a script plays them: what each read delivers and how each
// write ends.
// Once the read script is spent every read reports the end of input; once the write script is
// spent every write takes all it is given.
class ScriptedSystemCalls final : public ReplacedSystemCalls {
 public:
  struct Step {
    std::string bytes;  // for a read: what it delivers, as much as fits (the rest stays queued)
    std::size_t limit = std::numeric_limits<std::size_t>::max();  // for a write: most it takes
    int error = 0;  // the call fails with this error instead
  };

  static Step deliver(std::string bytes) { return {std::move(bytes)}; }
  static Step take_at_most(std::size_t limit) { return {{}, limit}; }
  static Step fail(int error) { return {{}, 0, error}; }
  static Step end_of_input() { return {}; }

  void script_reads(std::vector<Step> steps) {
    reads_.insert(reads_.end(), steps.begin(), steps.end());
  }
  void script_writes(std::vector<Step> steps) {
    writes_.insert(writes_.end(), steps.begin(), steps.end());
  }

  stream::IoResult read(int descriptor, char* buffer, std::size_t size) override {
    read_sizes.push_back(size);
    last_read_descriptor = descriptor;
    if (reads_.empty()) return {};
    Step& step = reads_.front();
    if (step.error != 0) {
      const int error = step.error;
      reads_.pop_front();
      return {0, error};
    }
    const std::size_t count = std::min(size, step.bytes.size());
    step.bytes.copy(buffer, count);
    step.bytes.erase(0, count);
    if (step.bytes.empty()) reads_.pop_front();
    return {count, 0};
  }

  stream::IoResult write(int descriptor, const char* data, std::size_t size) override {
    write_sizes.push_back(size);
    Step step;
    if (!writes_.empty()) {
      step = writes_.front();
      writes_.pop_front();
    }
    if (step.error != 0) return {0, step.error};
    const std::size_t count = std::min(size, step.limit);
    written[descriptor].append(data, count);
    return {count, 0};
  }

  std::vector<std::size_t> read_sizes;  // the size each read asked for
  std::vector<std::size_t> write_sizes;
  std::map<int, std::string> written;  // what each descriptor took
  int last_read_descriptor = -1;

 private:
  std::deque<Step> reads_;
  std::deque<Step> writes_;
};
