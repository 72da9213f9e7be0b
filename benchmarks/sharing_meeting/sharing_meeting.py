"""A presenter and a viewer on screens of 1920 x 1080, with the real programs: how long a change of the presenter's
screen takes to show on the viewer's screen, and how much memory each client holds while it shares or watches."""
import random
import statistics
import sys
import time

from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until
from harness.window import WM_COMMAND

WM_SYSCOMMAND, SC_MAXIMIZE = 0x0112, 0xF030

SCREEN = "1920x1080"
SHARE_DESKTOP = 32826  # the menu's "Share My Desktop"
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
CLIENT_PROGRAM = "Corvane.exe"

# Screen grab, the capture method of a presenter on Windows 7 and later without the mirror driver, copies the screen
# on this period.
CAPTURE_TICK_SECONDS = 0.250
MOST_TICKS = 1.5
MOST_MEGABYTES = 200
MEGABYTE = 1024 * 1024

WIDTH, HEIGHT = map(int, SCREEN.split("x"))
# A square of the presenter's screen, away from the presenter's frame and tab, that changes colour.
PATCH = (880, 500, 944, 564)
WHOLE_SCREEN = (0, 0, WIDTH, HEIGHT)
COLOURS = [0x0000FF, 0xFF0000, 0x00C000, 0x00FFFF]  # COLORREF: red, blue, green, yellow
CHANGES = 41
# Each channel may differ by this much after scaling and the codec.
TOLERANCE = 24
SECONDS_TO_SHOW = 10
# Changes while the memory is watched: the patch and the whole screen speckled like a photograph in turn, one every so
# often, in rounds of so long.
CHURN_ROUNDS, CHURN_SECONDS, CHURN_PERIOD = 4, 45, 0.05


def report(what, figure, target):
    verdict = "met" if figure <= target else "MISSED"
    print(f"{what:<72} {figure:9.3f}  (at most {target:g}: {verdict})", flush=True)


def close(colour, expected):
    return all(abs((colour >> shift & 0xFF) - (expected >> shift & 0xFF)) <= TOLERANCE for shift in (0, 8, 16))


class SharingMeeting(MeetingScenario):
    """Taken from the scenarios for its people, their desktops and the clean-up, but run as a benchmark."""

    def runTest(self):
        self.measure()

    def start(self):
        self.painted = 0
        self.alice = self.create_meeting("Alice", screen=SCREEN)
        conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), screen=SCREEN)
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        # Bob watches in a maximised window, so that his picture is as large as the screen allows.
        wait_until(lambda: self.conference_window(self.bob), "Bob's conference window").post(WM_SYSCOMMAND,
                                                                                              SC_MAXIMIZE)
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        frame = self.alice.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        holder = frame.wait_for(cls=PRESENTER_TAB_HOLDER)
        wait_until(lambda: holder.now().enabled, "the end of the preparation")
        self.display = wait_until(self.large_display, "Bob's display of the presenter's desktop, maximised")

    def large_display(self):
        display = self.bob.find(cls=VIEWER_DISPLAY)
        return display if display and display.rect.width > WIDTH * 3 // 4 else None

    def paint(self, rect=PATCH, speckled=False):
        """Paints the next colour, which differs from the last; returns it."""
        self.painted += 1
        colour = COLOURS[self.painted % len(COLOURS)]
        self.alice.paint_patch(rect, colour, speckled)
        return colour

    def where_bob_sees_the_patch(self):
        """The middle of the patch on Bob's screen, through the scaling of his display window."""
        rect = self.display.now().rect
        x = (PATCH[0] + PATCH[2]) / 2 * rect.width / WIDTH
        y = (PATCH[1] + PATCH[3]) / 2 * rect.height / HEIGHT
        return rect.left + int(x), rect.top + int(y)

    def shown_seconds(self, point):
        """Seconds from painting the patch on Alice's screen to its colour on Bob's. Earlier colours may still be on
        their way, but none of them is the same as this one's."""
        expected = self.paint()
        painted = time.monotonic()
        while not close(self.bob.pixel(*point), expected):
            if time.monotonic() - painted > SECONDS_TO_SHOW:
                self.bob.screenshot("sharing-benchmark-unseen")
                raise AssertionError(f"Bob did not see colour {expected:06x} at {point}")
        return time.monotonic() - painted

    def memory(self, pc):
        processes = pc.memory(CLIENT_PROGRAM)
        assert len(processes) == 1, processes
        return processes[0]

    def measure(self):
        self.start()
        point = self.where_bob_sees_the_patch()
        self.shown_seconds(point)
        self.alice.screenshot("sharing-benchmark")
        self.bob.screenshot("sharing-benchmark")
        rect = self.display.now().rect
        print(f"the viewer's display window: {rect.width} x {rect.height}", flush=True)
        before = {pc.name: self.memory(pc) for pc in (self.alice, self.bob)}

        # The changes fall at every point of the capture period.
        pause = random.Random(1)
        delays = []
        for _ in range(CHANGES):
            time.sleep(pause.uniform(0, CAPTURE_TICK_SECONDS))
            delays.append(self.shown_seconds(point))
        median = statistics.median(delays)
        print(f"change to the viewer's pixel: median {median * 1000:.0f} ms, fastest {min(delays) * 1000:.0f} ms, "
              f"slowest {max(delays) * 1000:.0f} ms, over {len(delays)} changes", flush=True)
        report("a change on the presenter's screen to the viewer's pixel, capture ticks", median / CAPTURE_TICK_SECONDS,
               MOST_TICKS)

        for _ in range(CHURN_ROUNDS):
            self.churn()
            print("private bytes after a round of changes: " + ", ".join(
                f"{pc.name} {self.memory(pc)['private'] / MEGABYTE:.1f} MB" for pc in (self.alice, self.bob)),
                flush=True)
        for pc, role in ((self.alice, "presenter"), (self.bob, "viewer")):
            after = self.memory(pc)
            growth = (after["private"] - before[pc.name]["private"]) / MEGABYTE
            print(f"the {role}: private {after['private'] / MEGABYTE:.1f} MB, working set "
                  f"{after['working_set'] / MEGABYTE:.1f} MB, peak working set "
                  f"{after['peak_working_set'] / MEGABYTE:.1f} MB; private bytes grew by {growth:.1f} MB in "
                  f"{CHURN_ROUNDS * CHURN_SECONDS} s of changes", flush=True)
            report(f"the {role}'s private bytes, MB", after["private"] / MEGABYTE, MOST_MEGABYTES)
            report(f"the {role}'s peak working set, MB", after["peak_working_set"] / MEGABYTE, MOST_MEGABYTES)

    def churn(self):
        end = time.monotonic() + CHURN_SECONDS
        while time.monotonic() < end:
            if self.painted % 2:
                self.paint(WHOLE_SCREEN, speckled=True)
            else:
                self.paint()
            time.sleep(CHURN_PERIOD)
        self.shown_seconds(self.where_bob_sees_the_patch())


if __name__ == "__main__":
    sys.exit(SharingMeeting.run_as_benchmark())
