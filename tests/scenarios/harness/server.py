import os
import shutil
import subprocess

from .console import Console
from .paths import BUILD, windows_path

SERVER = BUILD / "tools/server.exe"
REDRAW_HOOKS = BUILD / "dist/redrawhooks.dll"
# CORVANE_REDRAW_HOOKS=1 has every scenario's server hand out the redraw hooks, as a real server does, so that clients
# on Windows XP and Vista capture with them. Without them those fall back to the screen grab.
SERVERS_OFFER_REDRAW_HOOKS = os.environ.get("CORVANE_REDRAW_HOOKS") == "1"


class DevelopmentServer:
    """The development server (tools/server), run in a desktop's Wine prefix. It ends with that desktop."""

    def __init__(self, desktop, *options):
        self.desktop = desktop
        self.authority = desktop.drive_c / "authority.pem"
        self.log = desktop.drive_c / "server.log"
        if SERVERS_OFFER_REDRAW_HOOKS:
            downloads = offer_downloads(desktop, REDRAW_HOOKS)
            options = options if any(option.startswith("--downloads=") for option in options) else (*options, downloads)
        self._process = desktop.start(SERVER, "--port=0", f"--authority={windows_path(self.authority)}",
                                      f"--log={windows_path(self.log)}", *options,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._console = Console(self._process, "the server")
        self.port = int(self._console.line("port\t").split("\t")[1])

    @property
    def address(self):
        return f"localhost:{self.port}"

    def command(self, *words):
        """Gives the server a command (tools/server --help lists them) and returns the lines of its answer."""
        return self._console.command(*words)

    def meetings(self):
        """The running meetings as (id, name, owner, participants)."""
        rows = [line.split("\t") for line in self.command("list") if line.count("\t") == 3]
        return [(id, name, owner, int(count)) for id, name, owner, count in rows]

    def received(self, message_type):
        """How many messages of a type, by its number, clients have sent to meetings so far."""
        line = next(line for line in self.command("received", str(message_type)) if line.startswith("received\t"))
        return int(line.split("\t")[1])

    def meeting_id(self, meeting_name):
        return next((id for id, name, _, _ in self.meetings() if name == meeting_name), None)

    def participants(self, meeting_name):
        return next((count for _, name, _, count in self.meetings() if name == meeting_name), 0)

    def secrets(self):
        """Each running meeting's id, owner key (a number) and audio key (a text)."""
        rows = [line.split("\t") for line in self.command("secrets") if line.count("\t") == 2]
        return [(id, int(owner_key), audio_key) for id, owner_key, audio_key in rows]

    def cut(self, user_name=""):
        """Breaks the links of the participants of that name, or all links, as the network would."""
        self.command(*(["cut", user_name] if user_name else ["cut"]))

    def logged(self):
        return self.log.read_text(errors="replace") if self.log.exists() else ""

    def trust(self, desktop, profile=""):
        """Makes a desktop's client trust this server's certificate. A client started for a one-touch share keeps its
        settings under a key of its own: pass that key's suffix (SUPPORT_PROFILE, HOSTED_PROFILE)."""
        desktop.set_registry(SETTINGS + profile, "TrustedCertificatesFile", windows_path(self.authority))


def offer_downloads(desktop, *files):
    """Puts files where a server started on the desktop with the option returned serves them, as a real server hands
    out the components of its version."""
    downloads = desktop.drive_c / "downloads"
    downloads.mkdir(exist_ok=True)
    for file in files:
        shutil.copy(file, downloads / file.name)
    return f"--downloads={windows_path(downloads)}"


SETTINGS = r"HKCU\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0"
SUPPORT_PROFILE = " DoroduzIrivadu"
HOSTED_PROFILE = " Tenvora"
