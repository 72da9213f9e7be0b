"""What the viewers see of a shared desktop: another program's text exactly as on the presenter's screen and a
photograph closely, also for one who comes late, after a cut link and through the tunnel; and nothing at all of a
screen that is idle or paused."""
import math

from harness.meeting import MEETING_NAME, MeetingScenario
from harness.paths import BUILD, windows_path
from harness.pictures import differing_pixels, peak_signal_to_noise
from harness.waiting import holds_for, wait_until
from harness.window import WM_COMMAND, Rect

SHARE_DESKTOP, CONFERENCE_OPTIONS = 32826, 32834
PRESENTER_WINDOW, PRESENTER_TAB_HOLDER = "CorvaneHostClass", "CorvanePresenterTabHolder"
# The presenter's coloured frame: the viewers see what lies inside it.
FRAME_WIDTH = 3
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
PROBE, PROBE_CLASS = BUILD / "tests/picture_probe.exe", "PictureProbe"
BM_CLICK, PSM_SETCURSEL = 0x00F5, 0x0400 + 101
VIEWING_OPTIONS_PAGE, FULL_SCREEN, FIT_TO_WINDOW = 2, 2053, 2054
SHARING_PAUSE, SHARING_DATA, REMOTE_CONTROL_START = 18, 19, 48
NOTICE, STATUS_TIP = "CorvaneBubbleWindow", "CorvaneStatusNotices"
PROXY_NOTICE = "There appears to be a proxy server between your computer and the Quelm Corvane server."

PRESENTER_SCREEN, VIEWER_SCREEN = "1024x768", "1600x1200"
# Below the tab and its notice, and clear of the presenter's pointer, which is drawn over the viewers' picture.
TEXT_AREA, PHOTO_AREA = Rect(60, 140, 460, 440), Rect(520, 140, 920, 440)
# Text in the corners of the shared area, where the picture's tiles end in strips of other sizes.
CORNER_AREAS = (Rect(3, 3, 243, 83), Rect(781, 684, 1021, 764))
PRESENTER_POINTER = (500, 600)
TEXT = "The quick brown fox jumps over the lazy dog 0123"
OTHER_TEXTS = ("Pack my box with five dozen liquor jugs 4567", "Sphinx of black quartz, judge my vow 89")
# The photograph travels as JPEG, at the quality that the system's encoder allows.
PHOTO_LEAST_DECIBELS = 30
# Longer than the whole-screen refresh of the capture (5 s) and the keep-alives (10 s) together.
QUIET_SECONDS = 16


