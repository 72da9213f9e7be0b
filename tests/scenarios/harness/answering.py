"""Whether a window answers: a driver of its own on the window's desktop sends it a message that does nothing, ten
times a second, while the test goes on, and keeps the longest wait for an answer in seconds of a quiet machine."""
import subprocess
import threading
import time

from .paths import BUILD
from .waiting import LoadClock

WM_NULL = 0x0000
PROBE_SECONDS = 0.1


class AnswerProbe:
    def __init__(self, desktop, window):
        self._window = window
        self._driver = desktop.start(BUILD / "tests/scenario_driver.exe", stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self._lock = threading.Lock()
        self._longest = 0.0
        self._asking_since = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._probe, daemon=True)
        self._thread.start()

    def _ask(self, *words):
        print(*(str(word).encode("utf-16-be").hex() for word in words), file=self._driver.stdin, flush=True)
        return self._driver.stdout.readline()

    def _probe(self):
        while not self._stop.is_set():
            clock = LoadClock()
            with self._lock:
                self._asking_since = time.monotonic()
            answered = self._ask("send", self._window.handle, WM_NULL, 0, 0)
            seconds = clock.tick()
            with self._lock:
                self._asking_since = None
                self._longest = max(self._longest, seconds)
            if not answered:
                return  # the desktop closed
            time.sleep(PROBE_SECONDS)

    def take_longest(self):
        """The longest wait since the last call, in seconds of a quiet machine; a wait still going on counts so far."""
        with self._lock:
            longest, self._longest = self._longest, 0.0
            since = self._asking_since
        if since is not None:
            longest = max(longest, (time.monotonic() - since) / LoadClock().stretch())
        return longest

    def stop(self):
        self._stop.set()
        self._thread.join(timeout=30)
