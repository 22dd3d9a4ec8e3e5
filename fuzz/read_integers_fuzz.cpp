// A turn's reader, fast path and all, against the definition alone and the plain model: the
// same lines, through the same cut reads, must give the same values, fail at the same line in
// the same way, and leave the stream at the same place.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzed_input.h"
#include "fuzzed_system_calls.h"
#include "grouped_digits.h"
#include "integer_model.h"
#include "line_collector.h"
#include "stream/failure.h"
#include "stream/input_stream.h"
#include "stream/integer_parser.h"
#include "stream/read_integers.h"

namespace {

using Kind = stream::Failure::Kind;
using Wide = unsigned __int128;

// The fuzzer's bytes, taken from the front; past their end every byte reads as 0.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  unsigned byte() {
    if (bytes_.empty()) return 0;
    const unsigned value = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return value;
  }
  unsigned below(unsigned count) { return byte() % count; }
  bool flag() { return (byte() & 1) != 0; }
  std::uint64_t word() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | byte();
    return value;
  }
  std::span<const std::uint8_t> rest() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
};

// A magnitude at or near an edge of the ranges, 2 either side, or any one below 2^64.
Wide magnitude(Bytes& bytes) {
  static constexpr std::array<Wide, 7> edges{0,
                                             Wide{1} << 62,
                                             Wide{1} << 63,
                                             Wide{1} << 64,
                                             1'000'000'000'000'000'000ULL,
                                             Wide{10'000'000'000'000'000'000ULL},
                                             Wide{10'000'000'000'000'000'000ULL} * 10};
  const unsigned pick = bytes.below(edges.size() + 3);
  if (pick >= edges.size()) return bytes.word();
  const Wide near = edges[pick] + bytes.below(5);
  return near < 2 ? near : near - 2;
}

std::string digits_of(Wide magnitude, unsigned base, bool capitals) {
  const char* const digits = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[static_cast<unsigned>(magnitude % base)]);
    magnitude /= base;
  } while (magnitude != 0);
  return text;
}

// Exactly `count` digits, the lowest ones or zeros in front; all of them for a count of 0.
std::string fitted(std::string digits, std::size_t count) {
  if (count == 0) return digits;
  if (digits.size() > count) return digits.substr(digits.size() - count);
  return std::string(count - digits.size(), '0') + digits;
}

// Counts of digits go two past the fast path's longest bodies, of 19 decimal digits and 16
// hexadecimal: grouped, 20 and 21 digits are bodies of 26 and 27 bytes, the two lengths past the
// longest of 25 (one of 28 would begin with its underscore).
constexpr unsigned most_decimal_digits = 21;
constexpr unsigned most_hexadecimal_digits = 18;

// Digits of a magnitude in `base`, fitted to a count of 0 to most_count.
std::string some_digits(Bytes& bytes, unsigned base, bool capitals, unsigned most_count) {
  const Wide value = magnitude(bytes);
  return fitted(digits_of(value, base, capitals), bytes.below(most_count + 1));
}

std::string sign(Bytes& bytes) {
  return bytes.flag() ? "-" : "";
}

// One line, without its line feed, of a shape the bytes choose; `long_lines` are how many
// more lines may be made about as long as the buffer.
std::string line_of(Bytes& bytes, int& long_lines) {
  switch (bytes.below(9)) {
    case 0: {  // plain decimal
      const std::string head = sign(bytes);
      return head + some_digits(bytes, 10, false, most_decimal_digits);
    }
    case 1: {  // hexadecimal, either case
      const std::string head = sign(bytes);
      const std::string prefix = bytes.flag() ? "0X" : "0x";
      const bool capitals = bytes.flag();
      return head + prefix + some_digits(bytes, 16, capitals, most_hexadecimal_digits);
    }
    case 2: {  // decimal grouped by threes from the right
      const std::string head = sign(bytes);
      return head + grouped_by_threes(some_digits(bytes, 10, false, most_decimal_digits));
    }
    case 3: {  // underscores anywhere: before a digit where a bit of the mask is set
      const std::string head = sign(bytes);
      const std::string digits = some_digits(bytes, 10, false, most_decimal_digits);
      const std::uint64_t mask = bytes.word();
      std::string text;
      for (std::size_t i = 0; i <= digits.size(); ++i) {
        if ((mask >> (i % 64) & 1) != 0) text += '_';
        if (i < digits.size()) text += digits[i];
      }
      return head + text;
    }
    case 4: {  // a prefix and many zeros first, now and then past the buffer's length
      static constexpr std::array<std::string_view, 4> prefixes{"", "0x", "0o", "0b"};
      static constexpr std::array<unsigned, 4> bases{10, 16, 8, 2};
      const std::string head = sign(bytes);
      const unsigned prefix = bytes.below(prefixes.size());
      std::size_t zeros = bytes.byte();
      if (long_lines > 0 && bytes.below(8) == 0) {
        --long_lines;
        zeros = stream::InputStream::capacity - 64 + bytes.below(128);
      }
      return head + std::string(prefixes[prefix]) + std::string(zeros, '0') +
             digits_of(magnitude(bytes), bases[prefix], false);
    }
    case 5: {  // octal or binary
      const bool octal = bytes.flag();
      const std::string head = sign(bytes);
      return head + (octal ? "0o" : "0b") + digits_of(magnitude(bytes), octal ? 8 : 2, false);
    }
    case 6: {  // a number with one byte that spoils it, or may not
      static constexpr char spoilers[] = " \t\r\0+-_xobeg9";
      std::string text = sign(bytes);
      text += digits_of(magnitude(bytes), 10, false);
      const char spoiler = spoilers[bytes.below(sizeof spoilers - 1)];
      text.insert(bytes.below(static_cast<unsigned>(text.size()) + 1), 1, spoiler);
      return text;
    }
    case 7: {  // raw bytes, line feeds among them
      std::string text;
      for (unsigned count = bytes.below(32); count > 0; --count) {
        text += static_cast<char>(bytes.byte());
      }
      return text;
    }
    default:
      return "";
  }
}

