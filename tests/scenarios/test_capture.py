"""How a presenter's screen is captured on the version of Windows that the clients' desktops report, with the redraw
hooks that the server hands out: the way that version takes, and how soon a painted change reaches the viewer."""
import re
import statistics
import time

from harness.client import log
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.server import REDRAW_HOOKS, offer_downloads
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect

SHARE_DESKTOP = 32826  # the conference window's "Share My Desktop"
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
FRAME_BORDER = 3  # the presenter's frame at 96 dpi, which is not shared
# Away from the windows of the meeting, which stay where the client put them.
PATCH = Rect(700, 450, 900, 610)
COLOURS = (0x0000E0, 0x00E000, 0xE00000, 0x00E0E0, 0xE000E0, 0xE0E000)
# The picture may reach the viewer with fewer colours than the screen has.
COLOUR_TOLERANCE = 48

MIRROR_TRIED, HOOKS_TRIED = "StartMirrorDriverCapture", "StartRedrawHooksCapture"
HOOKS_USED = "CScreenCaptureView::startredrawhookscapture1"
GRAB_INSTEAD = "RedrawHooks Connection failed, reverting to Grab Screen Once Per Second"
POWER_NOTICE = "RegisterPowerSettingNotification returned"
SAMPLING = "also samples the screen's pixels for changes that the redraw hooks miss"
GRAB, HOOKS = 1, 2
# Each version's capture method, and what its log holds (True) or lacks (False) once that method runs: Windows XP tries
# the mirror driver first, which is not installed, and then takes the hooks, beside which it samples the screen; Vista
# takes the hooks alone and hears of the monitor's power; Windows 7 and later never try the hooks and grab the screen.
PATHS = {
    "winxp": (HOOKS, {MIRROR_TRIED: True, HOOKS_USED: True, SAMPLING: True, GRAB_INSTEAD: False, POWER_NOTICE: False}),
    "vista": (HOOKS, {MIRROR_TRIED: False, HOOKS_USED: True, SAMPLING: False, GRAB_INSTEAD: False, POWER_NOTICE: True}),
    "win7": (GRAB, {MIRROR_TRIED: False, HOOKS_TRIED: False, POWER_NOTICE: True}),
    "win10": (GRAB, {MIRROR_TRIED: False, HOOKS_TRIED: False, POWER_NOTICE: True}),
}
# The version that Wine reports for each, as the client reads it; the manifest declares no supported versions, so
# Windows 10 answers as 6.2, as it would on a real one.
REPORTED = {"winxp": [5, 1, 2600], "vista": [6, 0, 6002], "win7": [6, 1, 7601], "win10": [6, 2, 9200]}
# What the log says of the capture and of the components that it downloads, before the name of the source file.
CAPTURE_LINES = re.compile(r" -- [^(]*(Capture|RedrawHooks|Redrawhooks|Mirror|PowerSetting|capture method|FileDownload|sharing component)")


def near(colour, expected):
    return all(abs((colour >> shift & 0xFF) - (expected >> shift & 0xFF)) <= COLOUR_TOLERANCE
               for shift in (0, 8, 16))


class Capture(MeetingScenario):
    def server_options(self, desktop):
        return (offer_downloads(desktop, REDRAW_HOOKS),)

    def present_to_bob(self):
        self.alice = self.create_meeting("Alice")
        conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(self.bob), "Bob's conference window")
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        self.alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        self.display = self.bob.wait_for(cls=VIEWER_DISPLAY)

    def on_bobs_screen(self, x, y):
        """Where Bob sees a point of Alice's screen, which she shares whole, less her frame."""
        frame = self.alice.find(cls=PRESENTER_WINDOW).rect
        shared = Rect(frame.left + FRAME_BORDER, frame.top + FRAME_BORDER, frame.right - FRAME_BORDER,
                      frame.bottom - FRAME_BORDER)
        rect = self.display.now().rect
        return (rect.left + (x - shared.left) * rect.width // shared.width,
                rect.top + (y - shared.top) * rect.height // shared.height)

    def test_the_capture_takes_its_versions_way_and_a_painted_change_reaches_the_viewer(self):
        self.present_to_bob()
        version = self.alice.windows_version
        method, expected = PATHS[version]
        self.assertEqual(self.alice.ask("machine")["version"], REPORTED[version])
        wait_until(lambda: self.alice.logged(f"Setting screen capture method to {method}"),
                   f"capture method {method} under {version}")
        print(f"Alice's capture under {version}:")
        print("".join(line for line in log(self.alice).splitlines(keepends=True) if CAPTURE_LINES.search(line)))
        for line, logged in expected.items():
            self.assertEqual(self.alice.logged(line) > 0, logged, f"{line!r} in Alice's log under {version}")

        seen = self.on_bobs_screen(*PATCH.centre)
        seconds = []
        for colour in COLOURS:
            self.alice.paint_patch(PATCH, colour)
            painted = time.monotonic()
            wait_until(lambda: near(self.bob.pixel(*seen), colour), f"the colour {colour:06x} on Bob's screen")
            seconds.append(time.monotonic() - painted)
        # A figure for the record, not a bound: a busy machine may take longer.
        print(f"Under {version}, a painted change reached the viewer in {min(seconds):.2f} to {max(seconds):.2f} s,"
              f" median {statistics.median(seconds):.2f} s")
        self.alice.screenshot(f"capture-{version}")
        self.bob.screenshot(f"capture-{version}")
