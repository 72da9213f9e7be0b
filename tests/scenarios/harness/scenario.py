import sys
import unittest

from .desktop import Desktop


class Scenario(unittest.TestCase):
    """A test of whole programs. All that it starts through these methods ends with it."""

    def setUp(self):
        self.desktops = []

    def new_desktop(self, name, **options):
        desktop = Desktop(name, **options)
        self.addCleanup(desktop.close)
        self.desktops.append(desktop)
        return desktop

    @classmethod
    def run_as_benchmark(cls):
        """Runs a benchmark's `measure` as a scenario runs a test: set up, reported on failure, cleaned up. Returns the
        exit status: 1 when what it measured failed, with what failed as its last line; a fault of the benchmark's own
        code still ends in its traceback."""
        benchmark = cls()
        benchmark.setUp()
        try:
            benchmark.measure()
        except AssertionError as failure:
            benchmark.describe_failure()
            print(f"error: {cls.__name__} failed: {failure}", file=sys.stderr, flush=True)
            return 1
        except Exception:
            benchmark.describe_failure()
            raise
        finally:
            benchmark.doCleanups()
        return 0

    def describe_failure(self):
        """Called while the programs still run. A desktop that was closed has nothing left to show."""
        for desktop in self.desktops:
            if desktop.closed:
                print(f"{desktop.name}'s desktop is closed already: the report skips it")
                continue
            print(f"{desktop.name} shows {desktop.screenshot('failed-' + self._testMethodName)}:\n{desktop.outline()}")
            if log := desktop.keep_log("failed-" + self._testMethodName):
                print(f"{desktop.name}'s client logged to {log}")