class Picture(MeetingScenario):
    def setUp(self):
        super().setUp()
        self.viewers = []
        self.tunnelled = False

    def present(self):
        """Alice's desktop, on which other programs show text and a photograph."""
        self.alice = self.create_meeting("Alice", screen=PRESENTER_SCREEN)
        self.alice_conference = wait_until(lambda: self.conference_window(self.alice), "Alice's conference window")
        self.arrived(self.alice)
        photo = self.alice.drive_c / "photo.bmp"
        self.alice.run("convert", "-size", f"{PHOTO_AREA.width}x{PHOTO_AREA.height}", "-seed", "7",
                       "plasma:fractal", "-blur", "0x1", f"BMP3:{photo}")
        self.text = self.start_probe(PROBE_CLASS, TEXT_AREA, "text", TEXT)
        for area in CORNER_AREAS:
            self.start_probe(PROBE_CLASS, area, "text", TEXT)
        self.start_probe(PROBE_CLASS, PHOTO_AREA, "image", windows_path(photo))

    def start_probe(self, cls, area, kind, argument):
        self.alice.start(PROBE, area.left, area.top, area.width, area.height, kind, argument)
        return wait_until(lambda: next((window for window in self.alice.windows()
                                        if window.cls == cls and tuple(window.rect) == tuple(area)), None),
                          f"the {kind} probe")

    def arrived(self, pc):
        """A client that came through the tunnel warns of the proxy that it takes to be there."""
        if self.tunnelled:
            notice = pc.wait_for(PROXY_NOTICE, cls="Static").top_level
            notice.find("OK", cls="Button").press()
            pc.wait_for_no(PROXY_NOTICE, cls="Static")

    def share(self):
        self.alice_conference.post(WM_COMMAND, SHARE_DESKTOP)
        self.frame = self.alice.wait_for("Corvane Host Window", cls=PRESENTER_WINDOW)
        # The holder of the tab may be made anew while sharing begins.
        self.alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        self.alice.move_mouse(*PRESENTER_POINTER)
        bounds = self.frame.rect
        self.shared = Rect(bounds.left + FRAME_WIDTH, bounds.top + FRAME_WIDTH, bounds.right - FRAME_WIDTH,
                           bounds.bottom - FRAME_WIDTH)
        top_left, bottom_right = CORNER_AREAS
        self.assertEqual((top_left.left, top_left.top, bottom_right.right, bottom_right.bottom), tuple(self.shared))

    def watch(self, name):
        """A viewer who comes in and looks at the picture one to one, on the whole screen."""
        pc = self.join_from_command_line(name, self.meeting_id(MEETING_NAME), screen=VIEWER_SCREEN)
        wait_until(lambda: self.conference_window(pc), f"{name}'s conference window")
        self.arrived(pc)
        pc.move_mouse(0, 0)
        self.viewers.append(pc)
        return pc

    def view_one_to_one(self, pc):
        """The viewing options of the conference window (Alt+O)."""
        self.conference_window(pc).post(WM_COMMAND, CONFERENCE_OPTIONS)
        options = pc.wait_for("Options", cls="#32770")
        options.send(PSM_SETCURSEL, VIEWING_OPTIONS_PAGE)
        for box, wanted in ((FIT_TO_WINDOW, False), (FULL_SCREEN, True)):
            check = options.wait_for(id=box)
            if check.is_checked() != wanted:
                check.send(BM_CLICK)
        pc.screenshot("viewing-options")
        options.find("OK", cls="Button").press()
        pc.wait_for_no("Options", cls="#32770")
        self.wait_for_one_to_one(pc)

    def wait_for_one_to_one(self, pc):
        def one_to_one():
            display = pc.find(cls=VIEWER_DISPLAY)
            return display and (display.rect.width, display.rect.height) == (self.shared.width, self.shared.height)
        wait_until(one_to_one, f"{pc.name}'s picture one to one")

    def shown(self, pc, area):
        """What a viewer's picture shows of an area of the presenter's screen; None while it shows no picture."""
        display = pc.find(cls=VIEWER_DISPLAY)
        if not display:
            return None
        left, top = display.rect.left - self.shared.left, display.rect.top - self.shared.top
        return pc.pixels(Rect(left + area.left, top + area.top, left + area.right, top + area.bottom))

    def assert_viewers_see_the_screen(self, viewers):
        """The text as it is, the photograph closely."""
        for pc in viewers:
            for area in (TEXT_AREA, *CORNER_AREAS):
                text = lambda: self.compare(differing_pixels, pc, area, math.inf)
                self.wait_for_measure(text, lambda pixels: pixels == 0,
                                      f"the text at {tuple(area)} on {pc.name}'s screen", "pixels differ")
            photo = lambda: self.compare(peak_signal_to_noise, pc, PHOTO_AREA, 0)
            self.wait_for_measure(photo, lambda decibels: decibels >= PHOTO_LEAST_DECIBELS,
                                  f"the photograph on {pc.name}'s screen", "dB")

    def compare(self, measure, pc, area, without_picture):
        shown = self.shown(pc, area)
        return without_picture if shown is None else measure(self.alice.pixels(area), shown)

    @staticmethod
    def wait_for_measure(measure, good, what, unit):
        last = []
        try:
            wait_until(lambda: good(last.append(measure()) or last[-1]), what)
        except AssertionError as failure:
            raise AssertionError(f"{failure}: {last[-1]:.4g} {unit}") from None

    def start_watching(self, *names):
        self.present()
        viewers = [self.watch(name) for name in names]
        wait_until(lambda: self.participants() == 1 + len(names), "everybody in the meeting")
        self.share()
        for pc in viewers:
            self.view_one_to_one(pc)
        return viewers

    def change_text(self, text):
        before = self.alice.pixels(TEXT_AREA)
        self.text.set_text(text)
        wait_until(lambda: self.alice.pixels(TEXT_AREA) != before, "the new text on Alice's screen")

    def settle(self):
        """Once the presenter's notices and status tip are gone, the viewers have the last picture when they see a
        change that follows. The tip that tells of a newcomer is shown as the presenter makes the key frame that the
        newcomer waits for, and stands for seconds beside the tab, inside the shared area: on a busy machine the viewers
        can see the change before it goes, and its going is a change of the screen too."""
        self.alice.wait_for_no(cls=NOTICE)
        self.alice.wait_for_no(cls=STATUS_TIP)
        self.change_text(OTHER_TEXTS[0])
        self.assert_viewers_see_the_screen(self.viewers)

    def join_late(self, name):
        pc = self.watch(name)
        wait_until(lambda: self.participants() == 1 + len(self.viewers), f"{name} in the meeting")
        self.view_one_to_one(pc)
        return pc

    def test_viewers_see_the_text_exactly_and_the_photograph_closely_and_an_idle_screen_sends_nothing(self):
        bob, = self.start_watching("Bob")
        self.assert_viewers_see_the_screen([bob])
        carol = self.join_late("Carol")
        self.assert_viewers_see_the_screen([carol, bob])
        self.alice.screenshot("picture-one-to-one")
        bob.screenshot("picture-one-to-one")

        self.settle()
        images = self.server.received(SHARING_DATA)
        holds_for(lambda: self.server.received(SHARING_DATA) == images, "the silence of an idle screen",
                  QUIET_SECONDS)

    def test_after_a_cut_link_the_viewers_see_what_changed_meanwhile(self):
        bob, = self.start_watching("Bob")
        self.assert_viewers_see_the_screen([bob])
        # The links stay down while the screen changes twice.
        self.server.command("fault", "refuse-links")
        self.server.command("cut")
        for text in OTHER_TEXTS:
            self.change_text(text)
        self.server.command("fault", "none")
        self.assert_viewers_see_the_screen([bob])
        carol = self.join_late("Carol")
        self.assert_viewers_see_the_screen([carol, bob])

    def test_through_the_tunnel_the_picture_is_the_same_also_after_a_cut_link(self):
        # Only HTTP gets through, so every client takes the tunnel.
        self.server.command("fault", "only-http")
        self.tunnelled = True
        bob, = self.start_watching("Bob")
        self.assert_viewers_see_the_screen([bob])
        self.server.command("cut")
        self.change_text(OTHER_TEXTS[0])
        self.assert_viewers_see_the_screen([bob])
        carol = self.join_late("Carol")
        self.assert_viewers_see_the_screen([carol, bob])

    def test_nothing_of_a_paused_screen_reaches_the_viewers(self):
        bob, = self.start_watching("Bob")
        self.assert_viewers_see_the_screen([bob])
        # Dragging an edge of the frame pauses the sharing until the button comes up. Remote control comes on by
        # itself, and the frame takes the first press after that to end its notice: a click does that, far enough from
        # the press not to make a double click of it.
        y, x = self.shared.top + self.shared.height // 2, self.shared.left - 1
        wait_until(lambda: self.server.received(REMOTE_CONTROL_START) > 0, "remote control on")
        self.alice.click(x, y - 100)
        self.settle()
        seen, pauses = self.shown(bob, TEXT_AREA), self.server.received(SHARING_PAUSE)
        self.alice.drag((x, y), (x + 20, y), (x + 40, y), release=False)
        wait_until(lambda: self.server.received(SHARING_PAUSE) > pauses, "the pause")
        images = self.server.received(SHARING_DATA)
        self.change_text(OTHER_TEXTS[1])
        holds_for(lambda: self.server.received(SHARING_DATA) == images and self.shown(bob, TEXT_AREA) == seen,
                  "the paused picture", QUIET_SECONDS)

        # Back towards the edge of the screen, onto which the frame snaps, taking the pointer with it; the button comes
        # up there, and sharing goes on. Let go before the frame has followed, and X hands the release to what lies
        # under the pointer, which on this bare screen may be no window of Wine's at all: then no program hears of it.
        edge = self.shared.left - FRAME_WIDTH
        self.alice.drag((x + 40, y), (x + 20, y), press=False, release=False)
        wait_until(lambda: self.alice.mouse_location() == (edge, y), "the pointer on the frame that snapped back")
        self.alice.drag((edge, y), press=False)
        self.alice.move_mouse(*PRESENTER_POINTER)
        self.wait_for_one_to_one(bob)
        self.assert_viewers_see_the_screen([bob])
