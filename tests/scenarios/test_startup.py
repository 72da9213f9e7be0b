"""How the client starts, refuses to start, and replaces itself."""
import re
import shutil

from harness.paths import BUILD
from harness.scenario import Scenario
from harness.waiting import DEFAULT_SECONDS, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
SETTINGS = r"HKCU\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0"


class Startup(Scenario):
    def setUp(self):
        super().setUp()
        self.pc = self.new_desktop("pc")

    def press(self, caption):
        self.pc.wait_for(re.compile(f"^{caption}$"), cls="Button").press()

    def test_asks_for_consent_once_and_before_a_second_client(self):
        first = self.pc.start(CLIENT)
        self.pc.wait_for("usage-statistics")
        self.press("No")
        # The first client looks for others once its meeting list is up; a second one started before that would be
        # asked about instead.
        self.pc.wait_for(re.compile(f"^{MEETING_LIST}$"), cls="#32770", visible=True)

        second = self.pc.start(CLIENT)
        self.pc.wait_for("Already Conferencing")
        self.press("No")
        self.assertEqual(second.wait(DEFAULT_SECONDS), 0)
        self.assertIsNone(first.poll())

    def test_a_bad_command_line_exits_with_1(self):
        client = self.pc.start(CLIENT, "SERVERNAME:")
        self.pc.wait_for("Unable to Join")
        self.press("OK")
        self.assertEqual(client.wait(DEFAULT_SECONDS), 1)

    def test_a_copy_replaces_the_client_and_is_deleted_by_it(self):
        folder = self.pc.drive_c / "my programs"
        folder.mkdir()
        target, copy = folder / "Corvane.exe", folder / "Corvane-copy.exe"
        target.write_text("old")
        shutil.copy(CLIENT, copy)

        copier = self.pc.start(r"C:\my programs\Corvane-copy.exe", r"COPY_AND_DELETE:C:\my programs\Corvane.exe")
        self.assertEqual(copier.wait(DEFAULT_SECONDS), 0)
        wait_until(lambda: not copy.exists(), "the copy to be deleted")
        self.assertEqual(target.read_bytes(), CLIENT.read_bytes())
