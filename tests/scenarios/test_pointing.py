"""What the viewers see of where people point: the presenter's own mouse cursor, in its place and shape, and the screen
pointer that a viewer puts on the shared desktop, which the presenter and every other viewer see with his name."""
import re

from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect

SHARE_DESKTOP = 32826
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
TAB, VIEWER_DISPLAY = "CorvaneTab", "CorvaneLayeredDisplay"
POINTER_WINDOW = "CorvanePointer"
SCREEN, BACKGROUND = "1280x1024", "#c8d0d8"
# The side of a pointer's square at 96 dpi; a press in its left half moves a pointer that points right.
POINTER_SIDE = 48
# The most by which a place on a viewer's display may lie from where it maps to, in pixels of the presenter's screen.
PLACEMENT_TOLERANCE = 6
# Channels that differ by more than this count as a change of the picture.
DIFFERENCE = 40
# How far around a point a viewer's display is searched for what is drawn there, in pixels of the viewer's screen.
SEARCH_RADIUS = 60
# Where Alice's cursor waits while the pointers are looked at: outside their area, and far enough from the screen's
# edges that a viewer's search around it stays on his screen.
PARKED = (1200, 900)


class Mapping:
    """A viewer's display window and the part of the presenter's screen that it shows."""

    def __init__(self, shared, display):
        self.shared, self.display = shared, display

    def to_viewer(self, x, y):
        return (round(self.display.left + (x - self.shared.left) * self.display.width / self.shared.width),
                round(self.display.top + (y - self.shared.top) * self.display.height / self.shared.height))

    def to_presenter(self, x, y):
        return (round(self.shared.left + (x - self.display.left) * self.shared.width / self.display.width),
                round(self.shared.top + (y - self.display.top) * self.shared.height / self.display.height))


def around(point, radius=SEARCH_RADIUS):
    x, y = point
    return Rect(x - radius, y - radius, x + radius, y + radius)


