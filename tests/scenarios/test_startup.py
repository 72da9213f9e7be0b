"""How the client starts, refuses to start, and replaces itself."""
import re
import shutil

from harness.client import conference_window, create_meeting, meeting_list, open_client, open_create_page
from harness.paths import BUILD
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import exit_status, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
PLANTED = BUILD / "tests/planted_library.dll"
MEETING_LIST = "Quelm Corvane Software"
CREATE = 2282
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
        self.assertEqual(exit_status(second), 0)
        self.assertIsNone(first.poll())

    def test_a_bad_command_line_says_why_and_exits_with_1(self):
        # The last of a repeated one counts: the first, refused, is replaced.
        client = self.pc.start(CLIENT, "SERVERNAME:", "SERVERNAME:localhost:70000")
        self.pc.wait_for(re.compile(r'^Unable to Join\s+The port in "localhost:70000" is not a number from 1 to 65535\.$'))
        self.press("OK")
        self.assertEqual(exit_status(client), 1)

    def test_without_gdiplus_the_client_still_lists_meetings_but_cannot_enter_one(self):
        server = DevelopmentServer(self.new_desktop("server"))
        self.pc.environment["WINEDLLOVERRIDES"] += ";gdiplus=d"
        client = open_client(self.pc, server, "Alice")
        window = meeting_list(self.pc)
        open_create_page(self.pc, window).set_text("Design review")
        window.find(id=CREATE).press()

        error = self.pc.wait_for(re.compile("GDIPlus.dll file did not load"), cls="Static")
        self.pc.screenshot("without-gdiplus")
        error.parent.find(re.compile("^OK$"), cls="Button").press()
        self.assertEqual(exit_status(client), 1)
        log = (self.pc.user_folder / "Documents/Corvane_Log.txt").read_text(encoding="utf-8", errors="replace")
        self.assertIn("base load failed; retrying from temp dir", log)
        self.assertIn("final: 0", log)

    def test_loads_no_system_library_from_its_own_folder(self):
        # Windows looks in the program's folder first for the libraries that are not KnownDLLs; Wine does so only
        # when told to. A cryptographic provider asks for crypt32 and bcrypt by name, so even the code that runs
        # before the client's first line must leave providers alone.
        folder = self.pc.drive_c / "Downloads"
        folder.mkdir()
        shutil.copy(CLIENT, folder / "Corvane.exe")
        planted = ["msimg32.dll", "dbghelp.dll", "gdiplus.dll", "crypt32.dll", "bcrypt.dll"]
        for name in planted:
            shutil.copy(PLANTED, folder / name)
        self.pc.environment["WINEDLLOVERRIDES"] += ";" + ",".join(name[:-4] for name in planted) + "=n,b"

        def marks():
            return [mark.name for mark in folder.glob("*.loaded")]

        client = self.pc.start(r"C:\Downloads\Corvane.exe")
        # A planted library that the process takes may also keep it from ever showing a window.
        wait_until(lambda: marks() or self.pc.find("usage-statistics"), "the first question or a planted library")
        self.assertEqual(marks(), [])
        self.press("No")
        self.pc.wait_for(re.compile(f"^{MEETING_LIST}$"), cls="#32770", visible=True)
        self.assertIsNone(client.poll())
        self.assertEqual(marks(), [])

    def test_takes_the_libraries_of_the_picture_codecs_from_the_system_folder(self):
        # The drawing layer decodes pictures through a codec library that it loads by name once a meeting starts, and
        # that codec's own imports were looked for beside the client, after the client had narrowed the search.
        server = DevelopmentServer(self.new_desktop("server"))
        folder = self.pc.drive_c / "Downloads"
        folder.mkdir()
        shutil.copy(CLIENT, folder / "Corvane.exe")
        planted = ["propsys.dll", "zlib1.dll", "windowscodecs.dll"]
        for name in planted:
            shutil.copy(PLANTED, folder / name)

        open_client(self.pc, server, "Alice", program=r"C:\Downloads\Corvane.exe")
        create_meeting(self.pc, server, "Design review")
        wait_until(lambda: conference_window(self.pc), "the conference window")
        self.assertEqual([mark.name for mark in folder.glob("*.loaded")], [])

    def test_a_copy_replaces_the_client_and_is_deleted_by_it(self):
        folder = self.pc.drive_c / "my programs"
        folder.mkdir()
        target, copy = folder / "Corvane.exe", folder / "Corvane-copy.exe"
        target.write_text("old")
        shutil.copy(CLIENT, copy)

        copier = self.pc.start(r"C:\my programs\Corvane-copy.exe", r"COPY_AND_DELETE:C:\my programs\Corvane.exe")
        self.assertEqual(exit_status(copier), 0)
        wait_until(lambda: not copy.exists(), "the copy to be deleted")
        self.assertEqual(target.read_bytes(), CLIENT.read_bytes())
