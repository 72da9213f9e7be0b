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


def holds_for(condition, what, seconds):
    """Fails the test as soon as the condition is false within the period. For what must not happen, such as a message
    that an idle program sends: the period is one of observation, long enough for the program to have done it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            raise AssertionError(f"{what} ended after {seconds - (deadline - time.monotonic()):.1f} s")
        time.sleep(0.1)
