"""The usage-statistics record: sent, zipped, to the service that the settings name, and only with the user's consent."""
import subprocess
import tempfile
from pathlib import Path

from harness.paths import BUILD, windows_path
from harness.scenario import Scenario
from harness.waiting import exit_status, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
SERVER = BUILD / "tools/server.exe"
SETTINGS = r"HKCU\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0"
PASSWORD = "a1b2c3d4e"
UNUSED_PORT = 1


class Statistics(Scenario):
    def setUp(self):
        super().setUp()
        self.pc = self.new_desktop("pc")
        self.folder = Path(tempfile.mkdtemp(prefix="corvane-uploads-"))
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        authority = self.folder / "authority.pem"
        self.uploads = self.folder / "uploads"
        self.uploads.mkdir()
        sink = self.pc.start(SERVER, f"--authority={windows_path(authority)}", f"--uploads={windows_path(self.uploads)}",
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        port = sink.stdout.readline().split()[1]
        self.pc.trust(authority)
        self.pc.set_registry(SETTINGS, "UsageStatisticsHost", f"localhost:{port}")
        self.pc.set_registry(SETTINGS, "UsageStatisticsPassword", PASSWORD, kind="password")
        self.temp = self.pc.user_folder / "Temp"

    def records(self):
        return sorted(self.temp.glob(".Corvane.win.*"))

    def run_client_once(self):
        """Runs a client that ends after it found no server, and returns the records that were there meanwhile."""
        client = self.pc.start(CLIENT, f"SERVERNAME:127.0.0.1:{UNUSED_PORT}", "MEETINGID:1")
        self.pc.wait_for("OK", cls="Button")
        during = self.records()
        self.pc.find("OK", cls="Button").press()
        self.assertEqual(exit_status(client), 0)
        return during

    def test_with_consent_the_service_receives_the_zipped_record_and_nothing_stays_behind(self):
        self.pc.set_registry(SETTINGS, "UELogging", 1)
        self.assertEqual(len(self.run_client_once()), 1)

        archive = wait_until(lambda: next(self.uploads.glob("*.zip"), None), "an upload")
        self.assertRegex(archive.name, r"^\.Corvane\.win\.\d+\.\d+\.\d+\.\d+\.\d+\.log\.zip$")
        listing = subprocess.run(["unzip", "-l", archive], check=True, capture_output=True, text=True).stdout
        self.assertIn(archive.name.removesuffix(".zip"), listing)
        subprocess.run(["unzip", "-t", archive], check=True, capture_output=True)
        record = subprocess.run(["unzip", "-p", archive], check=True, capture_output=True, text=True).stdout
        lines = record.splitlines()
        self.assertRegex(lines[0], r"^10,CorvaneVersion,4,6,206,0,\d+$")
        self.assertTrue(lines[-1].startswith("10,EndTick,"))
        self.assertIn(f"password={PASSWORD}", Path(str(archive) + ".fields").read_text())
        self.assertEqual(self.records(), [])

    def test_without_consent_no_record_is_written_and_nothing_is_sent(self):
        self.pc.set_registry(SETTINGS, "UELogging", 0)
        self.assertEqual(self.run_client_once(), [])
        self.assertEqual(self.records(), [])
        self.assertEqual(list(self.uploads.iterdir()), [])
