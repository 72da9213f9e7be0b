"""What a desktop's speakers play, and how to tell whether it was the speech that its microphone was given."""
import array
import subprocess
import threading
import time
import wave

from .paths import BUILD, SCREENSHOTS
from .waiting import wait_until

SPEECH = BUILD / "tests/voice-speech.wav"
RATE = 16000
FRAME = RATE // 50  # 20 ms
# Louder than this in some 20 ms, as mean absolute amplitude, is something heard; quieter than SILENCE is nothing.
AUDIBLE, SILENCE = 100, 30
# How alike the loudness of what was heard is to that of the speech, for the speech to be recognised in it.
RECOGNISABLE = 0.6
# The speech is matched a second at a time, in frames of 20 ms: the delays of the first second, and by how much the
# delay may change from one second to the next.
PIECE, FIRST_DELAYS, DELAY_GROWTH, DELAY_SHRINK = 50, 100, 25, 5
# Each frame by which the delay changes from one second to the next costs this much correlation in choosing the way
# that it goes, so that the speech out of order is not pieced together from seconds at many delays.
DELAY_CHANGE_COST = 0.05
# After the speech, the speakers are listened to at least this long, for what is still on its way through the sound
# servers and the meeting; on a busy machine that delay grows, and listening goes on until they have been quiet for
# QUIET_SECONDS, at most for DEFAULT_SECONDS.
TRAILING_SECONDS = 1.5
QUIET_SECONDS = 1.0  # longer than the pauses of the speech


def read_speech():
    with wave.open(str(SPEECH)) as speech:
        assert speech.getframerate() == RATE and speech.getnchannels() == 1
        return array.array("h", speech.readframes(speech.getnframes()))


def write_sound(path, samples):
    with wave.open(str(path), "wb") as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(RATE)
        sound.writeframes(samples.tobytes())


def keep_heard(samples, name):
    """Keeps what was heard beside the screenshots, for a look at why the speech was not recognised in it."""
    kept = SCREENSHOTS / f"{name}.wav"
    kept.parent.mkdir(parents=True, exist_ok=True)
    write_sound(kept, samples)
    print(f"What was heard is kept in {kept}")


def envelope(samples):
    """The loudness of each 20 ms, as mean absolute amplitude."""
    return [sum(abs(s) for s in samples[i:i + FRAME]) / FRAME for i in range(0, len(samples) - FRAME + 1, FRAME)]


def loudness(samples):
    return max(envelope(samples), default=0)


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / (var_a * var_b) ** 0.5 if var_a and var_b else 0.0


def best_correlation(said, heard):
    """How well the heard loudness follows what was said: the mean match of each second of the speech, each at its own
    delay. The delay starts below 2 seconds; from one second to the next it may grow by up to half a second, as when
    the playing on a busy machine falls behind and the rest comes later, or shrink a little. Of all the ways the delay
    may go, the one taken is the one that matches best overall, less a small cost for each change of the delay: a
    second in which the delay changed matches poorly at either delay, and the delay that fits that second best can be
    a wrong one from which the true one is out of reach. Other sound, or the speech out of order, matches below 0.55."""
    said, heard = envelope(said), envelope(heard)
    pieces = [said[start:start + PIECE] for start in range(0, len(said) - PIECE // 2, PIECE)]
    # For each delay that the way so far may have reached: its value for choosing, and the sum of its matches.
    ways = {0: (0.0, 0.0)}
    for index, piece in enumerate(pieces):
        start = index * PIECE
        reached = {}
        for lag in range(FIRST_DELAYS + index * DELAY_GROWTH + 1):
            if start + lag + len(piece) > len(heard):
                break
            if index == 0:
                before = [(0.0, 0.0)]
            else:
                before = [(value - DELAY_CHANGE_COST * abs(lag - earlier), total)
                          for earlier, (value, total) in ways.items()
                          if -DELAY_SHRINK <= lag - earlier <= DELAY_GROWTH]
            if before:
                value, total = max(before)
                match = correlation(piece, heard[start + lag:start + lag + len(piece)])
                reached[lag] = (value + match, total + match)
        if not reached:
            break  # the rest was not heard at all, and matches 0
        ways = reached
    return max(ways.values())[1] / len(pieces)


def say(desktop):
    """Plays the speech into the desktop's microphone, and waits until it has been said."""
    desktop.run("paplay", "--device=line", SPEECH)


def hear_while(speaker, *recorders):
    """What each recorder heard while the speaker said the speech, and until its speakers fell quiet. What they played
    before, the rest of an earlier speech that a busy machine delayed, is let go first."""
    for recorder in recorders:
        recorder.wait_for_quiet()
    for recorder in recorders:
        recorder.take()
    say(speaker)
    time.sleep(TRAILING_SECONDS)
    for recorder in recorders:
        recorder.wait_for_quiet()
    return [recorder.take() for recorder in recorders]


class Recorder:
    """Records what a desktop's speakers play, as 16 kHz mono."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._process = subprocess.Popen(
            ["pacat", "--record", "--raw", "--device=speakers.monitor", f"--rate={RATE}", "--channels=1",
             "--format=s16le", "--latency-msec=20"], env=desktop.environment, stdout=subprocess.PIPE)
        self._data = bytearray()
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        try:
            while chunk := self._process.stdout.read(FRAME * 2):
                with self._lock:
                    self._data += chunk
        except ValueError:
            pass  # the pipe was closed under the read, by close()

    def take(self):
        """What was heard since the last call."""
        with self._lock:
            data, self._data = bytes(self._data), bytearray()
        return array.array("h", data[:len(data) // 2 * 2])

    def wait_for_quiet(self):
        """Until the speakers have played nothing audible for QUIET_SECONDS since this call; what was heard stays to
        be taken."""
        length = int(QUIET_SECONDS * RATE) * 2
        with self._lock:
            start = len(self._data)

        def quiet():
            with self._lock:
                tail = bytes(self._data[max(start, len(self._data) - length):])
            return len(tail) == length and loudness(array.array("h", tail)) < AUDIBLE

        wait_until(quiet, "the speakers to fall quiet")

    def close(self):
        self._process.kill()
        self._process.communicate()
