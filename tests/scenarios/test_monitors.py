"""A presenter with two monitors: the chooser draws them and Identify numbers them, either monitor or both are shared,
and a viewer in control works on the second; and a client that the command line puts on the second monitor. The monitors are those that CORVANE_MONITORS gives the clients, or by
default a smaller second one right of the primary."""
from harness.client import CLIENT, MEETING_LIST
from harness.desktop import CLIENTS_MONITORS
from harness.inputprobe import InputProbe
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.scenario import Scenario
from harness.server import SETTINGS, DevelopmentServer
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect, inside

MONITORS = CLIENTS_MONITORS if "," in CLIENTS_MONITORS else "1280x1024+0+0,1024x768+1280+0"
SHARE_DESKTOP = 32826  # the conference window's "Share My Desktop"
CHOOSER, DRAWING, IDENTIFY, OK = "Select Sharing Monitor", 1070, 1071, 1
IDENTIFY_WINDOW, IDENTIFY_SIZE = "QCSIdentifyWindow", 300
PRESENTER_WINDOW, FRAME, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "Corvane Host Window", "CorvanePresenterTabHolder"
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
FRAME_BORDER = 3  # the presenter's frame at 96 dpi, which is not shared
COLOUR, COLOUR_TOLERANCE = 0x0000E0, 48


def near(colour, expected):
    return all(abs((colour >> shift & 0xFF) - (expected >> shift & 0xFF)) <= COLOUR_TOLERANCE
               for shift in (0, 8, 16))


def drawn_centre(area, monitors, index):
    """Where the chooser draws the middle of a monitor: the monitors' union scaled into the drawing area, and centred
    there."""
    union = Rect(min(m.left for m in monitors), min(m.top for m in monitors), max(m.right for m in monitors),
                 max(m.bottom for m in monitors))
    scale = min(area.width / union.width, area.height / union.height)
    x, y = monitors[index].centre
    return (int(area.left + (area.width - union.width * scale) / 2 + (x - union.left) * scale),
            int(area.top + (area.height - union.height * scale) / 2 + (y - union.top) * scale))


