"""What a desktop's speakers play, and how to tell whether it was the speech that its microphone was given."""
import array
import subprocess
import threading
import time
import wave

from .paths import BUILD

SPEECH = BUILD / "tests/voice-speech.wav"
RATE = 16000
FRAME = RATE // 50  # 20 ms
# Louder than this in some 20 ms, as mean absolute amplitude, is something heard; quieter than SILENCE is nothing.
AUDIBLE, SILENCE = 100, 30
# How alike the loudness of what was heard is to that of the speech, for the speech to be recognised in it.
RECOGNISABLE = 0.6
# The rest of the speech on its way: the delay through the sound servers is well below this.
TRAILING_SECONDS = 1.5


def read_speech():
    with wave.open(str(SPEECH)) as speech:
        assert speech.getframerate() == RATE and speech.getnchannels() == 1
        return array.array("h", speech.readframes(speech.getnframes()))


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
    """The best match of the heard loudness against what was said, over delays of up to 2 seconds."""
    said, heard = envelope(said), envelope(heard)
    return max(correlation(said, heard[lag:]) for lag in range(0, min(100, max(1, len(heard) - len(said) // 2))))


def say(desktop):
    """Plays the speech into the desktop's microphone, and waits until it has been said."""
    desktop.run("paplay", "--device=line", SPEECH)


def hear_while(speaker, *recorders):
    """What each recorder heard while the speaker said the speech."""
    for recorder in recorders:
        recorder.take()
    say(speaker)
    time.sleep(TRAILING_SECONDS)
    return [recorder.take() for recorder in recorders]


class Recorder:
    """Records what a desktop's speakers play, as 16 kHz mono."""

    def __init__(self, desktop):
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

    def close(self):
        self._process.kill()
        self._process.communicate()
