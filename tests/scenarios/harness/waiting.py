import os
import time

DEFAULT_SECONDS = float(os.environ.get("CORVANE_WAIT_SECONDS", 60))


def wait_until(condition, what, seconds=DEFAULT_SECONDS):
    """Returns the condition's first true value, or fails the test."""
    deadline = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds:g} s in vain for {what}")
        time.sleep(0.1)
    return value
