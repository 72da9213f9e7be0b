"""A client set up as scripts/run sets up its participants: the development server is the hosted services' server, on
a port of its own, and the board service runs in another Wine prefix."""
import shutil
import subprocess
import uuid

from harness.boardservice import WINDOW_REGISTRATION, BoardService
from harness.client import CLIENT, confirm_monitor_choice, decline_usage_statistics
from harness.paths import ROOT
from harness.scenario import Scenario
from harness.server import SERVER, DevelopmentServer
from harness.waiting import exit_status, wait_until

SUPPORT_DIALOG = "Starting Quelm Corvane Support Session"
SUPPORT_MEETING_NAME = 1006
PRESENTER_WINDOW = "CorvaneHostClass"
# Every board service of the machine answers on one multicast group: another run of this test must not answer ours.
BOARD_IDENTIFIER = uuid.uuid4().hex.upper()


def development_settings(port, authority):
    """The registry file that scripts/run imports into each participant's prefix."""
    return subprocess.run(["bash", "-c", '. "$0"; development_settings "$@"', ROOT / "scripts/lib/development.sh",
                           str(port), str(authority), BOARD_IDENTIFIER], check=True, capture_output=True,
                          text=True).stdout


class DevelopmentSetup(Scenario):
    def setUp(self):
        super().setUp()
        servers = self.new_desktop("server")
        self.server = DevelopmentServer(servers)
        self.board = BoardService(servers, f"--identifier={BOARD_IDENTIFIER}", "--boards=1", "--open=0,0,1280,1024")

    def test_a_support_link_without_a_server_reaches_the_development_server_and_the_board_of_another_prefix(self):
        alice = self.new_desktop("Alice")
        # The authority under a folder whose name has a letter outside ASCII, as a checkout in /home/jürgen has it.
        authority = alice.drive_c / "jürgen/authority.pem"
        authority.parent.mkdir()
        shutil.copy(self.server.authority, authority)
        (alice.drive_c / "development.reg").write_bytes(
            subprocess.run(["bash", "-c", '. "$0"; registry_file', ROOT / "scripts/lib/development.sh"], check=True,
                           capture_output=True, input=development_settings(self.server.port, authority).encode()).stdout)
        alice.run("wine", "regedit", "/S", r"C:\development.reg")
        alice.start(CLIENT, "ONETOUCHSHARE:support", "USERNAME:Alice")
        decline_usage_statistics(alice)

        dialog = alice.wait_for(SUPPORT_DIALOG, cls="#32770")
        meeting_name = dialog.find(id=SUPPORT_MEETING_NAME).text()
        dialog.find(id=1).press()
        confirm_monitor_choice(alice)
        alice.wait_for(cls=PRESENTER_WINDOW)
        wait_until(lambda: self.server.participants(meeting_name) == 1, "Alice in her support meeting")
        wait_until(lambda: self.board.frames(WINDOW_REGISTRATION), "the board view's registration with the service")
        alice.screenshot("development-support-and-board")



class ServerOptions(Scenario):
    def setUp(self):
        super().setUp()
        self.desktop = self.new_desktop("server")

    def refusal(self, *options):
        server = self.desktop.start(SERVER, *options, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                                  text=True, encoding="utf-8")
        self.assertEqual(exit_status(server), 1)
        return server.stderr.read()

    def test_a_port_that_does_not_fit_and_an_unknown_option_are_refused_by_name(self):
        # A port above 65535 was cut to 16 bits: 70000 listened on 4464.
        for port in ["70000", "99999", "-1", "8080x"]:
            self.assertIn(f"--port takes 0 (a free one) or a number from 1 to 65535, not {port}",
                          self.refusal(f"--port={port}"))
        # The others took anything that the C library reads as a number: -1 as 4294967295, and an audio mode that is
        # none.
        for option, highest, value in [("--max-webcams", 4294967295, "-1"), ("--audio-mode", 2, "7"),
                                       ("--recovery-ms", 4294967295, "+5"), ("--rights", 4294967295, " 1")]:
            self.assertIn(f"{option} takes a number from 0 to {highest}, not {value}",
                          self.refusal(f"{option}={value}"))
        errors = self.refusal("--help")
        self.assertIn("Unknown option --help.", errors)
        for line in errors.splitlines()[1:]:
            self.assertRegex(line, r"^  --[a-z-]+ +\S", "an option without its help text")