class Monitors(MeetingScenario):
    def setUp(self):
        super().setUp()
        self.alice = self.create_meeting("Alice", monitors=MONITORS,
                                         prepare=lambda pc: pc.set_registry(SETTINGS, "EnableRemoteControlOnStart", 0))
        self.assertEqual(len(self.alice.monitors), 2)
        self.assertEqual(self.alice.ask("machine")["monitors"], [list(rect) for rect in self.alice.monitors])
        self.conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), monitors="")
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(self.bob), "Bob's conference window")

    def open_chooser(self):
        self.conference.post(WM_COMMAND, SHARE_DESKTOP)
        return self.alice.wait_for(CHOOSER, cls="#32770")

    def choose(self, chooser, *indexes):
        """Clicks the first monitor's drawing and Control-clicks the others', then confirms."""
        area = chooser.find(id=DRAWING, visible=False).rect
        for number, index in enumerate(indexes):
            point = drawn_centre(area, self.alice.monitors, index)
            if number == 0:
                self.alice.click(*point)
            else:
                self.alice.run("xdotool", "keydown", "ctrl")
                self.alice.click(*point)
                self.alice.run("xdotool", "keyup", "ctrl")
        chooser.find(id=OK).press()
        self.alice.wait_for_no(CHOOSER, cls="#32770")

    def frames(self):
        return [window for window in self.alice.windows()
                if window.cls == PRESENTER_WINDOW and window.caption == FRAME and window.visible]

    def shared_on(self, index):
        """Waits for Alice's frame on a monitor, and returns its shared area."""
        monitor = self.alice.monitors[index]
        frame = wait_until(lambda: next((frame for frame in self.frames() if inside(frame.rect, monitor)), None),
                           f"Alice's frame on monitor {index + 1}")
        return Rect(frame.rect.left + FRAME_BORDER, frame.rect.top + FRAME_BORDER, frame.rect.right - FRAME_BORDER,
                    frame.rect.bottom - FRAME_BORDER)

    def on_bobs_screen(self, shared, x, y):
        rect = self.bob.wait_for(cls=VIEWER_DISPLAY).rect
        return (rect.left + (x - shared.left) * rect.width // shared.width,
                rect.top + (y - shared.top) * rect.height // shared.height)

    def assert_bob_sees_a_change(self, shared):
        patch = Rect(shared.centre[0] - 100, shared.centre[1] + 100, shared.centre[0] + 100, shared.centre[1] + 200)
        self.alice.paint_patch(patch, COLOUR)
        seen = self.on_bobs_screen(shared, *patch.centre)
        wait_until(lambda: near(self.bob.pixel(*seen), COLOUR), "Alice's painted change on Bob's screen")

    def test_the_chooser_draws_both_monitors_identify_numbers_them_and_the_second_is_shared(self):
        chooser = self.open_chooser()
        self.alice.screenshot("monitor-chooser")
        chooser.find(id=IDENTIFY).press()
        numbers = wait_until(lambda: len(found := self.alice.find_all(IDENTIFY_WINDOW)) == 2 and found,
                             "a number on each monitor")
        self.alice.screenshot("monitor-identify")
        for monitor in self.alice.monitors:
            x, y = monitor.centre
            expected = Rect(x - IDENTIFY_SIZE // 2, y - IDENTIFY_SIZE // 2, x + IDENTIFY_SIZE // 2, y + IDENTIFY_SIZE // 2)
            self.assertIn(expected, [number.rect for number in numbers])
        self.alice.wait_for_no(IDENTIFY_WINDOW)

        self.choose(chooser, 1)
        shared = self.shared_on(1)
        self.assertEqual(len(self.frames()), 1)
        self.assert_bob_sees_a_change(shared)
        self.alice.screenshot("monitor-second-shared")
        self.bob.screenshot("monitor-second-shared")

    def test_both_monitors_are_shared_at_once(self):
        self.choose(self.open_chooser(), 0, 1)
        self.shared_on(0)
        self.shared_on(1)
        self.assertEqual(len(self.frames()), 2)
        self.alice.screenshot("monitor-both-shared")
        self.bob.screenshot("monitor-both-shared")

    def test_a_viewer_in_control_clicks_into_a_program_on_the_second_monitor(self):
        monitor = self.alice.monitors[1]
        probe = InputProbe(self.alice, Rect(monitor.left + 100, monitor.top + 150, monitor.left + 600,
                                            monitor.top + 550))
        self.choose(self.open_chooser(), 1)
        shared = self.shared_on(1)
        self.alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        self.alice.wait_for("Menu", cls="Button").click()
        self.alice.wait_for(cls="#32768")
        self.alice.press_keys("e")  # Enable Remote Control
        self.alice.wait_for_no(cls="#32768")

        def clicked(x, y):
            self.bob.click(*self.on_bobs_screen(shared, probe.client.left + x, probe.client.top + y))
            try:
                return probe.wait_for_press(x, y, seconds=5)
            except AssertionError:
                return None

        # The first click asks for control, which Alice's client grants; the next ones reach the probe.
        wait_until(lambda: clicked(20, 20), "Bob in control")
        wait_until(lambda: clicked(300, 200), "Bob's click on the second monitor")


class FirstStartOnTheSecondMonitor(Scenario):
    def test_the_meeting_list_that_the_meeting_room_product_opens_there_lies_whole_in_its_middle(self):
        """The product names the monitor on the command line, and the client has no stored place for the list yet."""
        server = DevelopmentServer(self.new_desktop("server"))
        pc = self.new_desktop("room", monitors=MONITORS)
        server.trust(pc)
        pc.start(CLIENT, "VARDEL:join", "MONITOR:1")
        # The list stays hidden until the product asks for it.
        listed = pc.wait_for(MEETING_LIST, cls="#32770", visible=False)
        monitor = pc.monitors[1]
        self.assertTrue(inside(listed.rect, monitor), f"{listed} on {monitor}")
        self.assertLessEqual(abs(listed.rect.centre[0] - monitor.centre[0]), 1, listed)
        self.assertLessEqual(abs(listed.rect.centre[1] - monitor.centre[1]), 1, listed)
