"""What the client tells its user when the server cannot be reached or trusted, when the link drops, and when the
owner ends the meeting."""
import re

from harness.client import (CLIENT, conference_window, connect_to, create_meeting, decline_usage_statistics, log,
                            open_client)
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import exit_status, wait_until

BM_CLICK = 0x00F5
# How long the server keeps a participant whose link broke: long enough for a client to come back at once, short
# enough to forget one that stays away.
SERVER_RECOVERY_MS = 5000
CHAT_ROW_BUTTON = 2117
MEETING_NAME = "Weekly review"
SHUTTING_DOWN = ("Quelm Corvane is shutting down because of a server connection problem. Try reconnecting to the "
                 "meeting.\n\nIf the issue persists, contact the Quelm Corvane Server administrator.")


def message(pc, text):
    """The visible message box that shows the text, or None."""
    return next((box for box in pc.windows() if box.visible and box.cls == "#32770"
                 and box.caption.startswith("Quelm Corvane")
                 and box.find(text, cls="Static")), None)


class Connection(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"), f"--recovery-ms={SERVER_RECOVERY_MS}")

    def start(self, name, *arguments, trusted=False):
        """A client on a desktop of its own, past the question of consent; with `trusted` it trusts the server.
        Returns the desktop and the client."""
        pc = self.new_desktop(name)
        if trusted:
            self.server.trust(pc)
        client = pc.start(CLIENT, *arguments)
        decline_usage_statistics(pc)
        return pc, client

    def choose_server(self, pc, address):
        connect_to(pc, pc.wait_for("Server Information", cls="#32770"), address)

    def create_meeting(self, name):
        """The owner comes in through the meeting list. Returns her desktop and client."""
        pc = self.new_desktop(name)
        client = open_client(pc, self.server, name)
        create_meeting(pc, self.server, MEETING_NAME)
        wait_until(lambda: conference_window(pc), f"{name}'s conference window")
        return pc, client

    def join(self, name):
        """A participant comes in through a link."""
        host, port = self.server.address.split(":")
        pc, client = self.start(name, f"SERVERNAME:{host}:{port}",
                                f"MEETINGID:{self.server.meeting_id(MEETING_NAME)}", f"USERNAME:{name}", trusted=True)
        wait_until(lambda: conference_window(pc), f"{name}'s conference window")
        return pc, client

    def rows(self, pc):
        """The participant rows that the conference window shows: each has its chat button."""
        window = conference_window(pc)
        lists = [child for child in window.children if child.visible and child.find(id=CHAT_ROW_BUTTON)
                 and not child.find(cls="SysTabControl32")] if window else []
        return len(lists[0].find_all(id=CHAT_ROW_BUTTON)) if lists else 0

    def test_a_server_that_cannot_be_reached_or_trusted_leaves_the_client_unconnected(self):
        unused_port = "localhost:1"
        for case, address in (("unreachable", unused_port), ("untrusted", self.server.address)):
            with self.subTest(case):
                pc, client = self.start(case)
                self.choose_server(pc, address)
                box = wait_until(lambda: message(pc, "The 'localhost' server is not available.\nTry again later "
                                                     "or select another server."), "the message")
                box.find("OK", cls="Button").press()
                servers = pc.wait_for("Server Information", cls="#32770")
                self.assertIsNotNone(servers.find(" Not connected to a server", cls="Static"))
                self.assertIsNone(client.poll())
                self.assertEqual(self.server.meetings(), [])

    def test_a_cut_link_that_comes_back_keeps_the_meeting(self):
        alice, alice_client = self.create_meeting("Alice")
        # The link is lost a second time under the hello that brings it back: one more cut, not the end.
        self.server.command("fault", "cut-hello")
        self.server.command("cut")
        wait_until(lambda: "Connection recovered" in log(alice), "Alice's client to notice the cut and recover")
        self.assertIn("Failed to send hello server message. Trying again.", log(alice))
        bob, _ = self.join("Bob")
        wait_until(lambda: self.server.participants(MEETING_NAME) == 2, "Bob in the meeting")
        wait_until(lambda: self.rows(alice) == 2, "Bob in Alice's list after her link came back")
        self.assertIsNone(message(alice, SHUTTING_DOWN))
        self.assertIsNone(alice_client.poll())

    def test_a_cut_link_that_cannot_come_back_ends_the_client_with_its_reason(self):
        alice, client = self.create_meeting("Alice")
        self.server.command("fault", "refuse-links")
        self.server.command("cut")
        wait_until(lambda: self.server.participants(MEETING_NAME) == 0, "the server to forget Alice")
        self.assertIsNotNone(conference_window(alice), "the client gives up only when the server has forgotten it")
        self.server.command("fault", "none")

        box = wait_until(lambda: message(alice, SHUTTING_DOWN), "the reason")
        alice.screenshot("connection-lost")
        box.find("OK", cls="Button").press()
        self.assertEqual(exit_status(client), 0)

    def test_an_owner_who_ends_the_meeting_ends_it_for_the_others(self):
        alice, alice_client = self.create_meeting("Alice")
        bob, bob_client = self.join("Bob")
        wait_until(lambda: self.rows(alice) == 2, "Bob in Alice's list")

        conference_window(alice).close()
        alice.wait_for("Disconnect the remaining participants", cls="Button").send(BM_CLICK)
        alice.wait_for(re.compile("^OK$"), cls="Button").press()

        box = wait_until(lambda: message(bob, "The owner has ended this meeting."), "Bob's message")
        bob.screenshot("meeting-ended-by-owner")
        self.assertIsNone(conference_window(bob))
        box.find("OK", cls="Button").press()
        self.assertEqual(exit_status(bob_client), 0)
        self.assertEqual(exit_status(alice_client), 0)
        self.assertEqual(self.server.meetings(), [])
