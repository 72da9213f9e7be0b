"""How users get into meetings: the meeting list, creating a meeting with a password, and finding and joining it."""
import re

from harness.boardservice import WINDOW_REGISTRATION, BoardService
from harness.client import (CLIENT, MEETING_LIST, choose_meeting, conference_window, keep_a_log, log, meeting_list,
                            open_client, open_create_page)
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import wait_until
from harness.window import inside

MEETINGS, JOIN_PASSWORD, JOIN = 2174, 1053, 2280
CREATE_PASSWORD, NO_PASSWORD, CREATE_CONFIRM, CREATE = 2287, 2290, 2289, 2282
KNOCK_ON_MEETING, KNOCK, KNOCK_MESSAGE = 2293, 2385, 2189
ALLOW, DENY, BLOCK = 1000, 1001, 1002
LINK_PASSWORD, LINK_OK = 1005, 1
CB_GETCURSEL = 0x0147
VERSION_QUERY = 6  # of the board service


def dismiss(pc, text):
    """Closes the message that says the text with its OK button, and waits until it has gone. A key would go to
    whatever has the focus, which on a busy machine may not be the message yet."""
    message = pc.wait_for(text, cls="Static").top_level
    message.find(re.compile("^OK$"), cls="Button").press()
    pc.wait_for_no(text, cls="Static")


