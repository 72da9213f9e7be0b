"""Sharing the desktop from the meeting's menu: the presenter's frame and tab, and the viewer's picture of it."""
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until
from harness.window import WM_COMMAND

SHARE_DESKTOP = 32826  # the menu's "Share My Desktop", Alt+S
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
TAB, POINTER_BUTTON, PEN_BUTTON = "CorvaneTab", 1064, 1019
VIEWER_DISPLAY = "CorvaneLayeredDisplay"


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
        holder = frame.find(cls=PRESENTER_TAB_HOLDER, visible=True)
        wait_until(lambda: holder.now().enabled, "the end of the preparation")
        bob.wait_for(cls=VIEWER_DISPLAY)
        alice.screenshot(title)
        bob.screenshot(title)

    def test_frame_and_tab_at_96_dpi(self):
        self.share_and_look("presenting-96dpi")

    def test_frame_and_tab_at_144_dpi(self):
        self.share_and_look("presenting-144dpi", screen="1920x1080", dpi=144)
