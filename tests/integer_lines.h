/*
 * Pairs input lines with the value they must parse to, or with nothing where they must be refused.
 * Results lie between -2^62 and 2^62 - 1, so the expectations turn there and not at the limits of
 * `std::int64_t`. `syntax` varies the form of short lines, while `range` varies magnitude, length
 * and grouping. The fast path's test runs over both tables but uses only the line of a case, and
 * takes the expected value from `integer_model`.
 */
#pragma once

// Integer lines and what the definition makes of them: the syntax and range edges that both the
// parser's and the fast path's tests run.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace integer_lines {

// The line is held without its line feed, which a test that needs one must append.
struct Case {
  std::string line;
  std::optional<std::int64_t> value;  // nothing: a malformed value
};

// Lets GoogleTest name the failing line in its messages. The bytes go out unescaped, so a carriage
// return or a zero byte appears raw.
inline std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << '"' << c.line << '"';
}

// The first value above the range; its negative is still inside. The shift needs the 64-bit
// operand, as a plain `1 << 62` would overflow a 32-bit int.
inline constexpr std::int64_t two_to_the_62 = std::int64_t{1} << 62;
// Default-constructed and therefore empty, which is what a refused line is expected to give.
inline const std::optional<std::int64_t> malformed;

// A line is an optional "-", an optional base prefix and then at once a digit of that base; after
// that digit underscores may stand anywhere, even doubled or last. So "-1_2_" gives -12, but
// "0x_1" fails for want of a digit first, and "0_x1" and "00x1" fail because a prefix must be the
// first two bytes after the sign. The length given with "5\0" keeps the zero byte in the string,
// and the split literal after "\xff" keeps the "1" from being read as part of the escape.
inline const std::vector<Case> syntax = {Case{"5", 5},
                                         Case{"-5", -5},
                                         Case{"007", 7},
                                         Case{"0", 0},
                                         Case{"-0", 0},
                                         Case{"0_", 0},
                                         Case{"", malformed},
                                         Case{"+5", malformed},
                                         Case{" 5", malformed},
                                         Case{"5 ", malformed},
                                         Case{"5\t", malformed},
                                         Case{"12\r", malformed},
                                         Case{std::string("5\0", 2), malformed},
                                         Case{"0x1F", 31},
                                         Case{"0X1f", 31},
                                         Case{"0xaBcD", 0xabcd},
                                         Case{"0o17", 15},
                                         Case{"0O17", 15},
                                         Case{"0b101", 5},
                                         Case{"0B101", 5},
                                         Case{"-0x1", -1},
                                         Case{"-0b0", 0},
                                         Case{"0x00ff", 255},
                                         Case{"1_000", 1000},
                                         Case{"1_", 1},
                                         Case{"1__", 1},
                                         Case{"0x1_F", 31},
                                         Case{"-1_2_", -12},
                                         Case{"_1", malformed},
                                         Case{"-_1", malformed},
                                         Case{"0x_1", malformed},
                                         Case{"-", malformed},
                                         Case{"0x", malformed},
                                         Case{"0o", malformed},
                                         Case{"0b", malformed},
                                         Case{"-0x", malformed},
                                         Case{"00x1", malformed},
                                         Case{"0_x1", malformed},
                                         Case{"0o8", malformed},
                                         Case{"0b2", malformed},
                                         Case{"1A", malformed},
                                         Case{"12a", malformed},
                                         Case{"1e3", malformed},
                                         Case{"--1", malformed},
                                         Case{"-+1", malformed},
                                         Case{"1-", malformed},
                                         Case{"0x-1", malformed},
                                         Case{"x1", malformed},
                                         Case{"0xg", malformed},
                                         Case{"\xff"
                                              "1",
                                              malformed}};

// Decimal lines must fit the range as written, but prefixed ones may have any magnitude below 2^63
// and wrap by 2^63 into it. Thus 0x4000000000000000 is 2^62 - 2^63 = -2^62, 0x7fffffffffffffff
// gives -1, and -0x4000000000000001 becomes -2^62 - 1 + 2^63 = 2^62 - 1. Leading zeros never count
// against the limit, however many there are. The lines for 2^64 matter because a 64-bit magnitude
// would wrap to 0 there, and an unnoticed overflow would pass as a valid zero.
inline const std::vector<Case> range = {
    Case{"4611686018427387903", two_to_the_62 - 1},  // 2^62 - 1
    Case{"4611686018427387904", malformed},          // 2^62
    Case{"-4611686018427387904", -two_to_the_62}, Case{"-4611686018427387905", malformed},
    Case{"0000000000000000000000000000004611686018427387903", two_to_the_62 - 1},
    Case{"18446744073709551615", malformed},  // 2^64 - 1
    Case{"18446744073709551616", malformed},  // 2^64
    Case{"99999999999999999999999999999", malformed}, Case{"0x3fffffffffffffff", two_to_the_62 - 1},
    Case{"0x4000000000000000", -two_to_the_62}, Case{"0x7fffffffffffffff", -1},
    Case{"0x8000000000000000", malformed}, Case{"0xffffffffffffffff", malformed},
    Case{"0x10000000000000000", malformed}, Case{"-0x4000000000000001", two_to_the_62 - 1},
    Case{"-0x4000000000000000", -two_to_the_62}, Case{"-0x7fffffffffffffff", 1},
    Case{"-0x8000000000000000", malformed}, Case{"0o777777777777777777777", -1},
    Case{"0o1000000000000000000000", malformed}, Case{"0b" + std::string(63, '1'), -1},
    Case{"0b1" + std::string(63, '0'), malformed}, Case{"0x" + std::string(100, '0') + "1", 1},
    // Where the definition's eight-digit words and the fast path's sixteen-lane halves turn:
    // 7, 8, 16 and 19 digits, and 20, which the fast path leaves.
    Case{"1234567", 1234567}, Case{"-12345678", -12345678},
    Case{"1234567890123456", 1234567890123456}, Case{"12345678901234567", 12345678901234567},
    Case{"-0000000000000000005", -5}, Case{"00000000000000000005", 5},
    Case{"9999999999999999999", malformed}, Case{"-4611686018427387904_", -two_to_the_62},
    // Decimal digits grouped in threes, as thousands are written.
    Case{"1_000_000", 1000000}, Case{"-4_611_686_018_427_387_904", -two_to_the_62},
    Case{"4_611_686_018_427_387_904", malformed},
    Case{"461_168_601_842_738_790_3", two_to_the_62 - 1},
    Case{"18_446_744_073_709_551_616", malformed}, Case{"1_234_567_8", 12345678},
    Case{"1_234__567", 1234567}, Case{"12_345_67_", 1234567}, Case{"1_234_5678", 12345678},
    Case{"000_000_000_000_000_000_000_000_001", 1}, Case{"1_234_567_", 1234567},
    Case{"1_23a_567", malformed}, Case{"1_234_56\r", malformed},
    Case{"1_000_000_000_000_000_000", 1000000000000000000},
    Case{"10_000_000_000_000_000_000", malformed}, Case{"_100_000", malformed},
    Case{"1000_000", 1000000},
    // Hexadecimal digits: 16 at most on the fast path, and after them the definition's.
    Case{"-0x0000000000000001", -1}, Case{"0X00000000000000001", 1},
    Case{"0xFfFfFfFfFfFfFfF", 0xfffffffffffffff}, Case{"-0x3FFFFFFFFFFFFFFF", 1 - two_to_the_62},
    Case{"0x1g", malformed}, Case{"0x1 ", malformed}};

}  // namespace integer_lines
