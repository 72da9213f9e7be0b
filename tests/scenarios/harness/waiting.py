"""Waiting for the programs, by a clock that load does not break: a deadline is a count of seconds of a quiet machine,
and a second of a busy one counts for less, by how much more there is to run than cores to run it on."""
import glob
import os
import time

DEFAULT_SECONDS = float(os.environ.get("CORVANE_WAIT_SECONDS", 60))
POLL_SECONDS = 0.1
# A machine so busy that the programs under test hardly run would make a wait in vain last for ever.
MOST_STRETCH = 10.0
CORES = os.cpu_count() or 1
# The cores that the tests and the programs they start may run on (all that taskset leaves them). Where they are fewer
# than the machine's, the machine's load average tells nothing of how fast they go: the tasks runnable on those cores
# are counted instead, at most once in COUNT_SECONDS, as reading every task's state takes some tens of milliseconds.
OWN_CORES = frozenset(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else frozenset(range(CORES))
CONFINED = len(OWN_CORES) < CORES
COUNT_SECONDS = 1.0


def _pressure(resource, kind, field="avg10"):
    """Of the stalls of tasks for the resource ("some": at least one of them waited, "full": all that would run), the
    share of the last ten seconds (avg10, from 0 to 1) or the microseconds since the system started (total); 0 where
    the system does not tell."""
    try:
        with open(f"/proc/pressure/{resource}") as file:
            for line in file:
                words = line.split()
                if words[0] == kind:
                    value = float(dict(word.split("=") for word in words[1:])[field])
                    return value / 100 if field == "avg10" else value
    except (OSError, KeyError, ValueError, IndexError):
        pass
    return 0.0


def _runnable_on_own_cores():
    """The tasks, threads each, that are runnable on our cores at this moment, besides the caller."""
    count = 0
    for path in glob.glob("/proc/[0-9]*/task/[0-9]*/stat"):
        try:
            with open(path) as file:
                stat = file.read()
        except OSError:
            continue  # ended meanwhile
        # After the name in parentheses, which may hold spaces: the state, and 36 fields on the core it last ran on.
        fields = stat[stat.rfind(")") + 2:].split()
        if len(fields) > 36 and fields[0] == "R" and int(fields[36]) in OWN_CORES:
            count += 1
    return max(0, count - 1)


_counted = {"at": None, "runnable": 0}


def _runnable():
    """The load average of the last minute, and the tasks that are runnable at this moment (the caller not among them),
    both on the cores that we may use; where we are confined to some of the machine's cores, the load average is
    unknown (None)."""
    if CONFINED:
        now = time.monotonic()
        if _counted["at"] is None or now - _counted["at"] >= COUNT_SECONDS:
            _counted.update(at=now, runnable=_runnable_on_own_cores())
        return None, _counted["runnable"]
    with open("/proc/loadavg") as file:
        words = file.read().split()
    return float(words[0]), int(words[3].split("/")[0]) - 1


def _machine_load():
    with open("/proc/loadavg") as file:
        return float(file.read().split()[0])


class LoadClock:
    """Counts quiet seconds. Each moment of waiting counts as its length divided by the stretch of that moment: the
    runnable tasks per core, taken from the minute's load average and, as that lags, from the tasks runnable now;
    and more where memory is so short that every task stalls on it."""

    def __init__(self):
        self._last = time.monotonic()
        self._runnable_now = None
        self.quiet_seconds = 0.0

    def stretch(self):
        average, now = _runnable()
        # The count of this moment is noisy: it is smoothed over some seconds of polls.
        self._runnable_now = now if self._runnable_now is None else 0.95 * self._runnable_now + 0.05 * now
        cpu = max(1.0, max(average or 0.0, self._runnable_now) / len(OWN_CORES))
        memory = 1 / max(0.1, 1 - _pressure("memory", "full"))
        return min(MOST_STRETCH, cpu * memory)

    def tick(self):
        """Counts the time since the last tick, and returns the quiet seconds counted so far."""
        now = time.monotonic()
        self.quiet_seconds += (now - self._last) / self.stretch()
        self._last = now
        return self.quiet_seconds


class MachineLoad:
    """How busy the machine is over a span, from its start: beside a failure, it tells one of timing from a fault."""

    def __init__(self):
        self.started = time.monotonic()
        self.cpu, self.memory = _pressure("cpu", "some", "total"), _pressure("memory", "full", "total")

    def describe(self):
        seconds = max(time.monotonic() - self.started, 1e-3)
        cpu = (_pressure("cpu", "some", "total") - self.cpu) / seconds / 1e4
        memory = (_pressure("memory", "full", "total") - self.memory) / seconds / 1e4
        _, now = _runnable()
        with open("/proc/meminfo") as file:
            free = next(int(line.split()[1]) // 1024 for line in file if line.startswith("MemAvailable:"))
        cores = f"the {len(OWN_CORES)} of its {CORES} cores that the tests had" if CONFINED else f"its {CORES} cores"
        return (f"The machine over these {seconds:.0f} s: tasks waited for a core {cpu:.0f}% of the time, and all "
                f"stalled on memory {memory:.0f}%; now a load of {_machine_load():.1f} over the last minute, and "
                f"{now} tasks runnable on {cores}; {free} MB free.")


def _describe(seconds, started):
    waited = time.monotonic() - started
    return f"{seconds:g} s" if waited < seconds * 1.2 else f"{seconds:g} s of a quiet machine ({waited:.0f} s here)"


def wait_until(condition, what, seconds=DEFAULT_SECONDS):
    """Returns the condition's first true value, or fails the test."""
    clock, started = LoadClock(), time.monotonic()
    while not (value := condition()):
        if clock.tick() > seconds:
            raise AssertionError(f"waited {_describe(seconds, started)} in vain for {what}")
        time.sleep(POLL_SECONDS)
    return value


def holds_for(condition, what, seconds):
    """Fails the test as soon as the condition is false within the period. For what must not happen, such as a message
    that an idle program sends: the period is one of observation, long enough for the program to have done it."""
    clock, started = LoadClock(), time.monotonic()
    while clock.tick() < seconds:
        if not condition():
            raise AssertionError(f"{what} ended after {time.monotonic() - started:.1f} s")
        time.sleep(POLL_SECONDS)


def exit_status(process, seconds=DEFAULT_SECONDS):
    """Waits for a program that a desktop started (wine PROGRAM ...) to end, and returns its exit status."""
    program = process.args[1] if isinstance(process.args, list) and len(process.args) > 1 else process.args
    wait_until(lambda: process.poll() is not None, f"the end of {program}", seconds)
    return process.returncode
