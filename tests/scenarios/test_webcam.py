"""Webcam video between real clients: the codec library from the server, a shared camera, and the tiles of others."""
import re
import shutil

from harness.client import MEETING_LIST, meeting_list, open_client, open_create_page
from harness.paths import BUILD, windows_path
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import DEFAULT_SECONDS, wait_until

TEST_WEBCAMS = BUILD / "tests/test_webcams.dll"
LIBRARY = BUILD / "dist/libffmpeg.dll"
MEETINGS, JOIN, CREATE_NAME, CREATE = 2174, 2280, 2285, 2282
VIDEO_BUTTON, SHARE_WEBCAM = 2204, 2392
TILE = "CorvaneVideoTile"
MEETING = "Webcams"


def colour_of(pixel):
    red, green, blue = pixel
    strongest = max(pixel)
    if strongest < 120 or sorted(pixel)[1] > strongest * 0.6:
        return None
    return "red" if strongest == red else "green" if strongest == green else "blue"


class Webcam(Scenario):
    def setUp(self):
        super().setUp()
        server_pc = self.new_desktop("server")
        downloads = server_pc.drive_c / "downloads"
        downloads.mkdir()
        shutil.copy(LIBRARY, downloads / "libffmpeg.dll")
        self.server = DevelopmentServer(server_pc, f"--downloads={windows_path(downloads)}")
        self.clients = {}

    def join(self, name):
        pc = self.new_desktop(name)
        self.clients[name] = open_client(pc, self.server, name)
        window = meeting_list(pc)
        # The connection page's server box has the same id as the list of meetings: wait for the list's page.
        wait_until(lambda: MEETING in window.find(id=MEETINGS).now().combo_items(), "the meeting in the list")
        window.find(id=MEETINGS).click()
        pc.type(MEETING[:3])
        wait_until(lambda: window.find(id=JOIN).now().enabled, "the meeting to be chosen")
        window.find(id=JOIN).press()
        pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return pc

    def create(self, name):
        """A client on a desktop with the test webcams, in the meeting that it created."""
        pc = self.new_desktop(name)
        pc.run("wine", "regsvr32", "/s", windows_path(TEST_WEBCAMS))
        self.clients[name] = open_client(pc, self.server, name)
        open_create_page(pc, meeting_list(pc))
        window = meeting_list(pc)
        window.wait_for(id=CREATE_NAME).set_text(MEETING)
        window.find(id=CREATE).press()
        pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return pc

    @staticmethod
    def installed_library(pc):
        return next(pc.user_folder.rglob("Corvane/4.6.206.0/libffmpeg.dll"), None)

    @staticmethod
    def open_video_window(pc):
        """Clicks the toolbar's video button until the window shows: a new conference window may still move to its
        place under the first click."""

        def shown():
            window = pc.find("Video", cls="CorvaneVideoWindow")
            button = pc.find(id=VIDEO_BUTTON)
            if not window and button and button.caption == "Show Video Window":
                button.click()
            return window

        return wait_until(shown, f"the video window on {pc.name}'s screen")

    @staticmethod
    def picture(pc, tile):
        """The colours of two rows of the tile's picture: a quarter and three quarters of the way down."""
        rect = tile.now().rect
        rows = []
        for fraction in (0.25, 0.7):
            y = rect.top + int(rect.height * fraction)
            line = pc.pixels(type(rect)(rect.left + 2, y, rect.right - 2, y + 1))
            rows.append([colour_of(tuple(line[i:i + 3])) for i in range(0, len(line), 3)])
        return rows

    def assert_shows_the_pattern(self, pc, sender):
        """Red above blue, as filmed, with the green bar moving along the red half."""
        tile = pc.wait_for(sender, cls=TILE)

        def bar_position():
            top, bottom = self.picture(pc, tile)
            upright = top.count("red") > len(top) / 2 and bottom.count("blue") > len(bottom) / 2
            return top.index("green") if upright and "green" in top else None

        first = wait_until(bar_position, f"{sender}'s pattern, red above blue, on {pc.name}'s screen")
        wait_until(lambda: bar_position() not in (None, first), f"{sender}'s bar to move on {pc.name}'s screen")

    def test_a_webcam_reaches_a_viewer_and_a_late_joiner_and_everybody_can_leave(self):
        alice = self.create("Alice")
        wait_until(lambda: self.installed_library(alice), "the codec library on Alice's computer")
        self.assertEqual(self.installed_library(alice).read_bytes(), LIBRARY.read_bytes())

        bob = self.join("Bob")
        panel = self.open_video_window(alice)
        panel.wait_for(id=SHARE_WEBCAM).press()
        self.open_video_window(bob)
        self.assert_shows_the_pattern(bob, "Alice")

        cy = self.join("Cy")
        self.open_video_window(cy)
        self.assert_shows_the_pattern(cy, "Alice")

        # Each leaves while the picture streams in, and the last one while filming.
        for pc in (bob, cy, alice):
            pc.wait_for(re.compile(f"^{MEETING_LIST} - {MEETING}$")).close()
            pc.wait_for(re.compile("^Yes$"), cls="Button").press()
            self.assertEqual(self.clients[pc.name].wait(DEFAULT_SECONDS), 0, f"{pc.name}'s client")
