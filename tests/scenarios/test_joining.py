"""How users get into meetings: the meeting list, creating a meeting with a password, and finding and joining it."""
import re

from harness.client import MEETING_LIST, meeting_list, open_client
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import wait_until

TABS, MEETINGS, JOIN_PASSWORD, JOIN = 2276, 2174, 1053, 2280
CREATE_NAME, CREATE_PASSWORD, CREATE_CONFIRM, CREATE = 2285, 2287, 2289, 2282
CB_GETCURSEL = 0x0147


class Joining(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))

    def open_client(self, name):
        pc = self.new_desktop(name)
        open_client(pc, self.server, name)
        return pc

    def participants(self, meeting_name):
        return next((count for _, name, _, count in self.server.meetings() if name == meeting_name), 0)

    def test_a_meeting_with_a_password_is_found_by_typing_and_refuses_a_wrong_password(self):
        alice = self.open_client("Alice")
        tabs = meeting_list(alice).find(id=TABS)
        alice.click(tabs.rect.left + 20, tabs.rect.top + 10)
        alice.press_keys("Right")
        window = meeting_list(alice)
        window.wait_for(id=CREATE_NAME).set_text("Design review")
        window.find(id=CREATE_PASSWORD, visible=False).set_text("s3cret")
        window.find(id=CREATE_CONFIRM).set_text("s3cret")
        window.find(id=CREATE).press()
        wait_until(lambda: self.participants("Design review") == 1, "Alice in her meeting")
        alice.wait_for_no(re.compile(f"^{MEETING_LIST}$"))

        bob = self.open_client("Bob")
        window = meeting_list(bob)
        meetings = window.find(id=MEETINGS)
        meetings.click()
        bob.type("des")
        wait_until(lambda: window.find(id=JOIN).now().enabled, "the meeting to be chosen")
        self.assertIn("Design review", meetings.combo_items())
        self.assertTrue(window.find(id=JOIN_PASSWORD).now().enabled)

        window.find(id=JOIN_PASSWORD).set_text("wrong")
        window.find(id=JOIN).press()
        bob.wait_for(re.compile("password", re.I), cls="Static")
        bob.press_keys("Return")
        wait_until(lambda: window.find(id=JOIN).now().enabled, "the join to fail")
        self.assertEqual(self.participants("Design review"), 1)
        self.assertIsNotNone(meeting_list(bob))

        window.find(id=JOIN_PASSWORD).set_text("s3cret")
        window.find(id=JOIN).press()
        wait_until(lambda: self.participants("Design review") == 2, "Bob in the meeting")
        bob.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
