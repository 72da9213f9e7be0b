"""A server of another version hands the client its own, which the client verifies before it starts it."""
import shutil
import subprocess
import tempfile
from pathlib import Path

from harness.paths import BUILD, windows_path
from harness.scenario import Scenario
from harness.waiting import exit_status, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
SERVER = BUILD / "tools/server.exe"
NEW_CLIENTS = BUILD / "tests/upgrade"
SETTINGS = r"HKCU\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0"
OLDER_SERVER = "4.5.0.0"
FAILED_DOWNLOAD = "Cannot download the updated client from this server"


class Upgrade(Scenario):
    def setUp(self):
        super().setUp()
        self.pc = self.new_desktop("pc")
        self.folder = Path(tempfile.mkdtemp(prefix="corvane-upgrade-"))
        self.addCleanup(shutil.rmtree, self.folder)
        self.programs = self.pc.drive_c / "my programs"
        self.programs.mkdir()
        shutil.copy(CLIENT, self.programs / "Corvane.exe")
        self.marker = self.pc.drive_c / "new-client.txt"

    def serve(self, new_client, *options):
        downloads = self.folder / "downloads"
        downloads.mkdir()
        shutil.copy(NEW_CLIENTS / new_client / "Corvane.exe", downloads)
        authority = self.folder / "authority.pem"
        self.server = self.pc.start(SERVER, f"--version={OLDER_SERVER}", f"--downloads={windows_path(downloads)}",
                                    f"--authority={windows_path(authority)}", *options, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True)
        port = self.server.stdout.readline().split()[1]
        self.pc.set_registry(SETTINGS, "TrustedCertificatesFile", windows_path(authority))
        self.pc.set_registry(SETTINGS, "logtofile", 1)
        self.pc.set_registry(SETTINGS, "UELogging", 0)
        return port

    def command(self, *words):
        print(*words, sep="\t", file=self.server.stdin, flush=True)
        self.assertEqual(self.server.stdout.readline().strip(), "ok")

    def start_client(self, port):
        return self.pc.start(r"C:\my programs\Corvane.exe", f"SERVERNAME:127.0.0.1:{port}")

    def test_a_signed_upgrade_is_downloaded_and_started_in_place_of_the_client(self):
        port = self.serve("publisher")
        client = self.start_client(port)
        self.assertEqual(exit_status(client), 0)
        started = wait_until(lambda: self.marker.exists() and self.marker.read_text("utf-8-sig"), "the new client")
        self.assertIn("Corvane-copy.exe", started)
        self.assertIn(r"COPY:C:\my programs\Corvane.exe", started)
        self.assertEqual((self.programs / "Corvane-copy.exe").read_bytes(),
                         (NEW_CLIENTS / "publisher/Corvane.exe").read_bytes())

    def refuse(self, offered, logged):
        client = self.start_client(self.serve(offered))
        self.pc.wait_for(FAILED_DOWNLOAD)
        self.assertTrue(self.log_says(logged))
        self.assertFalse((self.programs / "Corvane-copy.exe").exists())
        self.assertFalse(self.marker.exists())
        self.assertIsNone(client.poll())

    def test_an_upgrade_of_another_signer_is_deleted_and_never_started(self):
        self.refuse("impostor", "signed by another publisher")

    # The server tells its version over the encrypted link, and the file comes over plain HTTP: signed by the
    # publisher, an older client or another of its programs is still not the client of that version.
    def test_an_older_client_is_not_taken_for_the_servers_version(self):
        self.refuse("older", 'is "Corvane" 4.4.0.0')

    def test_another_program_of_the_publisher_is_not_taken_for_the_client(self):
        self.refuse("other", 'is "monitorservice" 4.5.0.0')

    def test_a_download_that_is_cut_off_is_deleted_and_never_started(self):
        port = self.serve("publisher")
        self.command("fault", "short-downloads")
        client = self.start_client(port)
        wait_until(lambda: self.log_says("did not complete") or self.log_says("Failed to get download data"),
                   "the download to fail")
        self.assertFalse((self.programs / "Corvane-copy.exe").exists())
        self.assertFalse(self.marker.exists())
        self.assertIsNone(client.poll())

    def log_says(self, text):
        return any(text in log.read_text(errors="replace") for log in self.pc.user_folder.rglob("Corvane_Log.txt"))
