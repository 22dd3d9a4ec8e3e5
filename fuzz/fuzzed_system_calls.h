#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "replaced_system_calls.h"
#include "stream/input_stream.h"
#include "stream/system_calls.h"

// The system calls, while it lives: its reads deliver `input` and its writes record what they take,
// with the fuzzer's data deciding how each call goes: short reads, interruptions, an early end of
// input where the reader holds unread bytes (it reads again before believing it), partial and
// interrupted writes (a partial write takes at least a byte: one that takes none is refused),
// and writes that would block once. None of these may change what the program makes of the
// input. With `faults` off every call goes as far as it can. A descriptor that is handed more
// than `most_written` bytes aborts, so that a program that never stops writing fails at once
// instead of running out of memory.
class FuzzedSystemCalls final : public ReplacedSystemCalls {
 public:
  FuzzedSystemCalls(std::string_view input, FuzzedDataProvider* faults,
                    std::size_t most_written = std::numeric_limits<std::size_t>::max())
      : input_(input), faults_(faults), most_written_(most_written) {}

  stream::IoResult read(int, char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, input_.size());
    if (faults_ != nullptr && count != 0) {
      switch (faults_->ConsumeIntegralInRange(0, 3)) {
        case 1:
          return deliver(buffer, faults_->ConsumeIntegralInRange<std::size_t>(1, count));
        case 2:
          return {0, EINTR};
        case 3:
          // The stream asks for exactly the free space behind its unread bytes, so a read for
          // less than the whole buffer means it holds some, and it reads again before taking
          // the end as final. A stream that asked for less with none held would take this end
          // as the real one, and the transcript would show it.
          if (size < stream::InputStream::capacity) return {};
          break;
      }
    }
    return deliver(buffer, count);
  }

  stream::IoResult write(int descriptor, const char* data, std::size_t size) override {
    std::size_t count = size;
    if (faults_ != nullptr && !would_have_blocked_) {
      switch (faults_->ConsumeIntegralInRange(0, 3)) {
        case 1:
          count = faults_->ConsumeIntegralInRange<std::size_t>(1, size);
          break;
        case 2:
          return {0, EINTR};
        case 3:
          would_have_blocked_ = true;
          return {0, EAGAIN};
      }
    }
    would_have_blocked_ = false;
    if (count > most_written_ - written[descriptor].size()) std::abort();
    written[descriptor].append(data, count);
    return {count, 0};
  }

  using Transcript = std::map<int, std::string>;
  Transcript written;  // what each descriptor took

 private:
  stream::IoResult deliver(char* buffer, std::size_t count) {
    std::copy_n(input_.data(), count, buffer);
    input_.remove_prefix(count);
    return {count, 0};
  }

  std::string_view input_;
  FuzzedDataProvider* faults_;
  std::size_t most_written_;
  bool would_have_blocked_ = false;  // the next write is the single-byte retry, which succeeds
};
