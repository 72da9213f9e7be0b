import subprocess

from .console import Console
from .paths import BUILD, windows_path

BOARD_SERVICE = BUILD / "tools/board_service.exe"
WINDOW_REGISTRATION, XML_TOOL = 14, 25  # message ids, which open a frame's body


class BoardService:
    """The stand-in board service (tools/boardservice), run on a desktop, as the installed one is: with its window and
    its port in the registry. It ends with that desktop."""

    def __init__(self, desktop, *options):
        self._record = desktop.drive_c / "board-service.txt"
        self._process = desktop.start(BOARD_SERVICE, "--announce", f"--record={windows_path(self._record)}", *options,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._console = Console(self._process, "the board service")
        self._console.line("port\t")

    def command(self, *words):
        """Gives the service a command (tools/boardservice --help lists them) and waits for its "ok"."""
        self._console.command(*words)

    def frames(self, message_id):
        """The bodies of the frames with this id that clients sent so far."""
        prefix = f"{message_id:08X}"
        lines = self._record.read_text().splitlines() if self._record.exists() else []
        return [bytes.fromhex(body) for _, _, body in (line.partition(" ") for line in lines) if
                body.startswith(prefix)]
