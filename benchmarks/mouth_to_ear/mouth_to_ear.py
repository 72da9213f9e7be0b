"""Mouth to ear: how long speech takes from one client's microphone to another's speakers, through the development
server over UDP, with the voice going through the core audio API and through the wave functions (the clients of the
second meeting are told that they run on Windows XP). In the same run, the same for a program that plays its
microphone straight back to its speakers through each API: the floor, which no client of this machine can beat.

Words of the test speech, each after a silence, are played into the talker's line. Two recorders of this machine, on
its one clock, take what the talker's microphone records and what the listener's speakers play; each word's delay is
the lag at which the loudness of the two matches best.

With CORVANE_SPEECH_MINUTES set, the words go on for so many minutes in both meetings at once, and the median of each
minute is given beside its bound, so that a delay that creeps shows: `CORVANE_SPEECH_MINUTES=30 scripts/bench
mouth_to_ear`. The floors are measured as in the short run.

With CORVANE_SPEECH_CONTINUOUS=1 the words follow each other as continuous talk: the silence after each is shorter than
the pause after which a receiver takes the next packet as a new start, so that the jitter buffer is never restarted
and what a receive channel holds carries over from word to word, as in a long speech:
`CORVANE_SPEECH_CONTINUOUS=1 CORVANE_SPEECH_MINUTES=16 scripts/bench mouth_to_ear`."""
import array
import bisect
import math
import os
import re
import statistics
import subprocess
import sys
import threading
import time
import wave

from harness.client import conference_window, keep_a_log, log, skip_the_sound_wizards
from harness.meeting import MeetingScenario
from harness.paths import BUILD
from harness.sound import SPEECH
from harness.waiting import wait_until

RATE = 16000
# The loudness is followed in steps of 2 ms.
STEP = RATE * 2 // 1000
# Talk without the long silences between words: see GAP_SECONDS.
CONTINUOUS = os.environ.get("CORVANE_SPEECH_CONTINUOUS", "") not in ("", "0")
# Mean absolute amplitude above AUDIBLE, after QUIET_SECONDS without, begins a word.
AUDIBLE = 300
QUIET_SECONDS = 0.08 if CONTINUOUS else 0.5
# A word is matched by its first so long, at lags up to LONGEST_SECONDS.
WORD_SECONDS, LONGEST_SECONDS = 0.5, 1.5
# A word whose loudness matches below this at every lag was not heard.
HEARD = 0.6
# Each word of the speech is WORD_SECONDS long or more, cut where it is quietest, and followed by GAP_SECONDS of
# silence: more than the pause after which a receiver takes the next packet as a new start (200 ms), so that each word
# pays what the start of an utterance costs. In continuous talk, the silence is only long enough to find the next word
# by its loudness, and shorter than that pause and than the talker's hold on sending after speech (240 ms), so that the
# packets flow on and the receiver never starts afresh. The words are said ROUNDS times.
PIECE_SECONDS, GAP_SECONDS, ROUNDS = 0.8, 0.12 if CONTINUOUS else 1.5, 3
# What the core audio API may add to its own floor, in ms: the 60 ms of a packet and 30 ms for the rest.
PACKET_MS, ALLOWANCE_MS = 60, 30
# The long run's length, in minutes of speech; none for the short run.
MINUTES = float(os.environ.get("CORVANE_SPEECH_MINUTES", 0))
LOOPBACK = BUILD / "benchmarks/sound_loopback.exe"
APIS = (("core audio API", "coreaudio", ""), ("wave functions", "wave", "winxp"))


def envelope(samples):
    return [sum(abs(s) for s in samples[i:i + STEP]) / STEP for i in range(0, len(samples) - STEP + 1, STEP)]


def correlation(a, b):
    n = min(len(a), len(b))
    if n < 10:
        return 0.0
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / math.sqrt(var_a * var_b) if var_a and var_b else 0.0


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, math.ceil(share * len(ordered)) - 1)]


