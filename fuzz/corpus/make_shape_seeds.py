#!/usr/bin/env python3
"""Writes seeds with each of the fast path's common shapes at every length it takes and one
byte past it, with and without "-", and with the magnitudes at the edges of the ranges: one line
a seed for the integer_parser target, and the same lines, many to a seed, for read_integers,
in that target's own vocabulary. The build never runs this; the seeds it wrote are checked in.
Usage: fuzz/corpus/make_shape_seeds.py (no arguments)."""

import pathlib
import sys

CORPUS = pathlib.Path(__file__).resolve().parent

# Digits to cut bodies from, the lowest `count` of them, with zeros in front past their length.
# Both are in range at full length, so a body one digit too long is a zero-padded line that
# the definition accepts and the fast path must leave.
DECIMAL_DIGITS = 1234567890123456789
HEX_DIGITS = 0x789ABCDEF0123456


class Line:
    """A line as read_integers_fuzz.cpp's line_of makes it: a shape ("plain", "0x", "0X" or
    "grouped"), a sign, a magnitude, and a digit count (0 for all of the magnitude's digits)."""

    def __init__(self, shape, negative, magnitude, count):
        self.shape, self.negative, self.magnitude, self.count = shape, negative, magnitude, count

    def digits(self):
        hexadecimal = self.shape in ("0x", "0X")
        text = format(self.magnitude, "X" if self.shape == "0X" else "x" if hexadecimal else "d")
        return text[-self.count :].rjust(self.count, "0") if self.count else text

    def body(self):
        digits = self.digits()
        if self.shape != "grouped":
            return digits
        # An underscore before every third digit from the right, none first.
        return "".join(
            ("_" if i and (len(digits) - i) % 3 == 0 else "") + digit
            for i, digit in enumerate(digits)
        )

    def text(self):
        prefix = self.shape if self.shape in ("0x", "0X") else ""
        return ("-" if self.negative else "") + prefix + self.body()

    def vocabulary(self):
        """The bytes that make line_of give this line: the case, the sign flag, for a prefix its
        capital-X and capital-digit flags, then the magnitude and the count. The magnitude's
        pick is 9, the last, which takes the next eight bytes as a word, high byte first."""
        case = {"plain": 0, "0x": 1, "0X": 1, "grouped": 2}[self.shape]
        flags = [int(self.shape == "0X")] * 2 if case == 1 else []
        word = list(self.magnitude.to_bytes(8, "big"))
        return [case, int(self.negative)] + flags + [9] + word + [self.count]


def read_integers_seed(lines):
    """How many lines (1 to 64, as count - 1), the lines, and a 0 flag that keeps the last line
    feed; no bytes are left to cut the reads, so every read is whole."""
    assert 1 <= len(lines) <= 64
    return bytes([len(lines) - 1] + [b for line in lines for b in line.vocabulary()] + [0])


def integer_parser_seed(line):
    """Where to cut the line and put the decoy line feed, the decoys' seed, then the line."""
    text = line.text()
    return bytes([len(text) // 2, len(text)]) + text.encode() + b"\n"


def signed(shape, magnitude, count):
    return [Line(shape, negative, magnitude, count) for negative in (False, True)]


def sweep(shape, digits, counts):
    return [line for count in counts for line in signed(shape, digits, count)]


def in_range(line):
    if line.shape in ("0x", "0X"):
        return line.magnitude < 2**63
    value = -line.magnitude if line.negative else line.magnitude
    return -(2**62) <= value < 2**62


def main():
    if len(sys.argv) != 1:
        sys.exit("usage: fuzz/corpus/make_shape_seeds.py")

    # Plain bodies of 1 to 19 digits and 20; hexadecimal ones of 1 to 16 and 17; grouped ones
    # of 4 to 19 digits and 20 and 21 (bodies of 5 to 25 bytes, then 26 and 27: those of 1 to
    # 3 digits are the plain ones).
    sweeps = {
        "plain": sweep("plain", DECIMAL_DIGITS, range(1, 21)),
        "hex_0x": sweep("0x", HEX_DIGITS, range(1, 18)),
        "hex_0X": sweep("0X", HEX_DIGITS, range(1, 18)),
        "grouped": sweep("grouped", DECIMAL_DIGITS, range(4, 22)),
    }
    decimal_edges = {
        "2_to_62_minus_1": 2**62 - 1,
        "2_to_62": 2**62,
        "2_to_62_plus_1": 2**62 + 1,
        "10_to_19_minus_1": 10**19 - 1,
    }
    prefixed_edges = {
        "2_to_63_minus_2": 2**63 - 2,
        "2_to_63_minus_1": 2**63 - 1,
        "2_to_63": 2**63,
        "16_to_16_minus_1": 16**16 - 1,
    }
    edges = {}
    for shape, name, values in [
        ("plain", "plain", decimal_edges),
        ("grouped", "grouped", decimal_edges),
        ("0x", "hex_0x", prefixed_edges),
        ("0X", "hex_0X", prefixed_edges),
    ]:
        for value_name, value in values.items():
            positive, negative = signed(shape, value, 0)
            edges[f"{name}_{value_name}"] = positive
            edges[f"{name}_negative_{value_name}"] = negative
    negative_zeros = {
        "plain": Line("plain", True, 0, 1),
        "plain_three_digits": Line("plain", True, 0, 3),
        "hex_0x": Line("0x", True, 0, 1),
        "hex_0X": Line("0X", True, 0, 1),
        "grouped": Line("grouped", True, 0, 4),
    }

    parser_seeds = {}
    for name, lines in sweeps.items():
        for line in lines:
            sign = "negative_" if line.negative else ""
            parser_seeds[f"shape_{name}_{sign}body_{len(line.body()):02}"] = line
    parser_seeds.update({f"edge_{name}": line for name, line in edges.items()})
    parser_seeds.update({f"negative_zero_{name}": line for name, line in negative_zeros.items()})
    for name, line in parser_seeds.items():
        (CORPUS / "integer_parser" / name).write_bytes(integer_parser_seed(line))

    # A reading stops at the first line out of range, so those have a seed each.
    reading_seeds = {
        "shape_plain_bodies_1_to_20": sweeps["plain"],
        "shape_hex_0x_bodies_1_to_17": sweeps["hex_0x"],
        "shape_hex_0X_bodies_1_to_17": sweeps["hex_0X"],
        "shape_grouped_bodies_5_to_27": sweeps["grouped"],
        "edges_in_range_and_negative_zeros": [line for line in edges.values() if in_range(line)]
        + list(negative_zeros.values()),
    }
    reading_seeds.update(
        {f"edge_{name}": [line] for name, line in edges.items() if not in_range(line)}
    )
    for name, lines in reading_seeds.items():
        (CORPUS / "read_integers" / name).write_bytes(read_integers_seed(lines))


if __name__ == "__main__":
    main()
