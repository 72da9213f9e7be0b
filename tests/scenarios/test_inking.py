"""Ink on a shared desktop: what the presenter draws, highlights, erases and clears, the viewer sees at once, also
while remote control comes on and right after the links come back; and a board's pen, whose tool the client follows
and which follows the client's."""
import struct

from harness.boardservice import WINDOW_REGISTRATION, XML_TOOL, BoardService
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.server import SETTINGS
from harness.waiting import wait_until
from harness.window import WM_COMMAND, Rect

SHARE_DESKTOP = 32826
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER, ACETATE = "CorvaneHostClass", "CorvanePresenterTabHolder", 1235
FRAME_BORDER = 3  # the presenter's frame at 96 dpi, which is not shared
TAB, PEN_BUTTON = "CorvaneTab", 1019
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
SCREEN, BACKGROUND = "1280x1024", "#c8d0d8"
BOARD_VIEW = "Board Registering Window"
# Channels that differ by more than this count as ink; the viewer's scaling blurs the edges of a stroke.
INK_DIFFERENCE = 40
# The most by which the two sides may place an edge of the ink apart, in pixels of the presenter's screen.
PLACEMENT_TOLERANCE = 6


def changed_box(before, after, width):
    """The bounding box of the pixels that differ between two pictures of one rectangle, or None."""
    columns, rows = set(), set()
    for index in range(0, len(after), 3):
        if any(abs(after[index + c] - before[index + c]) > INK_DIFFERENCE for c in range(3)):
            pixel = index // 3
            columns.add(pixel % width)
            rows.add(pixel // width)
    return Rect(min(columns), min(rows), max(columns) + 1, max(rows) + 1) if columns else None


class Side:
    """One side's picture of the area in which the ink goes, in the presenter's screen coordinates."""

    def __init__(self, pc, area, shared, display):
        self.pc = pc
        self.shared, self.display = shared, display
        self.rect = self.to_screen(area)
        self.before = pc.pixels(self.rect)

    def to_screen(self, rect):
        sx, sy = self.display.width / self.shared.width, self.display.height / self.shared.height
        return Rect(round(self.display.left + (rect.left - self.shared.left) * sx),
                    round(self.display.top + (rect.top - self.shared.top) * sy),
                    round(self.display.left + (rect.right - self.shared.left) * sx),
                    round(self.display.top + (rect.bottom - self.shared.top) * sy))

    def ink(self):
        """The ink's bounding box in the presenter's coordinates, or None when the area shows none."""
        box = changed_box(self.before, self.pc.pixels(self.rect), self.rect.width)
        if not box:
            return None
        sx, sy = self.shared.width / self.display.width, self.shared.height / self.display.height
        left, top = self.rect.left - self.display.left, self.rect.top - self.display.top
        return Rect(round(self.shared.left + (left + box.left) * sx), round(self.shared.top + (top + box.top) * sy),
                    round(self.shared.left + (left + box.right) * sx),
                    round(self.shared.top + (top + box.bottom) * sy))


def same_place(first, second):
    if first is None or second is None:
        return first is second
    return all(abs(a - b) <= PLACEMENT_TOLERANCE for a, b in zip(first, second))


class SharedInk(MeetingScenario):
    """Alice presents her desktop to Bob."""

    def new_desktop(self, name, **options):
        pc = super().new_desktop(name, **options)
        pc.set_registry(SETTINGS, "logtofile", 1)
        return pc

    def prepare_alice(self, pc):
        """What Alice's desktop holds before her client starts."""

    def setUp(self):
        super().setUp()
        self.alice = self.create_meeting("Alice", prepare=self.prepare_alice)
        # A light background, on which the highlighter's masking shows.
        self.alice.run("sh", "-c", f"display -window root -size {SCREEN} xc:{BACKGROUND} || true")
        self.conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.conference_window(self.bob), "Bob's conference window")

        self.conference.post(WM_COMMAND, SHARE_DESKTOP)
        self.frame = self.alice.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        # The tab may be enabled for a moment before the preparation to share disables it, and a tool chosen so soon
        # goes again at the preparation's end, when the frame's click that gives the foreground back shares the area
        # anew: the tools are for after it.
        wait_until(lambda: self.alice.logged(PREPARATION_OVER), "the end of the preparation to share")
        self.tab = self.frame.wait_for(cls=TAB)
        # The holder of the tab may be made anew while sharing begins: wait for an enabled one.
        self.frame.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        self.viewer_display = self.bob.wait_for(cls=VIEWER_DISPLAY)

    def choose_from_tools_menu(self, letter):
        """The tab's menu, its Tools and the item with that mnemonic, once the tab's pen button shows the new tool. The
        menu carries out a tool's item a moment after it closes, and a press before that would still draw with the
        tool before."""
        pen_button = self.tab.find(id=PEN_BUTTON).rect
        before = self.alice.pixels(pen_button)
        self.tab.find("Menu", cls="Button").click()
        self.alice.wait_for(cls="#32768")
        self.alice.press_keys("t")
        wait_until(lambda: len(self.alice.find_all(cls="#32768")) == 2, "the tools menu")
        self.alice.press_keys(letter)
        self.alice.wait_for_no(cls="#32768")
        wait_until(lambda: self.alice.pixels(pen_button) != before, "the pen button to show the tool chosen")

    def acetate(self):
        return self.frame.find(id=ACETATE)

    def sides(self, area):
        """Alice's acetate and Bob's display, each as it shows the area once both show it plain. Bob's picture of it
        may still be catching up with what went on before, such as the acetate's coming, and ink measured against such
        a picture would grow by the tiles that changed meanwhile."""
        shared = self.acetate().rect
        display = self.viewer_display.now().rect
        red, green, blue = (int(BACKGROUND[i:i + 2], 16) for i in (1, 3, 5))

        def plain(side):
            return changed_box(bytes((red, green, blue)) * side.rect.width * side.rect.height, side.before,
                               side.rect.width) is None

        def both_plain():
            alice, bob = Side(self.alice, area, shared, shared), Side(self.bob, area, shared, display)
            return plain(alice) and plain(bob) and (alice, bob)

        return wait_until(both_plain, "Alice's and Bob's pictures of the area without ink")

    def park_pointer(self):
        """Away from the ink, so that neither side's picture of it holds the presenter's pointer."""
        self.alice.move_mouse(self.frame.rect.right - 40, self.frame.rect.bottom - 40)

    def draw_with_the_pen(self):
        """Alice's stroke with the pen, once both sides show it: the area in which it is drawn, and the two sides."""
        left, top = self.frame.rect.left + 300, self.frame.rect.top + 300
        area = Rect(left, top, left + 500, top + 300)
        self.tab.find(id=PEN_BUTTON).click()
        wait_until(self.acetate, "Alice's acetate")
        self.park_pointer()
        alice, bob = self.sides(area)
        self.alice.drag((left + 50, top + 50), (left + 150, top + 80), (left + 250, top + 60))
        self.park_pointer()
        self.assert_same_page(alice, bob, "the pen's stroke", lambda ink: ink and ink.bottom < top + 100)
        return area, alice, bob

    def assert_same_page(self, alice, bob, what, shows):
        """Waits until Alice's acetate shows what is expected, and Bob's display the same at the same place."""
        def agree():
            mine, theirs = alice.ink(), bob.ink()
            return shows(mine) and same_place(mine, theirs)

        try:
            wait_until(agree, what)
        except AssertionError:
            raise AssertionError(f"{what}: Alice shows ink at {alice.ink()}, Bob at {bob.ink()}") from None