def stimulus(rounds=ROUNDS, name="words"):
    """The speech cut into words, each followed by silence, said `rounds` times, and its first word alone: WAVE files
    beside the benchmarks."""
    with wave.open(str(SPEECH)) as speech:
        samples = array.array("h", speech.readframes(speech.getnframes()))
    loudness = envelope(samples)
    pieces, start = [], next(i for i, value in enumerate(loudness) if value > AUDIBLE) * STEP
    while start < len(samples):
        # The quietest 20 ms within 0.2 s after the piece's least length ends it.
        low = start + int(PIECE_SECONDS * RATE)
        if low >= len(samples):
            break
        window = range(low // STEP, min(len(loudness) - 10, (low + RATE // 5) // STEP))
        if not window:
            break
        end = min(window, key=lambda i: sum(loudness[i:i + 10])) * STEP
        pieces.append(samples[start:end])
        start = next((i * STEP for i in range(end // STEP, len(loudness)) if loudness[i] > AUDIBLE), len(samples))
    silence = array.array("h", bytes(2 * int(GAP_SECONDS * RATE)))
    said = array.array("h")
    for _ in range(rounds):
        for piece in pieces:
            said += piece + silence
    return write(said, name), write(pieces[0] + silence, "probe"), len(pieces) * rounds, len(said) / RATE


def long_stimulus(minutes):
    """The words said for as many rounds as fill so many minutes."""
    _, _, count, seconds = stimulus()
    rounds = math.ceil(minutes * 60 / (seconds / ROUNDS))
    return stimulus(rounds, "long-words")


def write(samples, name):
    path = BUILD / f"benchmarks/mouth-to-ear-{name}.wav"
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())
    return path


# A recording's samples are placed on the machine's clock window by window, so long.
CLOCK_WINDOW_SECONDS = 10


class RecorderClock:
    """Where the samples of a recording lie on this machine's monotonic clock. A chunk can arrive late, never early, so
    within each window of samples the earliest that a chunk came, against the samples recorded up to it, gives when
    the first sample was recorded (plus the recorder's least latency, the same for every recorder); between the
    windows' middles, linearly. A sound server's samples do not keep the machine's time: those of this machine's
    null sinks ran up to 12 ms a minute ahead of it, and one start for a whole recording would have moved the words of
    a long run by as much."""

    def __init__(self, lows):
        window = CLOCK_WINDOW_SECONDS * RATE
        self._points = [((index + 0.5) * window, low) for index, low in sorted(lows.items())]

    def _offset(self, sample):
        points = self._points
        if sample <= points[0][0] or len(points) == 1:
            return points[0][1]
        if sample >= points[-1][0]:
            return points[-1][1]
        at = bisect.bisect_right([n for n, _ in points], sample)
        (n0, t0), (n1, t1) = points[at - 1], points[at]
        return t0 + (t1 - t0) * (sample - n0) / (n1 - n0)

    def time(self, sample):
        """When the sample was recorded."""
        return sample / RATE + self._offset(sample)

    def sample(self, when):
        """The sample recorded at that time."""
        sample = (when - self._points[0][1]) * RATE
        for _ in range(3):
            sample = (when - self._offset(sample)) * RATE
        return sample

    def drift(self):
        """How far the samples ran ahead of the machine's clock, in ms a minute."""
        (n0, t0), (n1, t1) = self._points[0], self._points[-1]
        return (t0 - t1) * 1000 / ((n1 - n0) / RATE / 60) if n1 > n0 else 0.0


class TimedRecorder:
    """Records a source of a desktop's sound server as 16 kHz mono, and places each sample on this machine's
    monotonic clock, as RecorderClock says."""

    def __init__(self, desktop, device):
        self._process = subprocess.Popen(
            ["pacat", "--record", "--raw", f"--device={device}", f"--rate={RATE}", "--channels=1", "--format=s16le",
             "--latency-msec=5"], env=desktop.environment, stdout=subprocess.PIPE, bufsize=0)
        self._data = bytearray()
        # For each window of samples, the earliest that its first sample can have been recorded.
        self._lows = {}
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        descriptor = self._process.stdout.fileno()
        try:
            while chunk := os.read(descriptor, 4 * STEP):
                now = time.monotonic()
                with self._lock:
                    self._data += chunk
                    recorded = len(self._data) // 2
                    window = recorded // (CLOCK_WINDOW_SECONDS * RATE)
                    self._lows[window] = min(self._lows.get(window, math.inf), now - recorded / RATE)
        except OSError:
            pass

    def samples(self):
        """All recorded so far, and their clock; no clock before the first chunk."""
        with self._lock:
            data, lows = bytes(self._data), dict(self._lows)
        return array.array("h", data[:len(data) // 2 * 2]), RecorderClock(lows) if lows else None

    def close(self):
        self._process.kill()
        self._process.communicate()


class ServerQueues:
    """What the desktop's sound server held of the client's streams, sampled every few seconds: beyond what the
    client's own devices count, the server buffers the sound that Wine gives it, and a queue that grows there shows
    only here."""

    PERIOD = 5

    def __init__(self, desktop):
        self._desktop, self.samples, self._stop = desktop, [], threading.Event()
        self._started = time.monotonic()
        threading.Thread(target=self._sample, daemon=True).start()

    def _sample(self):
        while not self._stop.wait(self.PERIOD):
            held = {}
            for kind in ("sink-inputs", "source-outputs"):
                listing = subprocess.run(["pactl", "list", kind], env=self._desktop.environment, text=True,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
                for stream in listing.split("\n\n"):
                    latency = re.search(r"Buffer Latency: (\d+) usec", stream)
                    if latency and 'application.name = "Corvane"' in stream:
                        held[kind] = int(latency.group(1)) / 1000
            self.samples.append((time.monotonic() - self._started, held))

    def close(self):
        self._stop.set()

    def by_minute(self, kind):
        minutes = {}
        for at, held in self.samples:
            if kind in held:
                minutes.setdefault(int(at // 60), []).append(held[kind])
        return {minute: statistics.median(each) for minute, each in minutes.items()}


def word_delays(mouth, ear):
    """The delay of each word that the mouth's recording holds in the ear's, in seconds; None for a word not heard."""
    return [delay for _, delay in timed_word_delays(mouth, ear)]


def timed_word_delays(mouth, ear):
    """For each word that the mouth's recording holds: when it was said, in seconds into the recording, and its delay
    in the ear's, in seconds (None when not heard)."""
    mouth_samples, mouth_clock = mouth.samples()
    ear_samples, ear_clock = ear.samples()
    said, heard = envelope(mouth_samples), envelope(ear_samples)
    quiet_steps, word_steps = int(QUIET_SECONDS * RATE / STEP), int(WORD_SECONDS * RATE / STEP)
    steps_per_second = RATE / STEP
    delays, quiet_for = [], quiet_steps
    for index, value in enumerate(said):
        if value > AUDIBLE and quiet_for >= quiet_steps:
            # From a little before the word begins.
            first = max(0, index - 10)
            word = said[first:first + word_steps]
            said_at = mouth_clock.time(first * STEP)
            heard_from = ear_clock.sample(said_at) / STEP
            best, best_lag = 0.0, None
            for lag in range(int(LONGEST_SECONDS * steps_per_second)):
                at = round(heard_from) + lag
                if at < 0:
                    continue
                if at + len(word) > len(heard):
                    break
                match = correlation(word, heard[at:at + len(word)])
                if match > best:
                    best, best_lag = match, lag
            delays.append((first / steps_per_second,
                           best_lag / steps_per_second if best >= HEARD and best_lag is not None else None))
        quiet_for = 0 if value > AUDIBLE else quiet_for + 1
    return delays


def say(desktop, words):
    desktop.run("paplay", "--device=line", words)


class MouthToEar(MeetingScenario):
    """Taken from the scenarios for its people, their desktops and the clean-up, but run as a benchmark."""

    def runTest(self):
        self.measure()

    def timed(self, desktop, device):
        recorder = TimedRecorder(desktop, device)
        self.addCleanup(recorder.close)
        return recorder

    def delays_through(self, talker, listener, words):
        """Says the words into the talker's line; what the listener's speakers played of them, delay by delay."""
        return [delay for _, delay in self.timed_delays_through([(talker, listener)], words)[0]]

    def timed_delays_through(self, calls, words):
        """Says the words into each talker's line at once; for each call, what its listener's speakers played of them,
        as timed_word_delays gives it."""
        recorders = [(self.timed(talker, "microphone"), self.timed(listener, "speakers.monitor"))
                     for talker, listener in calls]
        wait_until(lambda: all(mouth.samples()[1] and ear.samples()[1] for mouth, ear in recorders),
                   "the recorders to start")
        time.sleep(1)
        speakers = [threading.Thread(target=say, args=(talker, words)) for talker, _ in calls]
        for speaker in speakers:
            speaker.start()
        for speaker in speakers:
            speaker.join()
        time.sleep(LONGEST_SECONDS + 1)
        delays = [timed_word_delays(mouth, ear) for mouth, ear in recorders]
        if len(recorders[0][0].samples()[0]) > 60 * RATE:
            for (talker, listener), (mouth, ear) in zip(calls, recorders):
                print(f"the samples ran ahead of the machine's clock by {mouth.samples()[1].drift():.0f} ms a minute "
                      f"at {talker.name}'s microphone, by {ear.samples()[1].drift():.0f} ms a minute at "
                      f"{listener.name}'s speakers", flush=True)
        for mouth, ear in recorders:
            mouth.close()
            ear.close()
        return delays

    def loopback(self, api, words):
        pc = self.new_desktop(f"Loop-{api}")
        program = pc.start(LOOPBACK, api, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert program.stdout.readline().strip() == "looping", f"the loop back through {api} did not start"
        delays = self.delays_through(pc, pc, words)
        print(f"the loop back through {api}, {program.communicate('', timeout=30)[0].strip()}", flush=True)
        return delays

    def meeting(self, version, index, words):
        talker, listener = self.enter_meeting(version, index)
        delays = self.delays_through(talker, listener, words)
        self.report_ways(version, talker, listener)
        return delays

    def enter_meeting(self, version, index):
        """A talker and a listener in a meeting of their own, the talker heard at the listener's."""
        meeting_name = f"Voice {index}"

        def prepare(pc):
            keep_a_log(pc)
            skip_the_sound_wizards(pc)

        talker = self.create_meeting(f"Talker{index}", meeting_name=meeting_name, prepare=prepare,
                                     windows_version=version)
        listener = self.join_from_command_line(f"Listener{index}", self.meeting_id(meeting_name), prepare=prepare,
                                               windows_version=version)
        wait_until(lambda: self.participants(meeting_name) == 2, "both in the meeting")
        window = wait_until(lambda: conference_window(talker), "the talker's conference window")
        talker.click(window.rect.left + 60, window.rect.top + 60)
        talker.press_keys("alt+m")
        # The talker's microphone is open when the listener hears the first words.
        wait_until(lambda: any(d is not None for d in self.delays_through(talker, listener, self.probe)),
                   "the talker heard at the listener's")
        return talker, listener

    @staticmethod
    def report_ways(version, *pcs):
        for pc in pcs:
            way = next((line for line in log(pc).splitlines() if "Voice goes through" in line), "nothing logged")
            print(f"{pc.name} ({version or 'win7'}): {way.split(' -- ')[-1]}", flush=True)

    @staticmethod
    def report_depths(pc):
        """The queues' depths, and what a receiver left out, concealed and cut of its talker's sound, that the client
        logged once a minute."""
        for line in log(pc).splitlines():
            if "last minute" in line:
                print(f"  {pc.name}: {line.split(' -- ')[-1]}", flush=True)

    def measure(self):
        words, self.probe, count, seconds = stimulus()
        print(f"{count} words, each after {GAP_SECONDS} s of silence{', as continuous talk' if CONTINUOUS else ''}, "
              f"{seconds:.0f} s in all", flush=True)
        if MINUTES:
            self.measure_long()
            return
        results = {}
        for index, (name, api, version) in enumerate(APIS):
            results[("floor", name)] = self.loopback(api, words)
            results[("meeting", name)] = self.meeting(version, index, words)
        for (kind, name), delays in results.items():
            heard = [d * 1000 for d in delays if d is not None]
            what = "played straight back" if kind == "floor" else "from one client to another"
            if not heard:
                print(f"{what}, through the {name}: nothing heard of {len(delays)} words", flush=True)
                continue
            print(f"{what}, through the {name}: median {statistics.median(heard):.0f} ms, 90th percentile "
                  f"{percentile(heard, 0.9):.0f} ms, fastest {min(heard):.0f} ms, slowest {max(heard):.0f} ms, "
                  f"{len(heard)} of {len(delays)} words heard", flush=True)
        core = [d * 1000 for d in results[("meeting", APIS[0][0])] if d is not None]
        floor = [d * 1000 for d in results[("floor", APIS[0][0])] if d is not None]
        if core and floor:
            target = statistics.median(floor) + PACKET_MS + ALLOWANCE_MS
            figure = statistics.median(core)
            verdict = "met" if figure <= target else "MISSED"
            print(f"{'mouth to ear through the core audio API, median, ms':<72} {figure:9.0f}  (at most {target:.0f}, "
                  f"its floor + {PACKET_MS} + {ALLOWANCE_MS}: {verdict})", flush=True)

    def measure_long(self):
        """Both meetings at once, for MINUTES of speech; the median of every minute beside its bound."""
        words, _, count, seconds = long_stimulus(MINUTES)
        floors = {}
        for name, api, _ in APIS:
            heard = [d * 1000 for d in self.loopback(api, stimulus()[0]) if d is not None]
            floors[name] = statistics.median(heard) if heard else math.nan
            print(f"the floor through the {name}: median {floors[name]:.0f} ms of {len(heard)} words", flush=True)
        calls = [self.enter_meeting(version, index) for index, (_, _, version) in enumerate(APIS)]
        print(f"{count} words, each after {GAP_SECONDS} s of silence{', as continuous talk' if CONTINUOUS else ''}, "
              f"{seconds / 60:.1f} minutes in all, said in both meetings at once", flush=True)
        queues = [(ServerQueues(talker), ServerQueues(listener)) for talker, listener in calls]
        results = self.timed_delays_through(calls, words)
        for mouth, ear in queues:
            mouth.close()
            ear.close()
        for (name, _, version), (talker, listener), delays, (mouth, ear) in zip(APIS, calls, results, queues):
            recording, playing = mouth.by_minute("source-outputs"), ear.by_minute("sink-inputs")
            bound = floors[name] + PACKET_MS + ALLOWANCE_MS
            print(f"from one client to another, through the {name}, at most {bound:.0f} ms a minute (its floor + "
                  f"{PACKET_MS} + {ALLOWANCE_MS}):", flush=True)
            minutes, missed = {}, 0
            for said_at, delay in delays:
                minutes.setdefault(int(said_at // 60), []).append(delay)
            for minute, each in sorted(minutes.items()):
                heard = [d * 1000 for d in each if d is not None]
                if not heard:
                    print(f"  minute {minute + 1:2}: nothing heard of {len(each)} words", flush=True)
                    missed += 1
                    continue
                figure = statistics.median(heard)
                missed += figure > bound
                print(f"  minute {minute + 1:2}: median {figure:4.0f} ms, {percentile(heard, 0.9):4.0f} ms at the 90th "
                      f"percentile, {len(heard)} of {len(each)} words heard: "
                      f"{'met' if figure <= bound else 'MISSED'}; the sound server held "
                      f"{recording.get(minute, math.nan):.0f} ms of the talker's recording, "
                      f"{playing.get(minute, math.nan):.0f} ms of the listener's playing", flush=True)
            print(f"  {len(minutes) - missed} of {len(minutes)} minutes within {bound:.0f} ms", flush=True)
            self.report_ways(version, talker, listener)
            for pc in (talker, listener):
                self.report_depths(pc)


if __name__ == "__main__":
    sys.exit(MouthToEar.run_as_benchmark())