// How a reading went: the values of the lines before the one that failed, that line's
// place, how it failed, and the lines left after it.
struct Reading {
  std::vector<std::int64_t> values;
  std::size_t failed_at = 0;
  Kind failure = Kind::end_of_input;
  std::vector<std::string> rest;

  friend bool operator==(const Reading&, const Reading&) = default;
};

std::vector<std::string> rest_of(stream::InputStream& input) {
  std::vector<std::string> lines;
  for (;;) {
    LineCollector collector;
    if (const stream::MaybeFailure failure = input.read_line(collector)) {
      if ((*failure).kind() != Kind::end_of_input) std::abort();
      return lines;
    }
    lines.push_back(std::move(collector.line));
  }
}

Reading by_model(const std::vector<std::string>& lines) {
  Reading reading;
  for (const std::string& line : lines) {
    const std::optional<std::int64_t> value = integer_model::value_of(line);
    if (!value) {
      reading.failure = Kind::malformed_value;
      break;
    }
    reading.values.push_back(*value);
  }
  reading.failed_at = reading.values.size();
  const std::size_t next = reading.failed_at + (reading.failure == Kind::malformed_value);
  reading.rest.assign(lines.begin() + static_cast<std::ptrdiff_t>(next), lines.end());
  return reading;
}

Reading by_definition(std::string_view input, std::span<const std::uint8_t> schedule) {
  FuzzedDataProvider faults(schedule.data(), schedule.size());
  FuzzedSystemCalls system(input, &faults);
  const auto stream = std::make_unique<stream::InputStream>(0);
  Reading reading;
  for (;;) {
    stream::IntegerParser parser;
    if (const stream::MaybeFailure failure = stream->read_line(parser)) {
      reading.failure = (*failure).kind();
      break;
    }
    const std::optional<std::int64_t> value = parser.finish();
    if (!value) {
      reading.failure = Kind::malformed_value;
      break;
    }
    reading.values.push_back(*value);
  }
  reading.failed_at = reading.values.size();
  reading.rest = rest_of(*stream);
  return reading;
}

// Turns of eight until one fails. The failure does not say which of the turn's lines failed:
// the model's place is taken, and the values before it, which the read leaves in the turn, must
// agree, as must the lines left after it.
Reading by_turns(std::string_view input, std::span<const std::uint8_t> schedule,
                 const Reading& expected) {
  FuzzedDataProvider faults(schedule.data(), schedule.size());
  FuzzedSystemCalls system(input, &faults);
  const auto stream = std::make_unique<stream::InputStream>(0);
  Reading reading;
  for (;;) {
    std::array<std::int64_t, 8> turn{};
    const stream::MaybeFailure failure = stream::read_integers(*stream, turn);
    const std::size_t taken = failure ? expected.failed_at - reading.values.size() : turn.size();
    // A turn may fail neither before the model's failing line nor go past it.
    if (taken >= turn.size() && failure) std::abort();
    reading.values.insert(reading.values.end(), turn.begin(),
                          turn.begin() + static_cast<std::ptrdiff_t>(taken));
    if (failure) {
      reading.failure = (*failure).kind();
      break;
    }
    if (reading.values.size() > expected.failed_at) std::abort();
  }
  reading.failed_at = expected.failed_at;
  reading.rest = rest_of(*stream);
  return reading;
}

}  // namespace

// The first byte is how many lines to make (up to 64), from the bytes that follow; one flag
// more says whether the last has a line feed. The bytes left decide how the reads are cut.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes({data, size});
  std::string input;
  int long_lines = 1;
  for (unsigned count = 1 + bytes.below(64); count > 0; --count) {
    input += line_of(bytes, long_lines);
    input += '\n';
  }
  if (bytes.flag()) input.pop_back();
  const std::span<const std::uint8_t> schedule = bytes.rest();

  const Reading expected = by_model(lines_of(input));
  if (by_definition(input, schedule) != expected) std::abort();
  if (by_turns(input, schedule, expected) != expected) std::abort();
  return 0;
}
