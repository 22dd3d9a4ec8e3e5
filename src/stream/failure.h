#pragma once

namespace stream {

// Why a stream could not go on: thrown, and left to the caller to put into words. A plain
// value of eight bytes, with nothing to say of itself: the words belong to the program.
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

 private:
  Failure(Kind kind, int error_number) noexcept : kind_(kind), error_number_(error_number) {}

  Kind kind_;
  int error_number_;
};

}  // namespace stream
