"""Webcam video between real clients: the codec library from the server, a shared camera, and the tiles of others."""
import re
import shutil

from harness.client import (MEETING_LIST, choose_meeting, meeting_list, open_client, open_create_page,
                            wait_for_listed_meeting)
from harness.paths import BUILD
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import exit_status, wait_until
from harness.webcam import (LIBRARY, SHARE_WEBCAM, install_test_webcams, installed_library, offer_codec_library,
                            open_video_window, wait_for_the_pattern)

CLIENT = BUILD / "dist/Corvane.exe"
PLANTED = BUILD / "tests/planted_library.dll"
JOIN, CREATE_NAME, CREATE = 2280, 2285, 2282
WM_SYSCOMMAND, SC_MINIMIZE, SC_RESTORE = 0x0112, 0xF020, 0xF120
MEETING = "Webcams"


class Webcam(Scenario):
    def setUp(self):
        super().setUp()
        server_pc = self.new_desktop("server")
        self.server = DevelopmentServer(server_pc, offer_codec_library(server_pc))
        self.clients = {}

    def join(self, name):
        pc = self.new_desktop(name)
        self.clients[name] = open_client(pc, self.server, name)
        wait_for_listed_meeting(meeting_list(pc), MEETING)
        choose_meeting(pc, MEETING[:3]).find(id=JOIN).press()
        pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return pc

    def create(self, name):
        """A client on a desktop with the test webcams, in the meeting that it created."""
        pc = self.new_desktop(name)
        install_test_webcams(pc)
        self.clients[name] = open_client(pc, self.server, name)
        open_create_page(pc, meeting_list(pc))
        window = meeting_list(pc)
        window.wait_for(id=CREATE_NAME).set_text(MEETING)
        window.find(id=CREATE).press()
        pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return pc

    def test_checks_the_codec_library_with_no_library_from_the_clients_folder(self):
        # The system's signature check loads the libraries of its own that read a file's certificates by name, on its
        # first call: beside the client too, when the system takes a library there before its own.
        pc = self.new_desktop("Alice")
        folder = pc.drive_c / "Downloads"
        folder.mkdir()
        shutil.copy(CLIENT, folder / "Corvane.exe")
        planted = ["imagehlp.dll", "dbghelp.dll"]
        for name in planted:
            shutil.copy(PLANTED, folder / name)
        pc.environment["WINEDLLOVERRIDES"] += ";" + ",".join(name[:-4] for name in planted) + "=n,b"

        def marks():
            return [mark.name for mark in folder.glob("*.loaded")]

        self.clients["Alice"] = open_client(pc, self.server, "Alice", program=r"C:\Downloads\Corvane.exe")
        wait_until(lambda: marks() or installed_library(pc), "the codec library or a planted library")
        self.assertEqual(marks(), [])

    def test_a_webcam_reaches_a_viewer_and_a_late_joiner_and_everybody_can_leave(self):
        alice = self.create("Alice")
        wait_until(lambda: installed_library(alice), "the codec library on Alice's computer")
        self.assertEqual(installed_library(alice).read_bytes(), LIBRARY.read_bytes())

        bob = self.join("Bob")
        panel = open_video_window(alice)
        panel.wait_for(id=SHARE_WEBCAM).press()
        open_video_window(bob, webcam_on=True)
        wait_for_the_pattern(bob, "Alice")

        # The video window comes back with a conference window that was minimised, and goes on showing the picture.
        conference = bob.wait_for(re.compile(f"^{MEETING_LIST} - {MEETING}$"))
        conference.send(WM_SYSCOMMAND, SC_MINIMIZE)
        conference.send(WM_SYSCOMMAND, SC_RESTORE)
        bob.wait_for("Video", cls="CorvaneVideoWindow").wait_for_the_window_manager()
        wait_for_the_pattern(bob, "Alice")
        bob.screenshot("webcam-after-restore")

        cy = self.join("Cy")
        open_video_window(cy, webcam_on=True)
        wait_for_the_pattern(cy, "Alice")

        # Each leaves while the picture streams in, and the last one while filming.
        for pc in (bob, cy, alice):
            pc.wait_for(re.compile(f"^{MEETING_LIST} - {MEETING}$")).close()
            pc.wait_for(re.compile("^Yes$"), cls="Button").press()
            self.assertEqual(exit_status(self.clients[pc.name]), 0, f"{pc.name}'s client")
