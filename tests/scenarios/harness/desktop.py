import json
import os
import re
import shutil
import subprocess
import threading
from pathlib import Path

from .paths import BUILD, ROOT, SCREENSHOTS, windows_path
from .server import SETTINGS
from .window import Rect, Searchable, Window

# The clients' machines, as scripts/test was asked for them: the version of Windows that Wine reports, and the
# monitors (scripts/desktop says how they are written). The development server's desktop keeps Wine's own version and
# one monitor: it is not what is tested.
CLIENTS_WINDOWS_VERSION = os.environ.get("CORVANE_WINDOWS_VERSION", "")
CLIENTS_MONITORS = os.environ.get("CORVANE_MONITORS", "")
SERVERS_DESKTOP = "server"
HEAD = re.compile(r"^(\d+)x(\d+)\+(\d+)\+(\d+)$")


def monitors_of(layout):
    """The monitors of a layout, the primary first, as rectangles of the X screen."""
    heads = [HEAD.match(head) for head in layout.split(",")] if layout else []
    assert all(heads), f"{layout!r} is not a monitor layout"
    return [Rect(x, y, x + width, y + height) for width, height, x, y in
            (map(int, head.groups()) for head in heads)]


class Desktop(Searchable):
    """One person's PC: an X display and a Wine prefix of its own (see scripts/desktop).

    Its methods take and give Windows' screen coordinates, in which the primary monitor starts at 0,0; a monitor left of
    or above it has negative ones, where the X screen has none."""

    def __init__(self, name, screen="1280x1024", dpi=None, environment=None, windows_version=None, monitors=None):
        self.name = name
        self._programs = []
        client = name != SERVERS_DESKTOP
        if windows_version is None:
            windows_version = CLIENTS_WINDOWS_VERSION if client else ""
        if monitors is None:
            monitors = CLIENTS_MONITORS if client else ""
        heads = monitors_of(monitors) or monitors_of(f"{screen}+0+0")
        self.origin = heads[0][:2]
        # Each monitor's rectangle in Windows' coordinates, the primary first.
        self.monitors = [self.on_windows(head) for head in heads]
        self.windows_version = windows_version or "win7"
        options = {"CORVANE_SCREEN": screen, "CORVANE_WINDOWS_VERSION": windows_version, "CORVANE_MONITORS": monitors,
                   **({"CORVANE_DPI": str(dpi)} if dpi else {}), **(environment or {})}
        # Threads of a test may ask at once, such as one that watches the window while another types into it.
        self._asking = threading.Lock()
        report_environment = "/usr/bin/python3 -c 'import json, os; print(json.dumps(dict(os.environ)))'"
        self._driver = subprocess.Popen(
            [ROOT / "scripts/desktop", "sh", "-c", report_environment + ' && exec wine "$0"',
             BUILD / "tests/scenario_driver.exe"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env={**os.environ, **options})
        self.environment = json.loads(self._driver.stdout.readline())
        self.drive_c = Path(self.environment["WINEPREFIX"]) / "drive_c"
        self.user_folder = next(path for path in (self.drive_c / "users").iterdir() if path.name != "Public")
        # For the record of a failure.
        self.set_registry(SETTINGS, "logtofile", 1)

    def on_windows(self, rect):
        """A rectangle of the X screen in Windows' coordinates."""
        left, top = self.origin
        return Rect(rect.left - left, rect.top - top, rect.right - left, rect.bottom - top)

    def on_x_screen(self, x, y):
        """A point of Windows' screen where the X screen has it, for xdotool and for pictures of the screen."""
        return x + self.origin[0], y + self.origin[1]

    @property
    def closed(self):
        """Whether the desktop is gone, closed or ended of itself: its screen and its files with it."""
        return self._driver.poll() is not None

    def close(self):
        self._driver.terminate()
        self._driver.communicate()
        for program in self._programs:
            program.kill()
            program.communicate()

    def ask(self, *words):
        """Gives a command to the driver (tests/scenarios/driver) and returns its answer."""
        with self._asking:
            print(*(str(word).encode("utf-16-be").hex() or "-" for word in words), file=self._driver.stdin, flush=True)
            return json.loads(self._driver.stdout.readline())

    def start(self, program, *arguments, **options):
        """Starts a Windows program, which ends with the desktop at the latest. Returns its Popen."""
        options.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(["wine", str(program), *map(str, arguments)], env=self.environment, **options)
        self._programs.append(process)
        return process

    def programs_ended(self):
        """Whether every program started on this desktop has ended."""
        return all(program.poll() is not None for program in self._programs)

    def run(self, *command):
        """Runs a command of this machine against the desktop, and returns its output as bytes."""
        return subprocess.run(list(map(str, command)), env=self.environment, check=True, stdout=subprocess.PIPE).stdout

    def set_registry(self, key, name, value, kind=None):
        """The key starts with HKCU or HKLM; the value is a number or a text, or with kind="password" a text that is
        stored in the client's protected form."""
        root, _, path = key.partition("\\")
        kind = kind or ("number" if isinstance(value, int) else "text")
        assert self.ask("registry", root, path, name, kind, value) == 0

    def trust(self, certificate):
        """Has Windows trust the authority in a PEM file of this machine, as the root stores' own would be."""
        assert self.ask("trust", windows_path(certificate)) == 0

    def register_message(self, name):
        """The number of a registered window message on this desktop."""
        return self.ask("register", name)

    def export_registry(self, key):
        self.run("wine", "reg", "export", key, r"C:\export.reg", "/y")
        return (self.drive_c / "export.reg").read_text("utf-16")

    def show_window(self, rect):
        """A plain window of another program, shown over that rectangle of the screen without taking the focus.
        Returns its handle."""
        return self.ask("window", *rect)

    def windows(self):
        return [Window(self, description) for description in self.ask("windows")]

    def descendants(self):
        return [window for top in self.windows() for window in top.walk()]

    def outline(self):
        return "\n".join(window.outline() for window in self.windows() if window.visible)

    def focused_name(self):
        """The title of the window that holds the X display's keyboard focus, as the window manager gave it, or ""
        while none does: keys go there, and clicks that the window manager holds wait until it has moved the focus."""
        found = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.environment,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return found.stdout.strip() if found.returncode == 0 else ""

    def x_places(self, title):
        """The top left corners of the mapped X windows of that exact title, in Windows' coordinates of the screen,
        as the X server has them, inside the window manager's frames."""
        pattern = "^" + re.sub(r"([][.*+?(){}|^$\\])", r"\\\1", title) + "$"
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern, "getwindowgeometry", "--shell",
                                "%@"], env=self.environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
        places, x = [], None
        for line in found.stdout.splitlines():
            name, _, value = line.partition("=")
            if name == "X":
                x = int(value)
            elif name == "Y" and x is not None:
                places.append((x - self.origin[0], int(value) - self.origin[1]))
        return places

    def move_mouse(self, x, y):
        self.run("xdotool", "mousemove", *self.on_x_screen(x, y))

    def mouse_location(self):
        """Where the pointer is now, in Windows' coordinates: after a program moved it too."""
        shown = dict(line.split("=", 1) for line in self.run("xdotool", "getmouselocation", "--shell").decode().split())
        return int(shown["X"]) - self.origin[0], int(shown["Y"]) - self.origin[1]

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", *self.on_x_screen(x, y), "click", button)

    def double_click(self, x, y, release=True):
        """With release=False the second press is held, and drag(press=False) ends it."""
        second = ("click", 1) if release else ("mousedown", 1)
        self.run("xdotool", "mousemove", *self.on_x_screen(x, y), "click", 1, "sleep", 0.1, *second)

    def drag(self, *points, press=True, release=True):
        """Holds the left button from the first point to the last. A drag may be split in parts: the first part
        leaves the button down with release=False, the next one goes on with press=False."""
        points = [self.on_x_screen(*point) for point in points]
        moves = [word for x, y in points[1:] for word in ("sleep", 0.05, "mousemove", x, y)]
        beginning = ("mousedown", 1) if press else ()
        ending = ("sleep", 0.05, "mouseup", 1) if release else ()
        self.run("xdotool", "mousemove", *points[0], *beginning, *moves, *ending)

    def type(self, text):
        self.run("xdotool", "type", "--", text)

    def press_keys(self, *keys):
        """Keys as xdotool names them: "Return", "alt+F4"."""
        self.run("xdotool", "key", *keys)

    def pixels(self, rect):
        """A rectangle of the screen as red, green and blue bytes, row by row."""
        left, top = self.on_x_screen(rect.left, rect.top)
        geometry = f"{rect.width}x{rect.height}+{left}+{top}"
        return self.run("import", "-silent", "-window", "root", "-crop", geometry, "-depth", 8, "rgb:-")

    def keep_log(self, title):
        """Copies the client's log beside the screenshots, and returns where it went, or None without a log."""
        log = self.user_folder / "Documents/Corvane_Log.txt"
        if not log.exists():
            return None
        SCREENSHOTS.mkdir(exist_ok=True)
        kept = SCREENSHOTS / f"{title}-{self.name}.log"
        shutil.copyfile(log, kept)
        return kept

    def logged(self, text):
        """How many times the client's logs hold the text."""
        return sum(log.read_text(errors="replace").count(text) for log in self.user_folder.rglob("Corvane_Log.txt"))

    def pixel(self, x, y):
        """A point's colour as the screen shows it now, as a COLORREF (0x00BBGGRR)."""
        return self.ask("pixel", x, y)

    def paint_patch(self, rect, colour, speckled=False):
        """Shows a rectangle of one colour on top of all windows, painted as a program paints, in place of the last.
        A speckled one is cells of many colours, which change with the colour, as a photograph's would. Returns once
        it is painted."""
        self.ask("patch", *rect, colour, *(["speckled"] if speckled else []))

    def memory(self, program):
        """The memory of each process of a Windows program on this desktop, in bytes, as the system counts it for
        Wine's process: resident ("working_set"), its peak ("peak_working_set"), and the private part of it with what
        is swapped out ("private")."""
        found = []
        for folder in Path("/proc").iterdir():
            try:
                environment = (folder / "environ").read_bytes().split(b"\0")
                command = (folder / "cmdline").read_bytes()
                status = dict(line.split(":", 1) for line in (folder / "status").read_text().splitlines())
                rollup = dict(line.split(":", 1) for line in (folder / "smaps_rollup").read_text().splitlines()[1:])
            except (OSError, ValueError):
                continue
            prefix = f"WINEPREFIX={self.environment['WINEPREFIX']}".encode()
            if prefix not in environment or program.encode() not in command:
                continue
            kilobytes = lambda table, name: int(table[name].split()[0]) * 1024
            found.append({"working_set": kilobytes(status, "VmRSS"), "peak_working_set": kilobytes(status, "VmHWM"),
                          "private": sum(kilobytes(rollup, name) for name in ("Private_Clean", "Private_Dirty", "Swap"))})
        return found

    def screenshot(self, title):
        SCREENSHOTS.mkdir(exist_ok=True)
        path = SCREENSHOTS / f"{title}-{self.name}.png"
        self.run("import", "-silent", "-window", "root", path)
        return path
