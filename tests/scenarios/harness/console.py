"""The talk with a development program through its console (tools/console): commands go in on its standard input, a
line of tab-separated words each, and it answers each with lines that end in "ok" or in "error" and the reason."""
import threading

from .waiting import wait_until


class Console:
    """Collects a program's output lines as they come, from the Popen of a program started with text pipes."""

    def __init__(self, process, name):
        self._process = process
        self._name = name
        self._lines = []
        self._ended = False
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        for line in self._process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n"))
        with self._lock:
            self._ended = True

    def _first(self, test, what):
        """The first collected line that passes the test, once there is one. Fails at once if the program ended
        without printing it."""

        def found():
            with self._lock:
                line = next((line for line in self._lines if test(line)), None)
                if line is None and self._ended:
                    raise AssertionError(f"{self._name} ended before {what}: {self._lines}")
                return line

        return wait_until(found, what)

    def line(self, prefix):
        """The first line that starts with the prefix, such as the "port\t" that a program prints once it listens."""
        return self._first(lambda line: line.startswith(prefix), f"{self._name} printed {prefix!r}")

    def command(self, *words):
        """Gives the program a command and returns the lines of its answer, which must not be an error."""
        with self._lock:
            self._lines.clear()
        print("\t".join(words), file=self._process.stdin, flush=True)
        self._first(lambda line: line == "ok" or line.startswith("error\t"), f"{self._name}'s answer to {words}")
        with self._lock:
            lines = list(self._lines)
        assert not any(line.startswith("error\t") for line in lines), f"{self._name}: {words}: {lines}"
        return lines
