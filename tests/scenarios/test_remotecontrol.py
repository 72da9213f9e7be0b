"""Remote control: a viewer given control drives another program on the presenter's desktop."""
from harness.client import confirm_monitor_choice
from harness.inputprobe import InputProbe, is_press_near
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.server import SETTINGS
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect, overlap

SHARE_DESKTOP = 32826  # the conference window's "Share My Desktop"
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
PARTICIPANTS_BUTTON, PARTICIPANT_LIST = 1021, "CorvaneParticipantPopup"  # on a viewer's tab, and what it opens
STATUS_NOTICES = "CorvaneStatusNotices"
FRAME_BORDER = 3  # the presenter's frame at 96 dpi, which is not shared
PROBE_AREA = Rect(640, 360, 1240, 900)
VK_SHIFT, VK_H, VK_I = 16, 72, 73
YOU_HAVE_CONTROL = "You have remote control of the presenter's desktop."
PRESENTER_REGAINED = "The presenter regained control of his or her desktop."


class RemoteControl(MeetingScenario):
    def setUp(self):
        super().setUp()
        # Alice offers control from the menu alone. Of itself control would come on some seconds into the sharing, at
        # a moment that a busy machine puts off: before or after Bob's first click, and before or after the menu
        # opens, whose item then says "Disable Remote Control".
        self.alice = self.create_meeting(
            "Alice", prepare=lambda pc: pc.set_registry(SETTINGS, "EnableRemoteControlOnStart", 0))
        self.conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.conference.move_to(20, 360)
        self.bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(self.bob), "Bob's conference window")
        self.probe = InputProbe(self.alice, PROBE_AREA)

        self.conference.post(WM_COMMAND, SHARE_DESKTOP)
        confirm_monitor_choice(self.alice)
        # The holder of the tab may be made anew while sharing begins: wait for an enabled one.
        self.alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        self.display = self.bob.wait_for(cls=VIEWER_DISPLAY)

    def describe_failure(self):
        super().describe_failure()
        print("The input probe saw:", self.probe.events())

    def on_bobs_screen(self, x, y):
        """Where Bob sees a point of Alice's screen, which she shares whole, less her frame."""
        frame = self.alice.find(cls=PRESENTER_WINDOW).rect
        shared = Rect(frame.left + FRAME_BORDER, frame.top + FRAME_BORDER, frame.right - FRAME_BORDER,
                      frame.bottom - FRAME_BORDER)
        rect = self.display.now().rect
        return (rect.left + (x - shared.left) * rect.width // shared.width,
                rect.top + (y - shared.top) * rect.height // shared.height)

    def bob_clicks(self, x, y):
        """A click of Bob at a point of the probe's client area, as Alice's screen has it."""
        self.bob.click(*self.on_bobs_screen(self.probe.client.left + x, self.probe.client.top + y))

    def open_menu(self, pc):
        pc.wait_for("Menu", cls="Button").click()
        pc.wait_for(cls="#32768")

    def enable_remote_control(self):
        self.open_menu(self.alice)
        self.alice.press_keys("e")  # Enable Remote Control
        self.alice.wait_for_no(cls="#32768")

    def take_control(self):
        """Bob's click asks for control, which Alice's client grants while nobody else asks; the click after that
        reaches the probe. Until his client knows that control is offered, or while Alice is using her machine, a click
        asks for nothing, and he clicks again."""
        def in_control():
            self.bob_clicks(20, 20)
            try:
                return self.probe.wait_for_press(20, 20, seconds=5)
            except AssertionError:
                return None
        wait_until(in_control, "Bob in control")

    def assert_not_pressed_at(self, events, x, y):
        self.assertFalse(any(is_press_near(event, x, y) for event in events), events)

    def test_a_viewer_in_control_clicks_and_types_into_another_program(self):
        # Before control is offered, Bob's click moves nothing.
        self.bob_clicks(100, 100)
        self.enable_remote_control()
        self.take_control()

        self.bob_clicks(300, 200)
        self.probe.wait_for_press(300, 200)
        self.assert_not_pressed_at(self.probe.events(), 100, 100)
        self.bob.type("hi")
        events = self.probe.wait_for("keyup", str(VK_I))
        self.assertIn(["keydown", str(VK_H)], events)

        # Alice's own windows are hatched: a click there does not reach them, nor take the focus from the probe.
        self.open_menu(self.alice)
        self.alice.press_keys("o")  # Options...
        options = self.alice.wait_for("Options", cls="#32770")
        options.move_to(20, 100)
        options = options.now()
        self.probe.wait_for("inactive")
        # Alice's key took control back.
        self.take_control()
        self.bob.click(*self.on_bobs_screen(*options.rect.centre))
        self.bob_clicks(200, 300)
        events = self.probe.wait_for_press(200, 300)
        self.assertNotIn(["inactive"], events)
        self.assertTrue(options.now(), "the options were closed by a click that did not reach them")

    def test_the_presenter_takes_control_back_and_what_the_viewer_holds_is_let_go(self):
        self.enable_remote_control()
        self.take_control()
        self.bob_clicks(300, 200)
        self.probe.wait_for_press(300, 200)
        since_bobs_press = len(self.probe.events())

        self.bob.run("xdotool", "keydown", "shift")
        self.probe.wait_for("keydown", str(VK_SHIFT))
        self.alice.move_mouse(*self.probe.client.centre)
        self.alice.move_mouse(self.probe.client.left + 10, self.probe.client.top + 10)
        self.probe.wait_for("keyup", str(VK_SHIFT), what="the shift key let go when Alice took control back")
        self.bob.run("xdotool", "keyup", "shift")
        self.bob.wait_for(PRESENTER_REGAINED)

        # Bob's click moves nothing now: the next press that the probe sees is Alice's own.
        self.bob_clicks(100, 100)
        self.alice.click(self.probe.client.left + 400, self.probe.client.top + 50)
        events = self.probe.wait_for_press(400, 50)
        self.assert_not_pressed_at(events, 100, 100)
        # The notice that she has control again took nothing from the program that she works in.
        self.assertNotIn(["inactive"], self.probe.events()[since_bobs_press:])

    def test_the_notices_of_control_leave_the_viewers_open_participant_list_uncovered(self):
        self.bob.wait_for(id=PARTICIPANTS_BUTTON).click()
        participants = self.bob.wait_for("Participants: 2", cls=PARTICIPANT_LIST)
        self.enable_remote_control()
        offered = wait_until(lambda: next((window for window in self.bob.windows() if window.cls == STATUS_NOTICES
                                           and window.visible and window.rect.width > 0), None),
                             "the notice that control is offered")
        self.bob.screenshot("remote-control-offer-beside-the-participant-list")
        self.assertFalse(overlap(offered.rect, participants.now().rect), (offered, participants))

        def noticed():
            """The notice shows for five seconds from the grant, so it is looked for after each click."""
            self.bob_clicks(20, 20)
            return self.bob.find(YOU_HAVE_CONTROL)
        notice = wait_until(noticed, "the notice that Bob has control")
        participants = participants.now()
        self.bob.screenshot("remote-control-notice-beside-the-participant-list")
        self.assertFalse(overlap(notice.rect, participants.rect), (notice, participants))