def box_of(pixels, rect, test):
    """The bounding box, in screen coordinates, of the pixels of a rectangle's picture that pass the test, or None."""
    columns, rows = set(), set()
    for index in range(0, len(pixels), 3):
        if test(pixels[index:index + 3], index):
            columns.add(index // 3 % rect.width)
            rows.add(index // 3 // rect.width)
    if not columns:
        return None
    return Rect(rect.left + min(columns), rect.top + min(rows), rect.left + max(columns) + 1, rect.top + max(rows) + 1)


def reddish(pixel, _index):
    """The outline with which a viewer draws the presenter's cursor; shrinking mixes it with the cursor's black."""
    red, green, blue = pixel
    return red > 90 and red > 2 * green + 30 and red > 2 * blue + 30


def changed_box(before, after, rect):
    return box_of(after, rect, lambda pixel, index: any(abs(pixel[c] - before[index + c]) > DIFFERENCE
                                                         for c in range(3)))


def choose_from_menu(pc, tab, *letters):
    """The tab's menu and, letter by letter, the items with those initials."""
    tab.find("Menu", cls="Button").click()
    pc.wait_for(cls="#32768")
    for depth, letter in enumerate(letters[:-1], start=2):
        pc.press_keys(letter)
        wait_until(lambda: len(pc.find_all(cls="#32768")) == depth, f"the sub-menu {letter}")
    pc.press_keys(letters[-1])
    pc.wait_for_no(cls="#32768")


class Pointing(MeetingScenario):
    """Alice presents her whole screen; the others view it."""

    def start_presenting(self, *viewers):
        self.alice = self.create_meeting("Alice", screen=SCREEN)
        self.alice.run("sh", "-c", f"display -window root -size {SCREEN} xc:{BACKGROUND} || true")
        conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.viewers = {}
        for number, name in enumerate(viewers, start=2):
            pc = self.join_from_command_line(name, self.meeting_id(MEETING_NAME), screen=SCREEN)
            wait_until(lambda: self.participants() == number, f"{name} in the meeting")
            wait_until(lambda: self.conference_window(pc), f"{name}'s conference window")
            self.viewers[name] = pc
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        self.frame = self.alice.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        # The holder of the tab may be made anew while sharing begins: wait for an enabled one.
        self.frame.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        for pc in self.viewers.values():
            pc.wait_for(cls=VIEWER_DISPLAY)

    def mapping(self, pc):
        """Alice shares her whole screen."""
        width, height = map(int, SCREEN.split("x"))
        return Mapping(Rect(0, 0, width, height), pc.wait_for(cls=VIEWER_DISPLAY).now().rect)

    def cursor_on(self, pc, x, y):
        """The box of the outlined cursor that the viewer draws near where Alice's point (x, y) maps to, in
        Alice's coordinates, once it lies there; None while it does not."""
        mapping = self.mapping(pc)
        rect = around(mapping.to_viewer(x, y))
        box = box_of(pc.pixels(rect), rect, reddish)
        if not box:
            return None
        left, top = mapping.to_presenter(box.left, box.top)
        right, bottom = mapping.to_presenter(box.right, box.bottom)
        return Rect(left, top, right, bottom)

    def wait_for_cursor(self, pc, x, y, shape, what):
        def seen():
            box = self.cursor_on(pc, x, y)
            return box and shape(box, x, y)

        try:
            wait_until(seen, what)
        except AssertionError:
            raise AssertionError(f"{what}: {pc.name} shows a cursor at {self.cursor_on(pc, x, y)}") from None

    @staticmethod
    def arrow(box, x, y):
        """An arrow's tip is its hot spot: the cursor reaches right and down from the point."""
        return abs(box.left - x) <= PLACEMENT_TOLERANCE and abs(box.top - y) <= PLACEMENT_TOLERANCE

    @staticmethod
    def beam(box, x, y):
        """An I-beam's hot spot is its middle: the cursor reaches above and below the point."""
        return (abs((box.left + box.right) / 2 - x) <= PLACEMENT_TOLERANCE and box.top <= y - PLACEMENT_TOLERANCE
                and box.bottom >= y + PLACEMENT_TOLERANCE)


class PresentersCursor(Pointing):
    def test_the_viewer_sees_the_presenters_cursor_where_it_is_and_as_it_is(self):
        self.start_presenting("Bob")
        bob = self.viewers["Bob"]
        # Alice's About box: the arrow over its body, an I-beam over its text.
        choose_from_menu(self.alice, self.frame.wait_for(cls=TAB), "a")
        about = self.alice.wait_for("About", cls="#32770")
        # Until the window manager has put the box on the screen and given it the keyboard, clicks and keys go past it.
        wait_until(lambda: self.alice.focused_name() == about.caption, "the About box's keyboard focus")
        tab_control = about.wait_for(cls="SysTabControl32")
        body, tabs = about.now().rect, tab_control.rect
        middle = tabs.centre[1]
        for x, y in ((body.left + 8, middle), (body.right - 10, middle), (body.left + 8, body.bottom - 10)):
            self.alice.move_mouse(x, y)
            self.wait_for_cursor(bob, x, y, self.arrow, f"Alice's arrow at {x}, {y}")
        bob.screenshot("pointing-presenters-arrow")

        # The box's second page is the text of its notices. The window manager holds a click until it has dealt with
        # it, and lets a key through at once: the key waits until the click has given the focus to the tabs.
        self.alice.click(tabs.left + 20, tabs.top + 10)
        wait_until(tab_control.has_focus, "the focus on the About box's tabs")
        self.alice.press_keys("Right")
        x, y = about.wait_for(cls="Edit").rect.centre
        self.alice.move_mouse(x, y)
        self.wait_for_cursor(bob, x, y, self.beam, f"Alice's I-beam at {x}, {y}")
        bob.screenshot("pointing-presenters-beam")


class ScreenPointer(Pointing):
    """Bob puts his screen pointer on Alice's desktop; Alice and Carol see it."""

    def park_alice(self):
        """Alice's own cursor out of the way, so that no picture of the pointers holds it: the viewers draw it where
        she moved it, and no longer where it was."""
        x, y = PARKED
        self.alice.move_mouse(x, y)
        for pc in self.viewers.values():
            self.wait_for_cursor(pc, x, y, self.arrow, f"Alice's arrow parked at {x}, {y}")

    def pointer_window(self):
        """The window that shows Bob's pointer on Alice's screen, or None."""
        return next((window for window in self.alice.windows() if window.caption == POINTER_WINDOW and window.visible),
                    None)

    def on_screen(self, pc, area):
        """Where a desktop shows an area of Alice's screen."""
        if pc is self.alice:
            return area
        mapping = self.mapping(pc)
        return Rect(*mapping.to_viewer(area.left, area.top), *mapping.to_viewer(area.right, area.bottom))

    def pictures(self, area):
        """What each desktop shows of the area now."""
        return {name: self.desktop(name).pixels(self.on_screen(self.desktop(name), area))
                for name in ("Alice", *self.viewers)}

    def drawn_pointer(self, pc, area, before):
        """Where a desktop shows a pointer in the area, in Alice's coordinates, or None."""
        rect = self.on_screen(pc, area)
        box = changed_box(before, pc.pixels(rect), rect)
        if pc is self.alice or not box:
            return box
        mapping = self.mapping(pc)
        return Rect(*mapping.to_presenter(box.left, box.top), *mapping.to_presenter(box.right, box.bottom))

    def assert_pointer_shown(self, area, before, names, where):
        """Alice's pointer window lies at the point (the shared area's frame aside); every named desktop draws the
        pointer there, its label below."""
        def seen():
            window = self.pointer_window()
            if not window or any(abs(a - b) > PLACEMENT_TOLERANCE for a, b in zip(window.rect[:2], where)):
                return False
            x, y = where
            for name in names:
                box = self.drawn_pointer(self.desktop(name), area, before[name])
                if not box or abs(box.left - x) > POINTER_SIDE // 2 or abs(box.top - y) > POINTER_SIDE // 2 \
                        or box.bottom < y + POINTER_SIDE:
                    return False
            return True

        try:
            wait_until(seen, f"Bob's pointer at {where}")
        except AssertionError:
            window = self.pointer_window()
            shown = {name: self.drawn_pointer(self.desktop(name), area, before[name]) for name in names}
            raise AssertionError(f"Bob's pointer at {where}: Alice's window {window}, drawn at {shown}") from None
        # Where Alice sees it drawn, the viewers see it too.
        alice = self.drawn_pointer(self.alice, area, before["Alice"])
        for name in names[1:]:
            box = self.drawn_pointer(self.desktop(name), area, before[name])
            self.assertTrue(abs(box.left - alice.left) <= PLACEMENT_TOLERANCE and
                            abs(box.top - alice.top) <= PLACEMENT_TOLERANCE, f"{name} shows {box}, Alice {alice}")

    def assert_pointer_gone(self, area, before, what):
        def gone():
            return not self.pointer_window() and all(
                self.drawn_pointer(self.desktop(name), area, before[name]) is None for name in ("Alice", "Carol"))

        wait_until(gone, what)

    def desktop(self, name):
        return self.alice if name == "Alice" else self.viewers[name]

    def test_a_viewers_pointer_shows_on_every_screen_moves_and_goes(self):
        self.start_presenting("Bob", "Carol")
        bob = self.viewers["Bob"]
        bob_tab = self.conference_window(bob).wait_for(cls=TAB)
        area = Rect(400, 200, 1000, 700)
        self.park_alice()
        before = self.pictures(area)

        # The menu's Tools, Screen Pointer puts the pointer where a new one goes.
        choose_from_menu(bob, bob_tab, "t", "s")
        self.assert_pointer_shown(area, before, ("Alice", "Carol", "Bob"), (500, 300))
        self.alice.screenshot("pointing-bobs-pointer")
        self.viewers["Carol"].screenshot("pointing-bobs-pointer")

        # Bob drags it by its shaft; the others see it where he lets it go.
        mapping = self.mapping(bob)
        start = mapping.to_viewer(500 + POINTER_SIDE // 4, 300 + POINTER_SIDE // 2)
        end = (start[0] + 90, start[1] + 70)
        bob.drag(start, (start[0] + 30, start[1] + 20), (start[0] + 60, start[1] + 45), end)
        moved = mapping.to_presenter(*end)
        expected = (500 + moved[0] - mapping.to_presenter(*start)[0], 300 + moved[1] - mapping.to_presenter(*start)[1])
        self.assert_pointer_shown(area, before, ("Alice", "Carol", "Bob"), expected)
        window = self.pointer_window()

        # A double click on it takes it away.
        left, top = mapping.to_viewer(window.rect.left + POINTER_SIDE // 4, window.rect.top + POINTER_SIDE // 2)
        bob.double_click(left, top)
        self.assert_pointer_gone(area, before, "the end of Bob's pointer after his double click")

        # Put back, it goes when Bob leaves.
        choose_from_menu(bob, bob_tab, "t", "s")
        self.assert_pointer_shown(area, before, ("Alice", "Carol"), (500, 300))
        self.conference_window(bob).close()
        bob.wait_for("Leave Meeting", cls="#32770").find(re.compile("^Yes$"), cls="Button").click()
        bob.wait_for("Save Shortcut", cls="#32770").find(re.compile("^No$"), cls="Button").click()
        self.assert_pointer_gone(area, before, "the end of Bob's pointer after he left")