class Inking(SharedInk):
    def test_pen_highlighter_eraser_and_clear_show_the_same_page_on_both_sides(self):
        # The meeting made its board view although no board service runs.
        self.assertTrue(self.alice.find(BOARD_VIEW, visible=False))
        area, alice, bob = self.draw_with_the_pen()
        left, top = area.left, area.top

        self.choose_from_tools_menu("h")
        self.alice.drag((left + 50, top + 200), (left + 200, top + 210), (left + 350, top + 200))
        self.park_pointer()
        self.assert_same_page(alice, bob, "the highlighter's stroke", lambda ink: ink and ink.bottom > top + 200)
        self.alice.screenshot("inking-pen-and-highlighter")
        self.bob.screenshot("inking-pen-and-highlighter")

        # Erasing the highlighter's stroke leaves the pen's on both sides.
        self.choose_from_tools_menu("e")
        self.alice.drag((left + 30, top + 205), (left + 200, top + 205), (left + 380, top + 205))
        self.park_pointer()
        self.assert_same_page(alice, bob, "the stroke that the eraser left", lambda ink: ink and ink.bottom < top + 100)

        # Back to the mouse, a click on the acetate clears it everywhere.
        self.choose_from_tools_menu("m")
        self.alice.click(left + 400, top + 100)
        wait_until(lambda: not self.acetate(), "the end of Alice's acetate")
        self.park_pointer()
        self.assert_same_page(alice, bob, "the cleared page", lambda ink: ink is None)


    def test_one_who_joins_after_the_ink_was_drawn_sees_it_where_the_others_do(self):
        # The presenter's complete picture for a newcomer is of the desktop alone: the ink comes from the server.
        area, alice, _ = self.draw_with_the_pen()

        carol = self.join_from_command_line("Carol", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 3, "Carol in the meeting")
        carol.wait_for(cls=VIEWER_DISPLAY)

        def carol_agrees():
            display = carol.find(cls=VIEWER_DISPLAY)
            return display and same_place(alice.ink(), self.plain_side(carol, area, display.rect).ink())

        try:
            wait_until(carol_agrees, "the stroke on Carol's picture")
        except AssertionError:
            carol.screenshot("inking-newcomer")
            raise

    def test_the_presenters_stroke_stays_whole_when_remote_control_comes_on_of_itself_meanwhile(self):
        # Remote control comes on of itself when the tools notice ends, some seconds into the sharing: on a quiet
        # machine Alice's stroke is under way by then. On a busy one the notice may end before she presses, and then
        # her stroke, drawn while remote control is on, must be whole too.
        left, top = self.frame.rect.left + 300, self.frame.rect.top + 300
        area = Rect(left, top, left + 500, top + 300)
        self.tab.find(id=PEN_BUTTON).click()
        wait_until(self.acetate, "Alice's acetate")
        alice = self.plain_side(self.alice, area, self.shared_area())
        self.alice.drag((left + 50, top + 150), (left + 100, top + 150), release=False)
        if self.alice.logged(REMOTE_CONTROL_ON):
            print("Remote control came on before the stroke, which was late on a busy machine")
        wait_until(lambda: self.alice.logged(REMOTE_CONTROL_ON), "remote control on")
        self.alice.drag((left + 200, top + 150), (left + 300, top + 150), (left + 400, top + 150), press=False)
        self.park_pointer()
        wait_until(lambda: (ink := alice.ink()) and ink.right > left + 390, "the whole stroke on Alice's acetate")

    def test_a_viewers_strokes_right_after_the_links_come_back_show_on_both_sides(self):
        # When Alice's link came back first, Bob hears of her recovery, begun and ended, from what the server kept for
        # him, and his picture stays. When his came back first, his picture goes until hers is back too. Either way
        # he draws once his client has heard that her recovery is over: until then, with both links back, the picture
        # he sees may still go when the news of its start reaches him.
        left, top = self.frame.rect.left + 300, self.frame.rect.top + 300
        self.bob.wait_for(id=PEN_BUTTON).click()
        self.park_pointer()
        for number in range(3):
            area = Rect(left + 150 * number, top, left + 150 * number + 100, top + 40)
            alice = self.plain_side(self.alice, area, self.shared_area())
            bob = self.plain_side(self.bob, area, self.viewer_display.now().rect)
            wait_until(lambda: not alice.ink() and not bob.ink(), f"both pictures of place {number} without ink")
            recovered = [pc.logged(LINK_RECOVERED) for pc in (self.alice, self.bob)]
            presenter_back = self.bob.logged(PRESENTER_BACK)
            self.server.cut()
            wait_until(lambda: all(pc.logged(LINK_RECOVERED) > then
                                   for pc, then in zip((self.alice, self.bob), recovered)), "the links to come back")
            wait_until(lambda: self.bob.logged(PRESENTER_BACK) > presenter_back, "Bob to hear that Alice is back")
            self.bob.wait_for(cls=VIEWER_DISPLAY)
            middle = bob.rect.top + bob.rect.height // 2
            self.bob.drag(*((x, middle) for x in range(bob.rect.left + 5, bob.rect.right - 5, 8)))
            wait_until(alice.ink, f"stroke {number} on Alice's acetate")
            wait_until(bob.ink, f"stroke {number} on Bob's picture")

    def shared_area(self):
        frame = self.frame.rect
        return Rect(frame.left + FRAME_BORDER, frame.top + FRAME_BORDER, frame.right - FRAME_BORDER,
                    frame.bottom - FRAME_BORDER)

    def plain_side(self, pc, area, display):
        """A side, showing the shared area in that rectangle, whose ink is what differs from the plain background."""
        side = Side(pc, area, self.shared_area(), display)
        side.before = bytes(int(BACKGROUND[i:i + 2], 16) for i in (1, 3, 5)) * side.rect.width * side.rect.height
        return side