class Joining(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))

    def open_client(self, name):
        pc = self.new_desktop(name)
        open_client(pc, self.server, name)
        return pc

    def create_meeting(self, name, password):
        """The owner's client, in a new meeting with a password that the owner types with the keyboard, after a click
        with the mouse into the field that shows "<no password>": the field hands the keys over to the real one."""
        owner = self.open_client("Alice")
        window = meeting_list(owner)
        open_create_page(owner, window).set_text(name)
        placeholder = window.find(id=NO_PASSWORD)
        typed = window.find(id=CREATE_PASSWORD, visible=False)
        typed.click_for_keys(placeholder.rect.centre)
        owner.type(password)
        wait_until(lambda: typed.text() == password, f"{password!r} in the password field, and nothing else")
        confirmation = window.find(id=CREATE_CONFIRM)
        confirmation.click_for_keys()
        owner.type(password)
        wait_until(lambda: confirmation.text() == password, "the password confirmed")
        window.find(id=CREATE).press()
        wait_until(lambda: self.server.participants(name) == 1, "the owner in the meeting")
        owner.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return owner

    def assert_opened_in_the_middle(self, pc, picture):
        screen = pc.monitors[0]
        opened = wait_until(lambda: conference_window(pc), f"{pc.name}'s conference window")
        pc.screenshot(picture)
        self.assertTrue(inside(opened.rect, screen), opened)
        self.assertLessEqual(abs(opened.rect.centre[0] - screen.centre[0]), 2, opened)
        self.assertLessEqual(abs(opened.rect.centre[1] - screen.centre[1]), 2, opened)

    def test_a_meeting_with_a_password_is_found_by_typing_and_refuses_a_wrong_password(self):
        owner = self.create_meeting("Design review", "s3cret")
        # Nothing is stored of a conference window yet, the owner's or a joiner's: each opens whole in the middle of
        # its screen.
        self.assert_opened_in_the_middle(owner, "owners-conference-window")

        bob = self.open_client("Bob")
        window = choose_meeting(bob, "des")
        meetings = window.find(id=MEETINGS)
        self.assertIn("Design review", meetings.combo_items())
        self.assertTrue(window.find(id=JOIN_PASSWORD).now().enabled)

        window.find(id=JOIN_PASSWORD).set_text("wrong")
        window.find(id=JOIN).press()
        dismiss(bob, re.compile("password is incorrect", re.I))
        wait_until(lambda: window.find(id=JOIN).now().enabled, "the join to fail")
        self.assertEqual(self.server.participants("Design review"), 1)
        self.assertIsNotNone(meeting_list(bob))

        window.find(id=JOIN_PASSWORD).set_text("s3cret")
        window.find(id=JOIN).press()
        wait_until(lambda: self.server.participants("Design review") == 2, "Bob in the meeting")
        bob.wait_for_no(re.compile(f"^{MEETING_LIST}$"))

        self.assert_opened_in_the_middle(bob, "joiners-conference-window")

    def test_a_link_to_a_meeting_with_a_password_asks_for_it_without_calling_it_incorrect(self):
        self.create_meeting("Design review", "s3cret")

        bob = self.new_desktop("Bob")
        self.server.trust(bob)
        keep_a_log(bob)
        host, port = self.server.address.split(":")
        bob.start(CLIENT, f"SERVERNAME:{host}:{port}", f"MEETINGID:{self.server.meeting_id('Design review')}",
                  "USERNAME:Bob")
        bob.wait_for("usage-statistics")
        bob.wait_for(re.compile("^No$"), cls="Button").press()
        # The link carries the name, so the client tries at once, without a password.
        wait_until(lambda: "The meeting needs a password" in log(bob), "the first try")
        dialog = bob.wait_for("Join Meeting", cls="#32770")
        password = dialog.wait_for(id=LINK_PASSWORD)
        self.assertTrue(password.visible and password.enabled)
        self.assertIsNone(bob.find(re.compile("incorrect", re.I), cls="Static"))
        bob.screenshot("link-asks-for-the-password")

        password.set_text("wrong")
        dialog.find(id=LINK_OK).press()
        dismiss(bob, re.compile("password is incorrect", re.I))
        self.assertEqual(self.server.participants("Design review"), 1)

        password.set_text("s3cret")
        dialog.find(id=LINK_OK).press()
        wait_until(lambda: self.server.participants("Design review") == 2, "Bob in the meeting")

    def knock(self, pc, typed):
        """Knocks on the meeting chosen by typing, from the meeting list."""
        window = choose_meeting(pc, typed)
        window.find(id=KNOCK_ON_MEETING).press()
        knock = pc.wait_for(re.compile("^Knock$"), cls="#32770")
        knock.find(id=KNOCK_MESSAGE).set_text("May I come in?")
        knock.find(id=KNOCK).press()

    @staticmethod
    def answer(pc, title, text):
        """Waits for the knocker's answer: a message of that title that says the text. Closes it."""
        alert = pc.wait_for(re.compile(f"^{title}$"), cls="#32770")
        alert.wait_for(text, cls="Static")
        pc.screenshot(f"knock-answer-{title.lower().replace(' ', '-')}")
        alert.find(re.compile("^OK$"), cls="Button").press()
        pc.wait_for_no(re.compile(f"^{title}$"), cls="#32770")

    def test_a_knock_that_the_owner_allows_lets_the_user_in_without_the_password(self):
        alice = self.create_meeting("Budget", "s3cret")

        carol = self.open_client("Carol")
        self.knock(carol, "bud")
        alice.wait_for(id=ALLOW).press()
        wait_until(lambda: self.server.participants("Budget") == 2, "Carol in the meeting")
        carol.wait_for_no(re.compile(f"^{MEETING_LIST}$"))

    def test_a_denied_knocker_is_told_and_may_knock_again_but_a_blocked_one_may_not(self):
        alice = self.create_meeting("Budget", "s3cret")
        carol = self.open_client("Carol")

        self.knock(carol, "bud")
        alice.wait_for(id=DENY).press()
        self.answer(carol, "Unable to Join", "denied access")
        alice.wait_for_no(id=DENY)
        self.assertEqual(self.server.participants("Budget"), 1)
        self.assertIsNotNone(meeting_list(carol))

        self.knock(carol, "bud")
        alice.wait_for(id=BLOCK).press()
        self.answer(carol, "Knocking Blocked", "blocked from knocking")
        alice.wait_for_no(id=BLOCK)

        # A third knock is refused before it is made, and the owner hears nothing of it.
        choose_meeting(carol, "bud").find(id=KNOCK_ON_MEETING).press()
        self.answer(carol, "Knock", "blocked from knocking")
        self.assertIsNone(alice.find(id=ALLOW))
        self.assertEqual(self.server.participants("Budget"), 1)


class JoiningBesideABoard(MeetingScenario):
    def test_a_link_joins_while_the_board_service_keeps_its_answer_back_and_the_board_follows(self):
        self.create_meeting("Alice")
        services = []

        def slow_board_service(pc):
            services.append(BoardService(pc, "--boards=1"))
            services[0].command("hold", str(VERSION_QUERY))

        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), prepare=slow_board_service)
        wait_until(lambda: services[0].frames(VERSION_QUERY), "the board view's question for the service's version")
        wait_until(lambda: self.conference_window(bob), "Bob's conference window")
        self.assertEqual(services[0].frames(WINDOW_REGISTRATION), [], "the service has not answered yet")

        services[0].command("release")
        wait_until(lambda: services[0].frames(WINDOW_REGISTRATION), "the board view's registration")
