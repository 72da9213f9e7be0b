import re
from collections import namedtuple

from .waiting import DEFAULT_SECONDS, wait_until

WM_SETTEXT, WM_CLOSE, WM_COMMAND = 0x000C, 0x0010, 0x0111
BM_GETCHECK = 0x00F0
CB_GETCOUNT, CB_GETLBTEXT = 0x0146, 0x0148
# How long a click is given to move the keyboard focus before it is made again.
CLICK_SECONDS = 3
# How far the X window of a top-level window may lie right of and below its corner in Windows: the window manager's
# frame and title bar, which take the place of the window's own.
FRAME_PIXELS = 64


class Rect(namedtuple("Rect", "left top right bottom")):
    width = property(lambda self: self.right - self.left)
    height = property(lambda self: self.bottom - self.top)
    centre = property(lambda self: (self.left + self.width // 2, self.top + self.height // 2))


def overlap(one, other):
    return one.left < other.right and other.left < one.right and one.top < other.bottom and other.top < one.bottom


def inside(inner, outer):
    return (outer.left <= inner.left and inner.right <= outer.right and outer.top <= inner.top
            and inner.bottom <= outer.bottom)


class Searchable:
    """Finds visible windows at any depth.

    A search takes a caption (a text that it contains, mnemonics aside, or a compiled pattern) and attributes of Window
    that must be equal, such as id=1 or cls="Edit".
    """

    def find_all(self, caption=None, **attributes):
        attributes.setdefault("visible", True)
        return [window for window in self.descendants() if window.matches(caption, attributes)]

    def find(self, caption=None, **attributes):
        return next(iter(self.find_all(caption, **attributes)), None)

    def wait_for(self, caption=None, seconds=DEFAULT_SECONDS, **attributes):
        return wait_until(lambda: self.find(caption, **attributes), f"a window {caption!r} {attributes}", seconds)

    def wait_for_no(self, caption=None, seconds=DEFAULT_SECONDS, **attributes):
        wait_until(lambda: not self.find(caption, **attributes), f"the end of {caption!r} {attributes}", seconds)


class Window(Searchable):
    """A window. Its attributes are as they were when it was found; its methods see the present."""

    def __init__(self, desktop, description, parent=None):
        self.desktop = desktop
        self.parent = parent
        self.handle = description["handle"]
        self.cls = description["cls"]
        self.caption = description["caption"]
        self.id = description["id"]
        self.rect = Rect(*description["rect"])
        self.visible = bool(description["visible"])
        self.enabled = bool(description["enabled"])
        self.children = [Window(desktop, child, self) for child in description["children"]]

    def __repr__(self):
        return f"<{self.cls} {self.caption!r} id={self.id} {tuple(self.rect)}{'' if self.enabled else ' disabled'}>"

    @property
    def top_level(self):
        return self.parent.top_level if self.parent else self

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def found(self, caption=None, **attributes):
        """Like find, inside this window as it was when it was found: where that listing of the desktop is new
        enough, this saves listing it again, which takes a tenth of a second or more of a meeting's desktop."""
        attributes.setdefault("visible", True)
        return next((window for window in list(self.walk())[1:] if window.matches(caption, attributes)), None)

    def now(self):
        """This window as it is now, or None when it is gone."""
        return next((window for window in self.desktop.descendants() if window.handle == self.handle), None)

    def descendants(self):
        now = self.now()
        return list(now.walk())[1:] if now else []

    def matches(self, caption, attributes):
        pattern = re.escape(caption) if isinstance(caption, str) else caption
        if pattern and not re.search(pattern, self.caption.replace("&", "")):
            return False
        return all(getattr(self, name) == value for name, value in attributes.items())

    def outline(self, depth=0):
        lines = ["  " * depth + repr(self)] + [child.outline(depth + 1) for child in self.children if child.visible]
        return "\n".join(lines)

    def has_focus(self):
        """Whether this window, or one inside it such as a combo box's edit box, has the keyboard focus of its thread,
        and that thread's window is the foreground."""
        now = self.now()
        focus = self.desktop.ask("focus", self.handle)
        inside = now is not None and any(window.handle == focus["focus"] for window in now.walk())
        return inside and focus["active"] == focus["foreground"]

    def click_for_keys(self, point=None, seconds=DEFAULT_SECONDS):
        """Clicks with the real mouse, at a point of the screen or in the middle, until this window holds the keyboard
        focus, so that the keys pressed next reach it. The window manager holds a click until it has dealt with it and
        may give the dialog the focus only then, but lets keys through at once to whichever window has the focus."""

        def focused():
            return self.desktop.focused_name() == self.top_level.caption and self.has_focus()

        def clicked():
            now = self.now()
            if now is None:
                raise AssertionError(f"{self} went before it had the keyboard focus")
            self.desktop.click(*(point or now.rect.centre))
            try:
                return wait_until(focused, f"the keyboard focus in {self}", CLICK_SECONDS)
            except AssertionError:
                return False

        wait_until(clicked, f"the keyboard focus in {self}", seconds)

    def send(self, message, first=0, second=0):
        return self.desktop.ask("send", self.handle, message, first, second)

    def post(self, message, first=0, second=0):
        self.desktop.ask("post", self.handle, message, first, second)

    def text(self):
        return self.desktop.ask("text", self.handle)

    def set_text(self, text):
        self.desktop.ask("sendtext", self.handle, WM_SETTEXT, 0, text)

    def is_checked(self):
        return self.send(BM_GETCHECK) == 1

    def combo_items(self):
        count = self.send(CB_GETCOUNT)
        return [self.desktop.ask("receivetext", self.handle, CB_GETLBTEXT, index) for index in range(count)]

    def copy_data(self, data_id, data, wait=True):
        """Sends bytes with WM_COPYDATA, as another program would, and returns the answer. Without `wait` it returns
        at once, for a receiver that may hold the message as long as a question of its own stays open."""
        return self.desktop.ask("copydata" if wait else "postcopydata", self.handle, data_id, data.hex())

    def click(self, button=1):
        """Clicks the middle with the real mouse."""
        self.desktop.click(*self.now().rect.centre, button)

    def press(self):
        """Reports a click on this button to its parent, whatever covers it."""
        wait_until(lambda: self.now().enabled, f"{self} to be enabled")
        self.parent.post(WM_COMMAND, self.id, self.handle)

    def move_to(self, x, y):
        """Moves the top left corner to a point of the screen, as a drag of the title bar would, and waits until the
        window has left its place. Under Wine, the window manager places a window that has just been mapped once it has
        dealt with the mapping, where the window was mapped, and so undoes a move that came before: on a busy machine
        that took a window that the test had moved at once back to where it came from. The move is asked for again
        until it holds."""
        start = self.now().rect

        def left_its_place():
            now = self.now()
            if now is None:
                raise AssertionError(f"{self} went before it moved to {x},{y}")
            if (now.rect.left, now.rect.top) != (start.left, start.top) or (start.left, start.top) == (x, y):
                return True
            assert self.desktop.ask("move", self.handle, x, y) == 1
            return False

        assert self.desktop.ask("move", self.handle, x, y) == 1
        wait_until(left_its_place, f"{self} to move to {x},{y}")

    def wait_for_the_window_manager(self):
        """Waits until the X server shows this top-level window where Windows has it, and returns it as it is then.
        Under Wine, the window manager frames a window that has just been mapped at 0,0 and places it afterwards, and
        on a busy machine the X11 driver may read that first place and move the window there, while the screen shows
        it where it was: the window is then moved to where the screen shows it, as its user would."""

        def placed():
            now = self.now()
            if now is None:
                raise AssertionError(f"{self} went before the screen showed it")
            places = self.desktop.x_places(now.caption)
            if any(0 <= x - now.rect.left <= FRAME_PIXELS and 0 <= y - now.rect.top <= FRAME_PIXELS
                   for x, y in places):
                return now
            if len(places) == 1:
                self.desktop.ask("move", self.handle, *places[0])
            return None

        return wait_until(placed, f"{self} where the screen shows it")

    def close(self):
        self.post(WM_CLOSE)
