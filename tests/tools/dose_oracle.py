#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks dose-table against an independent model of the dose rules.

The model reads with a regular expression on the text with its blanks removed,
does the arithmetic in Python floats, rounds with exact fractions and writes
with Python's own formatting, so it shares no code with the calculator.
"""
import random
import re
import struct
import subprocess
import sys
from fractions import Fraction

SINGLE_OVERFLOW = float.fromhex("0x1.ffffffp127")  # from here on, narrowing gives infinity
NUMBER = re.compile(r"([+-]?)([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?")


def single(x):
    if x >= SINGLE_OVERFLOW:
        return float("inf")
    if x <= -SINGLE_OVERFLOW:
        return float("-inf")
    return struct.unpack("f", struct.pack("f", x))[0]


def read_weight(text):
    match = NUMBER.match(re.sub("[ \t\n]", "", text))
    return single(float(match.group(0))) if match else 0.0


def round_half_even(x, places):
    scaled = Fraction(x) * 10**places
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return float(Fraction(whole, 10**places))


def doses(w):
    def cap(h):
        return 10.0 if h >= 10 else h
    return [
        single(w * 15 * 5 / 120),
        single(round_half_even(single(w * 15 * 5 / 160), 0)),
        single(w / 2),
        single(round_half_even(w * 50 / 3 * 5 / 312.5, 2)),
        cap(single(w / 2)),
        single(round_half_even(single(w * 2 / 2 * 5 / 10), 0)),
    ]


def write(x, separator):
    if x == 0:
        return "0"
    return ("%.7g" % x).replace("e", "E").replace(".", separator)


def expected_row(text, separator):
    w = read_weight(text)
    if w in (float("inf"), float("-inf")):
        return "\t".join(["overflow"] * (1 + len(doses(0.0))))
    return "\t".join([write(w, separator)] + [write(d, separator) for d in doses(w)])


def typed_weights(count, seed):
    rnd = random.Random(seed)
    blanks = ["", " ", "\t", "  "]
    tails = ["", "", "kg", " κιλά", ",5", ".", "x", "e", "e+", "1.2"]
    for k in range(201):  # every half kilo, and every tie of the rounding rules
        yield "%g" % (k / 2)
    for _ in range(count):
        kind = rnd.random()
        if kind < 0.5:
            text = "%.*f" % (rnd.randint(0, 4), rnd.uniform(0, 80))
        elif kind < 0.65:
            text = "%.2f" % (rnd.randint(0, 16000) / 100 + 0.005)
        elif kind < 0.75:
            text = "%de%d" % (rnd.randint(-999, 999), rnd.randint(-45, 45))
        elif kind < 0.85:
            text = "%.9g" % single(rnd.uniform(-100, 100))
        else:
            text = rnd.choice(["", "abc", "-", ".", "+.5", "3.4e38", "3.5e38", "-1e39", "1e-46", "inf"])
        text = rnd.choice(blanks) + text + rnd.choice(tails)
        if rnd.random() < 0.2 and len(text) > 1:
            cut = rnd.randint(1, len(text) - 1)
            text = text[:cut] + rnd.choice(blanks) + text[cut:]
        yield text


def main():
    tool = sys.argv[1]
    weights = list(typed_weights(30000, 2026))
    failures = 0
    for separator in (".", ","):
        out = subprocess.run([tool, "--decimal-separator=" + separator], input="\n".join(weights) + "\n",
                             capture_output=True, text=True, check=True).stdout.split("\n")[:-1]
        if len(out) != len(weights):
            print(f"expected {len(weights)} lines, got {len(out)}")
            return 1
        for text, got in zip(weights, out):
            want = expected_row(text, separator)
            if got != want:
                failures += 1
                if failures <= 10:
                    print(f"weight {text!r}:\n  got  {got!r}\n  want {want!r}")
    print(f"{2 * len(weights) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
