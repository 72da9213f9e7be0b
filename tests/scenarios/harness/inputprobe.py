"""Another program on a desktop, which tells what the mouse and keyboard did to it (tests/scenarios/inputprobe)."""
import subprocess
import threading

from .paths import BUILD
from .waiting import wait_until
from .window import Rect

PROBE = BUILD / "tests/input_probe.exe"


class InputProbe:
    """Its window covers a rectangle of the screen; `client` is its client area there."""

    def __init__(self, desktop, rect):
        self._process = desktop.start(PROBE, rect.left, rect.top, rect.width, rect.height,
                                      stdout=subprocess.PIPE, text=True)
        words = self._process.stdout.readline().split()
        assert words and words[0] == "ready", f"the input probe did not start: {words}"
        self.client = Rect(*map(int, words[1:]))
        self._events = []
        self._next = 0
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        for line in self._process.stdout:
            with self._lock:
                self._events.append(line.split())

    def events(self):
        """Every event so far, each a list of words such as ["press", "left", "12", "40"]."""
        with self._lock:
            return list(self._events)

    def wait_for(self, *words, what=None, **waiting):
        """Waits for the first event since the last one waited for that begins with these words, and returns the
        events up to it."""
        return self.wait_for_event(lambda event: event[:len(words)] == list(words),
                                   what or f"the input probe to see {' '.join(words)}", **waiting)

    def wait_for_press(self, x, y, tolerance=3, **waiting):
        """Waits for a press of the left button near a point of the client area, as wait_for does."""
        return self.wait_for_event(lambda event: is_press_near(event, x, y, tolerance), f"a press at {x}, {y}",
                                   **waiting)

    def wait_for_event(self, matches, what, **waiting):
        def found():
            events = self.events()
            return next((index for index in range(self._next, len(events)) if matches(events[index])), None)
        last = wait_until(lambda: (index := found()) is not None and [index], what, **waiting)[0]
        events, self._next = self.events()[self._next:last + 1], last + 1
        return events


def is_press_near(event, x, y, tolerance=3):
    return event[:2] == ["press", "left"] and abs(int(event[2]) - x) <= tolerance and abs(int(event[3]) - y) <= tolerance
