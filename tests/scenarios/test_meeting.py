"""In a meeting: who is there, what they say, how they leave, and what the owner may do with the others."""
import re

from harness.conference import open_private_chat, pages, rows, say
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import exit_status, wait_until
from harness.window import Rect, inside, overlap

HAND_ROW_BUTTON = 2381
TOOLBAR_MENU_BUTTON = 2202
TOOLBAR, STATUS_NOTICES, BALLOON = "CorvaneToolbar", "CorvaneStatusNotices", "CorvaneBubbleWindow"
# The meeting menu of a viewer, from the top: share, share region, enable and request remote control, raise hand.
RAISE_HAND_POSITION = 4
END_FOR_ALL = 2186
BM_SETCHECK = 0x00F1


class InTheMeeting(MeetingScenario):
    def hands(self, pc):
        """The raised hands that the participant list shows."""
        window = self.conference_window(pc)
        return window.find_all(id=HAND_ROW_BUTTON) if window else []

    @staticmethod
    def leave(pc):
        """Closes the conference window, and returns the question that this asks."""
        wait_until(lambda: MeetingScenario.conference_window(pc), f"{pc.name}'s conference window").close()
        return pc.wait_for("Leave Meeting", cls="#32770")

    @staticmethod
    def leave_and_decline_the_shortcut(pc, question=None):
        (question or InTheMeeting.leave(pc)).find(re.compile("^Yes$"), cls="Button").click()
        # Who came by a link is offered a shortcut to come back by.
        pc.wait_for("Save Shortcut", cls="#32770").find(re.compile("^No$"), cls="Button").click()
        wait_until(pc.programs_ended, f"the end of {pc.name}'s client")

    def test_people_appear_in_each_others_list_and_go(self):
        alice = self.create_meeting("Alice")
        wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        wait_until(lambda: rows(alice) == 1, "Alice in her own list")

        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: rows(bob) == 2, "both in Bob's list")
        wait_until(lambda: rows(alice) == 2, "Bob in Alice's list")
        for pc in (alice, bob):
            rect = self.conference_window(pc).rect
            self.assertTrue(rect.left >= 0 and rect.top >= 0 and rect.right <= 1280 and rect.bottom <= 1024, rect)
        alice.screenshot("meeting-two-people")
        bob.screenshot("meeting-two-people")

        carol = self.join_from_command_line("Carol", self.meeting_id(MEETING_NAME))
        wait_until(lambda: rows(alice) == 3 and rows(bob) == 3, "Carol in both lists")
        self.leave_and_decline_the_shortcut(carol)
        wait_until(lambda: rows(alice) == 2 and rows(bob) == 2, "Carol gone from both lists")

    def test_public_and_private_lines_arrive_once(self):
        alice = self.create_meeting("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: rows(alice) == 2 and rows(bob) == 2, "both in both lists")

        public = "Привет, 会议 Ωmega"
        say(bob, public)
        for pc in (alice, bob):
            wait_until(lambda: public in "".join(pages(pc)), f"the public line at {pc.name}")
            self.assertEqual(pages(pc)[0].count(public), 1)

        # Alice opens a conversation with Bob from his row.
        open_private_chat(alice, 1)
        wait_until(lambda: len(pages(alice)) == 2 and len(pages(bob)) == 2, "a private tab at both")
        private = "Только тебе 只给你"
        say(alice, private)
        wait_until(lambda: private in pages(bob)[1], "the private line at Bob")
        wait_until(lambda: private in pages(alice)[1], "the private line at Alice")
        for pc in (alice, bob):
            texts = pages(pc)
            self.assertEqual(texts[1].count(private), 1)
            self.assertNotIn(private, texts[0])
            self.assertEqual(texts[0].count(public), 1)
        alice.screenshot("meeting-private-chat")
        bob.screenshot("meeting-private-chat")

    def test_leaving_asks_first_and_exits_cleanly(self):
        alice = self.create_meeting("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")

        question = self.leave(bob)
        question.find(re.compile("^No$"), cls="Button").click()
        bob.wait_for_no("Leave Meeting", cls="#32770")
        self.assertEqual(self.participants(), 2)

        question = self.leave(bob)
        bob.screenshot("meeting-leave-question")
        self.leave_and_decline_the_shortcut(bob, question)
        wait_until(lambda: self.participants() == 1, "Bob out of the meeting")
        wait_until(lambda: rows(alice) == 1, "Bob gone from Alice's list")

    def test_a_raised_hand_shows_and_the_owner_lowers_it(self):
        alice = self.create_meeting("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: rows(alice) == 2 and rows(bob) == 2, "both in both lists")
        self.assertEqual(self.hands(alice), [])

        menu = wait_until(lambda: self.conference_window(bob).find(id=TOOLBAR_MENU_BUTTON), "Bob's menu button")
        menu.click()
        bob.wait_for(cls="#32768")
        bob.press_keys(*["Down"] * (RAISE_HAND_POSITION + 1), "Return")
        wait_until(lambda: len(self.hands(alice)) == 1 and len(self.hands(bob)) == 1, "Bob's hand in both lists")
        alice.screenshot("meeting-raised-hand")

        self.hands(alice)[0].click()
        alice.wait_for(cls="#32768")
        alice.press_keys("Down", "Return")
        wait_until(lambda: not self.hands(alice) and not self.hands(bob), "Bob's hand down in both lists")

    def test_the_owner_ends_the_meeting_for_everybody(self):
        alice = self.create_meeting("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: rows(alice) == 2 and rows(bob) == 2, "both in both lists")

        question = self.leave(alice)
        question.find(id=END_FOR_ALL).send(BM_SETCHECK, 1)
        alice.screenshot("meeting-end-question")
        question.find(re.compile("^OK$"), cls="Button").press()
        self.assertEqual(exit_status(self.clients["Alice"]), 0)
        self.told(bob, "The owner has ended this meeting.")
        self.assertEqual(exit_status(self.clients["Bob"]), 0)
        wait_until(lambda: not self.meeting_id(MEETING_NAME), "the end of the meeting")

    def look_at_the_meeting(self, title, **desktop):
        """Alice's conference window with Bob in it: his arrival's notice, a chat line, the menu and his raised hand.
        Nothing of the toolbar overlaps, and the notice leaves the menu button free."""
        alice = self.create_meeting("Alice", **desktop)
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), **desktop)
        wait_until(lambda: rows(alice) == 2 and rows(bob) == 2, "both in both lists")
        # The notice goes after three seconds, but keeps its place.
        notice = wait_until(lambda: next((window for window in alice.windows() if window.cls == STATUS_NOTICES
                                          and window.rect.width > 0), None), "the notice of Bob's arrival")
        menu = self.conference_window(alice).find(id=TOOLBAR_MENU_BUTTON)
        self.assertFalse(overlap(notice.rect, menu.rect), (notice, menu))
        toolbar = self.conference_window(alice).find(cls=TOOLBAR)
        buttons = [child for child in toolbar.children if child.visible]
        for index, button in enumerate(buttons):
            self.assertTrue(inside(button.rect, toolbar.rect), button)
            for other in buttons[index + 1:]:
                self.assertFalse(overlap(button.rect, other.rect), (button, other))
        say(bob, "Hello 你好, Ωmega")
        wait_until(lambda: "Ωmega" in "".join(pages(alice)), "Bob's line at Alice")
        alice.screenshot(f"{title}-window")

        menu.click()
        alice.wait_for(cls="#32768")
        alice.screenshot(f"{title}-menu")
        alice.press_keys("Escape")

        bob_menu = self.conference_window(bob).find(id=TOOLBAR_MENU_BUTTON)
        bob_menu.click()
        bob.wait_for(cls="#32768")
        bob.press_keys(*["Down"] * (RAISE_HAND_POSITION + 1), "Return")
        balloon = alice.wait_for(cls=BALLOON)
        self.assertTrue(inside(balloon.rect, Rect(0, 0, *map(int, desktop.get("screen", "1280x1024").split("x")))))
        alice.screenshot(f"{title}-raised-hand")

    def test_the_meeting_at_96_dpi(self):
        self.look_at_the_meeting("meeting-96dpi")

    def test_the_meeting_at_144_dpi(self):
        self.look_at_the_meeting("meeting-144dpi", screen="1920x1080", dpi=144)

    def test_at_144_dpi_the_conference_window_stays_whole_on_a_screen_1280_pixels_wide(self):
        """With chat the meeting panel at 144 dpi is wider than such a screen; its window, close button and all, is not."""
        alice = self.create_meeting("Alice", screen="1280x1024", dpi=144)
        conference = wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        conference = conference.wait_for_the_window_manager()
        alice.screenshot("meeting-144dpi-on-1280")
        self.assertTrue(inside(conference.rect, Rect(0, 0, 1280, 1024)), conference)
