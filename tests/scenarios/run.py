"""Runs the scenarios of one file for scripts/test, and reports as GoogleTest does: run.py NAME [PATTERN]"""
import signal
import sys
import time
import traceback
import unittest

from harness.waiting import MachineLoad


class Report(unittest.TestResult):
    def startTest(self, test):
        super().startTest(test)
        self.started = time.monotonic()
        self.load = MachineLoad()
        self.passed = True
        self.failures_told = []
        print("[ RUN      ]", test.id())

    def addError(self, test, error):
        super().addError(test, error)
        traceback.print_exception(*error, file=sys.stdout)
        # Told again at the end, below the logs that the report of the failure prints.
        self.failures_told.append(traceback.format_exception_only(*error[:2])[-1].strip())
        if self.passed:
            print(self.load.describe())
        if self.passed and hasattr(test, "describe_failure"):
            # A fault of the report must neither hide the failure nor stop the tests that follow.
            try:
                test.describe_failure()
            except Exception:
                print("The report of the failure failed too:")
                traceback.print_exc(file=sys.stdout)
        self.passed = False

    addFailure = addError

    def addSubTest(self, test, _subtest, error):
        if error:
            self.addError(test, error)

    def stopTest(self, test):
        for failure in self.failures_told:
            print("The failure:", failure)
        verdict = "[       OK ]" if self.passed else "[  FAILED  ]"
        print(verdict, test.id(), f"({(time.monotonic() - self.started) * 1000:.0f} ms)")


def main(name, pattern="*"):
    sys.stdout.reconfigure(line_buffering=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    loader = unittest.TestLoader()
    loader.testNamePatterns = [f"*{pattern}*"]
    return 0 if loader.loadTestsFromName(f"test_{name}").run(Report()).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