REMOTE_CONTROL_ON = "Remote control state change from 0 to 1"
PREPARATION_OVER = "CEnableUIData::EnableUI(1, 1)"  # the presenter's controls, enabled again
LINK_RECOVERED = "Connection recovered"
PRESENTER_BACK = "The presenter's connection is back"


WINDOW_LIST = 410  # the data id of a list of board-aware windows
BOARD_PEN = '<polyline stroke="#00c000" stroke-width="5" hilighter="0" />' \
            '<tool_meta_data source="tool contact" mode="pen" />'


def greenish(pixels):
    """How many pixels are plainly of the board pen's green."""
    return sum(1 for index in range(0, len(pixels), 3)
               if pixels[index + 1] > pixels[index] + 60 and pixels[index + 1] > pixels[index + 2] + 60)


class BoardInking(SharedInk):
    """A board on Alice's desktop, whose service tells her client the pen that lifts off its tray."""

    def prepare_alice(self, pc):
        self.board = BoardService(pc, "--boards=1", f"--open=0,0,{SCREEN.replace('x', ',')}")

    def test_a_board_pen_draws_ink_that_the_viewer_sees_and_the_tools_follow_each_other(self):
        wait_until(lambda: self.board.frames(WINDOW_REGISTRATION), "the board view's registration")
        left, top = self.frame.rect.left + 300, self.frame.rect.top + 300
        area = Rect(left, top, left + 500, top + 300)

        self.board.command("tool", "1", BOARD_PEN)
        wait_until(self.acetate, "Alice's acetate for the board's pen")
        self.park_pointer()
        alice, bob = self.sides(area)
        # The board's driver moves the system's pointer with the pen.
        self.alice.drag((left + 50, top + 50), (left + 150, top + 120), (left + 300, top + 100))
        self.park_pointer()
        self.assert_same_page(alice, bob, "the board pen's stroke", lambda ink: ink and ink.bottom < top + 150)
        self.assertGreater(greenish(self.alice.pixels(alice.rect)), 100)
        self.assertGreater(greenish(self.bob.pixels(bob.rect)), 20)
        self.alice.screenshot("inking-board-pen")
        self.bob.screenshot("inking-board-pen")

        # A board-aware program's window over the shared area takes the board's ink there; the acetate makes way, and
        # comes back when no such window is left.
        view = self.alice.find(BOARD_VIEW, visible=False)
        aware = self.alice.show_window((left, top, left + 400, top + 300))
        self.assertEqual(view.copy_data(WINDOW_LIST, struct.pack("<II", aware, 1)), 1)
        wait_until(lambda: not self.acetate(), "the acetate to make way for the board-aware window")
        self.assertEqual(view.copy_data(WINDOW_LIST, struct.pack("<II", view.handle, 1)), 1)
        wait_until(self.acetate, "the acetate's return")

        # The highlighter, picked in the client, goes to the board.
        self.choose_from_tools_menu("h")

        def highlighter_told():
            return any(b'hilighter="1"' in frame for frame in self.board.frames(XML_TOOL))

        wait_until(highlighter_told, "the board to be given the highlighter")
