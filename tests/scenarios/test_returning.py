"""A user who comes back: what the client keeps between runs, and what it must never keep readable."""

from harness.client import (CLIENT, CREATE, CREATE_CONFIRM, CREATE_PASSWORD, USER_NAME, conference_window, connect_to,
                            decline_usage_statistics, give_name, meeting_list, open_create_page)
from harness.scenario import Scenario
from harness.server import SETTINGS, DevelopmentServer
from harness.waiting import exit_status, wait_until

CONNECTION_STATUS = 1050
MEETING_PASSWORD = "Wq7-pass-Zx"
ACCESS_PASSWORD = "Kp4-access-Rv"
PASSWORD, REMEMBER_PASSWORD = 1053, 1060
BM_CLICK = 0x00F5
MOVE = (150, 90)
IDOK = 1


class Returning(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"), f"--access-password={ACCESS_PASSWORD}")

    def first_start(self, pc, name):
        """Consent, the server, its access password to be remembered, and the user's name."""
        self.server.trust(pc)
        client = pc.start(CLIENT)
        decline_usage_statistics(pc)
        connect_to(pc, pc.wait_for("Server Information", cls="#32770"), self.server.address)
        question = pc.wait_for("Password Required", cls="#32770")
        question.find(id=PASSWORD).set_text(ACCESS_PASSWORD)
        question.find(id=REMEMBER_PASSWORD).send(BM_CLICK)
        question.find(id=IDOK).press()
        wait_until(lambda: give_name(pc, name), "the name in the meeting list, connected")
        return client

    def create_meeting(self, pc):
        window = meeting_list(pc)
        open_create_page(pc, window).set_text("Budget")
        window.find(id=CREATE_PASSWORD, visible=False).set_text(MEETING_PASSWORD)
        window.find(id=CREATE_CONFIRM).set_text(MEETING_PASSWORD)
        window.find(id=CREATE).press()
        return wait_until(lambda: conference_window(pc), "the conference window")

    def leave(self, pc, client):
        conference_window(pc).close()
        pc.wait_for("Leave Meeting", cls="#32770").find(id=IDOK).press()
        self.assertEqual(exit_status(client), 0)

    def test_name_server_and_window_place_survive_a_restart_and_no_password_is_readable(self):
        pc = self.new_desktop("pc")
        pc.set_registry(SETTINGS, "logtofile", 1)
        client = self.first_start(pc, "Alice")
        window = self.create_meeting(pc)
        title = window.rect
        window.move_to(title.left + MOVE[0], title.top + MOVE[1])
        moved = wait_until(lambda: (now := conference_window(pc).now()) and now.rect != title and now.rect,
                           "the window to move")
        self.leave(pc, client)

        client = pc.start(CLIENT)
        window = wait_until(lambda: meeting_list(pc), "the meeting list, without being asked for consent again")
        wait_until(lambda: window.find(id=USER_NAME).now().enabled,
                   "a connection to the same server, with the remembered access password")
        self.assertIsNone(pc.find("Password Required", cls="#32770"))
        self.assertEqual(window.find(id=USER_NAME).text(), "Alice")
        self.assertIn("localhost", window.find(id=CONNECTION_STATUS).text())

        self.create_meeting(pc)
        wait_until(lambda: conference_window(pc).rect == moved, f"the window back at {moved}")
        self.leave(pc, client)

        registry = pc.export_registry(r"HKCU\Software")
        self.assertIn("Alice", registry)
        for password in (MEETING_PASSWORD, ACCESS_PASSWORD):
            self.assertNotIn(password, registry)
        logs = list(pc.user_folder.rglob("Corvane_Log.txt"))
        self.assertTrue(logs, "the log file")
        log = logs[0].read_text(errors="replace")
        self.assertIn("Alice", log)
        for password in (MEETING_PASSWORD, ACCESS_PASSWORD):
            self.assertNotIn(password, log)
