#pragma once

#include <cstdint>

namespace stream {

// Why a stream could not go on, left to the caller to put into words: a plain value, with
// nothing to say of itself.
class Failure {
 public:
  enum class Kind : unsigned char {
    end_of_input,     // no byte of a new line is left
    malformed_value,  // a line is not what its reader accepts
    would_block,      // a non-blocking descriptor has no data, or no room
    system_error,     // the system refused a read or write with error_number()
  };

  static Failure end_of_input() noexcept { return {Kind::end_of_input, 0}; }
  static Failure malformed_value() noexcept { return {Kind::malformed_value, 0}; }
  // A read or write the system refused with this error number.
  static Failure refused(int error_number) noexcept;

  Kind kind() const noexcept { return kind_; }
  // The system's error number for a system error, 0 otherwise.
  int error_number() const noexcept { return error_number_; }

  friend bool operator==(const Failure&, const Failure&) = default;

 private:
  friend class MaybeFailure;

  Failure(Kind kind, int error_number) noexcept : kind_(kind), error_number_(error_number) {}

  Kind kind_;
  int error_number_;
};

// What a stream call that may fail returns: nothing when it went well, else its failure. Used
// as std::optional<Failure> would be, but kept in one integer that is zero for nothing, so that
// each check is one test of a register, where the optional's twelve bytes go through the stack
// (doc/design.md has the measurement).
class [[nodiscard]] MaybeFailure {
 public:
  constexpr MaybeFailure() noexcept = default;
  // Implicit, as optional's is: a call returns its failure as it stands.
  MaybeFailure(Failure failure) noexcept
      : code_((static_cast<std::uint64_t>(failure.kind_) + 1) |
              (std::uint64_t{static_cast<std::uint32_t>(failure.error_number_)} << 32)) {}

  explicit operator bool() const noexcept { return code_ != 0; }
  Failure operator*() const noexcept {
    return {static_cast<Failure::Kind>((code_ & 0xFF) - 1),
            static_cast<int>(static_cast<std::uint32_t>(code_ >> 32))};
  }

 private:
  std::uint64_t code_ = 0;  // the kind plus one in the low byte, the error number above
};

}  // namespace stream
