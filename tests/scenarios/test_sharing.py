"""Sharing a desktop: starting a presenter from a link."""
import re

from harness.client import CLIENT, confirm_monitor_choice, decline_usage_statistics
from harness.scenario import Scenario
from harness.server import SUPPORT_PROFILE, DevelopmentServer
from harness.waiting import holds_for, wait_until
from harness.window import Rect

PRESENTER_WINDOW = "CorvaneHostClass"
PREPARING = "Preparing To Share"
REGION_LAYER = "CorvaneRegionSharingWindowClass"
SUPPORT_DIALOG = "Starting Quelm Corvane Support Session"
SUPPORT_MEETING_NAME, SUPPORT_USER_NAME = 1006, 2188
SCREEN, LIGHT = "1280x1024", "#c0c0c0"
MENU = "#32768"
CLOSING_PRESS = "A press on the menu's button closed the menu"
CLOSING_CLICK = "The click on the menu's button that closed the menu opens nothing"


class Sharing(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))

    def start_support_share(self, name):
        """A support link's way in: the client creates a meeting of its own and shares the desktop at once."""
        pc = self.new_desktop(name)
        self.server.trust(pc, SUPPORT_PROFILE)
        pc.start(CLIENT, f"SERVERNAME:{self.server.address}", "ONETOUCHSHARE:support", f"USERNAME:{name}")
        decline_usage_statistics(pc)
        return pc

    @staticmethod
    def wait_for_layer_on_screen(pc, x, y):
        """Windows has the layer before the X server shows it, and a press that comes between goes to the window
        beneath. The layer darkens the light desktop by half."""
        wait_until(lambda: max(pc.pixels(Rect(x, y, x + 1, y + 1))) < 0xA0, "the region layer on the screen")

    def test_a_support_link_creates_a_meeting_and_shares_the_desktop(self):
        alice = self.start_support_share("Alice")
        dialog = alice.wait_for(SUPPORT_DIALOG, cls="#32770")
        meeting_name = dialog.find(id=SUPPORT_MEETING_NAME).text()
        self.assertRegex(meeting_name, r"^Quelm\d{1,4}$")

        dialog.find(id=SUPPORT_USER_NAME).set_text("")
        dialog.find(id=1).press()
        error = alice.wait_for("Please enter a user name.", cls="Static").top_level
        error.find(re.compile("^OK$"), cls="Button").press()
        alice.wait_for_no("Please enter a user name.", cls="Static")
        self.assertEqual(self.server.participants(meeting_name), 0)

        dialog.find(id=SUPPORT_USER_NAME).set_text("Alice")
        dialog.find(id=1).press()
        confirm_monitor_choice(alice)
        alice.wait_for(PREPARING, cls=PRESENTER_WINDOW)
        wait_until(lambda: self.server.participants(meeting_name) == 1, "Alice in her support meeting")
        alice.wait_for_no(PREPARING)

        # The tab's menu button opens the menu; a click on it while the menu is open closes the menu for good, and a
        # menu closed with Escape opens at the next click.
        button = alice.wait_for("Menu", cls="Button")
        centre = button.rect.centre
        button.click()
        alice.wait_for(cls=MENU)
        alice.press_keys("Escape")
        alice.wait_for_no(cls=MENU)
        button.click()
        alice.wait_for(cls=MENU)
        self.close_menu_for_good(alice, centre, lambda: alice.drag(centre, release=False))
        # A second click soon after the first comes as a double click, which closes the menu for good all the same.
        self.close_menu_for_good(alice, centre, lambda: alice.double_click(*centre, release=False))

        # A click that closed the menu and ended off the button leaves the next click there to open the menu.
        button.click()
        alice.wait_for(cls=MENU)
        self.press_that_closes_the_menu(alice, lambda: alice.drag(centre, release=False))
        alice.drag(centre, (centre[0], 300), press=False)
        alice.wait_for_no(cls=MENU)
        button.click()
        alice.wait_for(cls=MENU)
        alice.press_keys("Escape")
        alice.wait_for_no(cls=MENU)
        alice.wait_for(cls=PRESENTER_WINDOW)

    @staticmethod
    def press_that_closes_the_menu(pc, press):
        """Presses, and returns with the button held once the press has closed the menu. Wine's open menu holds the
        pointer, and a release that reaches the X server before the menu has gone is lost with the menu's window: a
        user's hand lets go later than a test's, which waits for the press to have closed the menu."""
        closed = pc.logged(CLOSING_PRESS)
        press()
        wait_until(lambda: pc.logged(CLOSING_PRESS) > closed, "the press that closes the menu")

    def close_menu_for_good(self, pc, point, press):
        """The press on the menu's button closes the menu, and its release then opens nothing."""
        clicks = pc.logged(CLOSING_CLICK)
        self.press_that_closes_the_menu(pc, press)
        pc.drag(point, press=False)
        wait_until(lambda: pc.logged(CLOSING_CLICK) > clicks, "the click that closes the menu")
        pc.wait_for_no(cls=MENU)
        holds_for(lambda: not pc.find(cls=MENU), "the closed menu", 1)

    def share_as_support(self, name):
        pc = self.start_support_share(name)
        pc.wait_for(SUPPORT_DIALOG, cls="#32770").find(id=1).press()
        confirm_monitor_choice(pc)
        pc.wait_for(PREPARING, cls=PRESENTER_WINDOW)
        pc.wait_for_no(PREPARING)
        return pc

    def test_a_region_dragged_on_the_layer_becomes_the_shared_area_and_a_click_keeps_it(self):
        alice = self.share_as_support("Alice")
        alice.run("sh", "-c", f"display -window root -size {SCREEN} xc:{LIGHT} || true")
        tab = alice.wait_for(cls="CorvaneTab")
        self.assertLess(tab.rect.top, 10)

        alice.wait_for("Menu", cls="Button").click()
        alice.wait_for(cls=MENU)
        alice.press_keys("d")
        # The layer shows only once it covers the display.
        wait_until(lambda: (layer := alice.find(cls=REGION_LAYER)) and layer.rect == Rect(0, 0, 1280, 1024),
                   "the region layer over the whole screen")
        self.wait_for_layer_on_screen(alice, 300, 250)
        alice.drag((300, 250), (700, 500), (1000, 800))
        alice.wait_for_no(cls=REGION_LAYER)
        wait_until(lambda: 240 <= tab.now().rect.top <= 260 and 300 <= tab.now().rect.left, "the frame at the region")

        alice.wait_for("Menu", cls="Button").click()
        alice.wait_for(cls=MENU)
        alice.press_keys("d")
        alice.wait_for(cls=REGION_LAYER)
        self.wait_for_layer_on_screen(alice, 640, 600)
        alice.click(640, 600)
        alice.wait_for_no(cls=REGION_LAYER)
        self.assertTrue(240 <= tab.now().rect.top <= 260)
