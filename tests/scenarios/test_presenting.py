"""Sharing the desktop from the meeting's menu: the presenter's frame and tab, and the viewer's picture of it."""
import re

from harness.client import create_meeting, knock, open_client
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect, inside, overlap

SHARE_DESKTOP = 32826  # the menu's "Share My Desktop", Alt+S
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
TAB, POINTER_BUTTON, PEN_BUTTON = "CorvaneTab", 1064, 1019
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
REGION_LAYER = "CorvaneRegionSharingWindowClass"
HATCH_GREY = bytes((50, 50, 50))
REMOTE_CONTROL_START = 48
RAISE_HAND_MESSAGE = 153
TAB_RAISE_HAND = 2381
BALLOON, CELL = "CorvaneBubbleWindow", "CorvaneNotificationCell"
ALLOW, DENY, LOWER_HAND, CLOSE = 1000, 1001, 1003, 2065
WHITE = bytes((255, 255, 255))


class Presenting(MeetingScenario):
    def share_and_look(self, title, **desktop):
        alice = self.create_meeting("Alice", **desktop)
        conference = wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), **desktop)
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(bob), "Bob's conference window")

        conference.post(WM_COMMAND, SHARE_DESKTOP)
        frame = alice.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        tab = frame.wait_for(cls=TAB)
        # The tab lies inside the frame and carries the tool buttons, each whole.
        self.assertTrue(frame.rect.left <= tab.rect.left and tab.rect.right <= frame.rect.right)
        for button in (tab.wait_for(id=POINTER_BUTTON), tab.wait_for(id=PEN_BUTTON)):
            self.assertTrue(tab.rect.left <= button.rect.left and button.rect.right <= tab.rect.right, button)
        # The holder of the tab may be made anew while sharing begins: wait for an enabled one.
        frame.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        bob.wait_for(cls=VIEWER_DISPLAY)
        alice.screenshot(title)
        bob.screenshot(title)

    def present_to_bob(self):
        """Alice shares her desktop with Bob. Returns both desktops, her frame's tab holder and his picture of it."""
        alice = self.create_meeting("Alice")
        conference = wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(bob), "Bob's conference window")
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        # The holder of the tab may be made anew while sharing begins: wait for an enabled one.
        holder = alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        return alice, bob, holder, bob.wait_for(cls=VIEWER_DISPLAY)

    def test_frame_and_tab_at_96_dpi(self):
        self.share_and_look("presenting-96dpi")

    def test_frame_and_tab_at_144_dpi(self):
        self.share_and_look("presenting-144dpi", screen="1920x1080", dpi=144)

    def test_a_request_to_share_is_declined_and_a_later_one_takes_over(self):
        alice, bob, _, _ = self.present_to_bob()
        bobs_conference = self.conference_window(bob)

        def ask(answer):
            bobs_conference.post(WM_COMMAND, SHARE_DESKTOP)
            bob.wait_for("Requesting permission to take over sharing...", cls="Static")
            question = alice.wait_for("Bob is requesting to take over sharing. Grant the request?", cls="Static")
            question.top_level.find(re.compile(f"^{answer}$"), cls="Button").press()
            bob.wait_for_no("Requesting permission to take over sharing...", cls="Static")

        ask("No")
        alice.wait_for_no("Bob is requesting to take over sharing.", cls="Static")
        self.assertTrue(alice.find("Corvane Host Window", cls=PRESENTER_WINDOW))
        self.assertFalse(bob.find("Corvane Host Window", cls=PRESENTER_WINDOW))

        ask("Yes")
        bob.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        alice.wait_for_no("Corvane Host Window", cls=PRESENTER_WINDOW)
        alice.wait_for(cls=VIEWER_DISPLAY)

    def test_the_viewer_sees_the_chosen_region_follow_the_frame_and_the_presenters_windows_hatched(self):
        alice, bob, holder, display = self.present_to_bob()

        def aspect(rect):
            return rect.width / rect.height

        def frame():
            """The frame's rectangle, which the tab holder fills."""
            return holder.now().rect

        def bob_sees_the_frames_area():
            return abs(aspect(display.now().rect) - aspect(frame())) < 0.05

        alice.wait_for("Menu", cls="Button").click()
        alice.wait_for(cls="#32768")
        alice.press_keys("d")  # Share Desktop Region
        alice.wait_for(cls=REGION_LAYER)
        alice.drag((300, 250), (700, 500), (1000, 800))
        alice.wait_for_no(cls=REGION_LAYER)
        wait_until(lambda: frame() == Rect(300, 250, 1000, 800), "the frame around the region")
        wait_until(bob_sees_the_frames_area, "Bob's picture of the region")

        # The frame's right edge, dragged inward, narrows what Bob sees. Remote control comes on by itself after the
        # start, and the frame takes the first press after that to end its notice: a click on the border does that,
        # far enough from the drag not to make a double click of it.
        middle = (250 + 800) // 2
        wait_until(lambda: self.server.received(REMOTE_CONTROL_START) > 0, "remote control on")
        alice.click(1000 - 2, middle - 100)
        alice.drag((1000 - 2, middle), (1000 - 100, middle), (1000 - 250, middle))  # on the 3-pixel border
        wait_until(lambda: abs(frame().right - (1000 - 248)) <= 2, "the frame to follow the drag")
        wait_until(bob_sees_the_frames_area, "Bob's picture of the narrower area")
        self.assertLess(aspect(display.now().rect), 1)

        # Alice's own window in the area is hatched in Bob's picture.
        alice.wait_for("Menu", cls="Button").click()
        alice.wait_for(cls="#32768")
        alice.press_keys("o")  # Options...
        options = alice.wait_for("Options", cls="#32770")
        shared = frame()
        options.move_to(shared.left + 20, shared.top + 40)
        options = options.now()
        shown = display.now().rect
        scale = shown.width / shared.width

        def bobs(x, y):
            return int(shown.left + (x - shared.left) * scale), int(shown.top + (y - shared.top) * scale)

        left, top = bobs(options.rect.left + 10, options.rect.top + 10)
        right, bottom = bobs(min(options.rect.right, shared.right) - 10, min(options.rect.bottom, shared.bottom) - 10)
        hatched = Rect(left, top, right, bottom)

        def grey_share():
            pixels = bob.pixels(hatched)
            grey = sum(pixels[at:at + 3] == HATCH_GREY for at in range(0, len(pixels), 3))
            return grey / (len(pixels) // 3) > 0.2
        wait_until(grey_share, "the options hatched in Bob's picture")
        bob.screenshot("presenting-hatched-options")

    @staticmethod
    def notification_list(pc, *ids):
        """The shown balloon whose rows hold controls of all these ids, or None."""
        for window in pc.windows():
            shown = {child.id for child in window.walk() if child.visible}
            if window.cls == BALLOON and window.visible and all(id in shown for id in ids):
                return window
        return None

    def test_the_presenter_answers_a_knock_and_a_raised_hand_from_the_balloon_at_her_tab(self):
        """While Alice presents, Carol knocks and Bob raises his hand. The balloon at Alice's tab lists both on white,
        each row whole with its buttons, with a close button that puts the list away until the next notice; Alice
        lowers the hand and lets Carol in from it."""
        # Only a meeting with a password may be knocked on.
        meeting, password = "Budget review", "s3cret"
        alice = self.new_desktop("Alice")
        self.clients["Alice"] = open_client(alice, self.server, "Alice")
        create_meeting(alice, self.server, meeting, password)
        conference = wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        bob = self.join_from_command_line("Bob", self.meeting_id(meeting), password)
        wait_until(lambda: self.participants(meeting) == 2, "Bob in the meeting")
        bobs_conference = wait_until(lambda: self.conference_window(bob), "Bob's conference window")
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        bob.wait_for(cls=VIEWER_DISPLAY)

        carol = self.new_desktop("Carol")
        open_client(carol, self.server, "Carol")
        knock(carol, "Bud", "May I come in?")
        closing = wait_until(lambda: self.notification_list(alice, ALLOW, DENY, CLOSE), "Carol's knock at Alice's tab")
        closing.find(id=CLOSE).click()
        wait_until(lambda: not self.notification_list(alice, ALLOW), "the balloon put away")

        bobs_conference.wait_for(cls=TAB).wait_for(id=TAB_RAISE_HAND).click()
        balloon = wait_until(lambda: self.notification_list(alice, ALLOW, DENY, LOWER_HAND, CLOSE),
                             "the knock and the raised hand in the balloon at Alice's tab")
        alice.screenshot("presenting-knock-and-hand")
        cells = sorted((child for child in balloon.children if child.cls == CELL and child.visible),
                       key=lambda cell: cell.rect.top)
        self.assertEqual(len(cells), 2, balloon.outline())
        for index, cell in enumerate(cells):
            self.assertTrue(inside(cell.rect, balloon.rect), (cell, balloon))
            for other in cells[index + 1:]:
                self.assertFalse(overlap(cell.rect, other.rect), (cell, other))
            for button in (child for child in cell.children if child.visible):
                self.assertTrue(inside(button.rect, cell.rect), (button, cell))
        close = balloon.find(id=CLOSE)
        self.assertTrue(inside(close.rect, balloon.rect), (close, balloon))
        # The list's body is white, not the colour of tool tips: the margin left of the rows shows it.
        margin = Rect(balloon.rect.left + 2, cells[0].rect.top, cells[0].rect.left, cells[-1].rect.bottom)
        pixels = alice.pixels(margin)
        self.assertTrue(all(pixels[at:at + 3] == WHITE for at in range(0, len(pixels), 3)), margin)

        raised = self.server.received(RAISE_HAND_MESSAGE)
        balloon.find(id=LOWER_HAND).click()
        wait_until(lambda: self.server.received(RAISE_HAND_MESSAGE) > raised, "Alice's lowering of Bob's hand")
        wait_until(lambda: not self.notification_list(alice, LOWER_HAND), "Bob's row gone from the balloon")
        self.notification_list(alice, ALLOW).find(id=ALLOW).click()
        wait_until(lambda: self.participants(meeting) == 3, "Carol in the meeting")
        wait_until(lambda: not self.notification_list(alice, CLOSE), "the balloon gone with its last row")
