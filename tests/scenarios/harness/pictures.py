"""Comparing what two screens show, as Desktop.pixels gives it: red, green and blue bytes, row by row."""
import math


def differing_pixels(first, second):
    """How many pixels differ in any channel. Both pictures have the same size."""
    assert len(first) == len(second)
    return sum(first[index:index + 3] != second[index:index + 3] for index in range(0, len(first), 3))


def peak_signal_to_noise(first, second):
    """In decibels over all channels; infinite for equal pictures. Above 30 dB a photograph looks the same."""
    assert len(first) == len(second) and first
    squares = sum((a - b) ** 2 for a, b in zip(first, second))
    return math.inf if squares == 0 else 10 * math.log10(255 ** 2 * len(first) / squares)
