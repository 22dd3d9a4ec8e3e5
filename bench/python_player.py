"""The player as a user would write it in Python 3: readline, int and print, each line flushed.
It trusts its input to be valid lines and gives the player's answers on them."""
import sys

BASES = {"0x": 16, "0o": 8, "0b": 2}


def value_of(line):
    """An optional "-", an optional 0x, 0o or 0b prefix, then digits and underscores. int()
    takes the prefix of its base, but no leading zero in base 0 and no trailing underscore."""
    text = line.strip().replace("_", "")
    return int(text, BASES.get(text.lstrip("-")[:2].lower(), 10))


def main():
    print("Start", file=sys.stderr, flush=True)
    turn = 0
    while True:
        turn += 1
        print(f"tour = {turn}", file=sys.stderr, flush=True)
        values = []
        for _ in range(8):
            line = sys.stdin.readline()
            if not line:
                print("Fatal error: exception End_of_file", file=sys.stderr, flush=True)
                sys.exit(2)
            values.append(value_of(line))
        target = min(values[:7])
        print(f"target = {target}", file=sys.stderr, flush=True)
        print(target, flush=True)


if __name__ == "__main__":
    main()
