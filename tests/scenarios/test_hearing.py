"""The measure by which the scenarios tell that the speech was heard: it recognises the speech through what a meeting
does to it on its way, and recognises nothing else."""
import array
import random
import unittest

from harness.sound import RATE, RECOGNISABLE, best_correlation, read_speech

# What other sound, or the speech out of order, may match at most.
UNRECOGNISED = 0.55
PACKET_MS = 60


def silence(ms):
    return array.array("h", bytes(2 * RATE * ms // 1000))


def played(speech, delay_ms, *gaps):
    """The speech after a delay, with gaps of silence as (at ms of the speech, length ms, whether the gap replaces
    what was said there or only delays the rest), followed by silence."""
    heard, said = silence(delay_ms), 0
    for at, length, replacing in gaps:
        heard += speech[said:RATE * at // 1000] + silence(length)
        said = RATE * (at + (length if replacing else 0)) // 1000
    return heard + speech[said:] + silence(2000)


def seconds(speech, order):
    pieces = [speech[start:start + RATE] for start in range(0, len(speech), RATE)]
    return sum((pieces[index] for index in order), array.array("h"))


class Hearing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.speech = read_speech()

    def test_recognises_the_speech_through_delays_losses_and_catching_up(self):
        cases = {
            "a steady delay": played(self.speech, 360),
            # A listener's jitter buffer that misses a late packet, plays it as silence, and then waits a packet longer:
            # the delay changes inside a second, and the delay that fits that second best is a wrong one.
            "a lost packet and then one more of delay": played(self.speech, 360, (1080, PACKET_MS, True),
                                                               (1260, PACKET_MS, False)),
            "three packets more of delay early on": played(self.speech, 300, (400, PACKET_MS, False),
                                                           (700, PACKET_MS, False), (1500, PACKET_MS, False)),
            "a playing that falls behind twice": played(self.speech, 300, (2000, 200, False), (4000, 200, False)),
            "a playing that falls far behind at once": played(self.speech, 300, (3500, 400, False)),
            "a playing that falls behind in the last second": played(self.speech, 300, (6200, 300, False)),
            "a listener that catches up by two packets": played(self.speech, 500, (2000, PACKET_MS, True),
                                                                 (2100, PACKET_MS, True)),
        }
        for name, heard in cases.items():
            with self.subTest(name):
                self.assertGreater(best_correlation(self.speech, heard), RECOGNISABLE)

    def test_recognises_neither_other_sound_nor_the_speech_out_of_order(self):
        noise = random.Random(1)
        cases = {
            "nothing": silence(9000),
            "the speech backwards": played(self.speech[::-1], 300),
            "its seconds backwards": played(seconds(self.speech, range(6, -1, -1)), 300),
            "its seconds shuffled": played(seconds(self.speech, [3, 6, 5, 2, 0, 4, 1]), 300),
            "its seconds shuffled otherwise": played(seconds(self.speech, [1, 5, 2, 4, 6, 0, 3]), 300),
            "three of its seconds in order among others": played(seconds(self.speech, [6, 0, 4, 1, 2, 3, 5]), 300),
            "noise in bursts": array.array(
                "h", (int(noise.gauss(0, 3000) * (1 if sample // 3000 % 2 else 0.1)) for sample in range(9 * RATE))),
            "only the first second": played(self.speech[:RATE], 300),
        }
        for name, heard in cases.items():
            with self.subTest(name):
                self.assertLess(best_correlation(self.speech, heard), UNRECOGNISED)
