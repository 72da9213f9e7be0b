"""The client's dialogs and property pages, as a person first meets them, hold their controls whole: each lies inside
its window and none covers another. They are left as screenshots, at 96 and at 144 dpi."""
import re

from harness.client import (CLIENT, PAGE_SECONDS, USER_NAME, connect_to, create_meeting, decline_usage_statistics,
                            meeting_list, open_create_page, skip_the_sound_wizards)
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until
from harness.window import Rect, inside, overlap

MENU_BUTTON = 2202
WM_SYSCOMMAND, SYSTEM_ABOUT = 0x0112, 16
ABOUT_TROUBLESHOOTING = 2081
AUDIO_SETUP_WIZARD = 2132
WIZARD_NEXT = 12324
DIALOG, TABS = "#32770", "SysTabControl32"
TCM_SETCURFOCUS = 0x1330
WM_COMMAND, TOGGLE_MICROPHONE = 0x0111, 32836  # the command of Alt+M
PLAIN_WINDOW = "CorvaneWindow"


class Dialogs(MeetingScenario):
    def assert_whole(self, window, title):
        """Every visible control lies inside the window, and two controls side by side do not overlap: one that holds
        another, as a group box or a tab control does, holds it whole."""
        window = wait_until(window.now, f"{title} on the screen")
        controls = [control for control in list(window.walk())[1:] if control.visible]
        for control in controls:
            self.assertTrue(inside(control.rect, window.rect), (title, control, window))
        for index, control in enumerate(controls):
            for other in controls[index + 1:]:
                if control.parent.handle != other.parent.handle or not overlap(control.rect, other.rect):
                    continue
                self.assertTrue(inside(control.rect, other.rect) or inside(other.rect, control.rect),
                                (title, control, other))
        self.pc.screenshot(f"{self.title}-{title}")

    def other_dialog(self, *captions):
        """The first visible dialog whose caption is none of those given."""
        return wait_until(lambda: next((window for window in self.pc.windows()
                                        if window.visible and window.cls == DIALOG and window.caption not in captions),
                                       None), f"a dialog besides {captions}")

    def front_dialog(self):
        return next(window for window in self.pc.windows() if window.visible and window.cls == DIALOG)

    @staticmethod
    def click_tab(sheet, page):
        """Turns to a page as a click on its tab does, with the notices that the tab control sends its parent."""
        sheet.find(cls=TABS).send(TCM_SETCURFOCUS, page)

    def through_the_pages(self, sheet, title, pages):
        for page in range(pages):
            self.click_tab(sheet, page)
            self.assert_whole(sheet, f"{title}-{page}")

    def open_menu_item(self, *keys):
        """Opens the meeting menu and picks an item with the keys. A click that comes while the window is still being
        activated can be lost; then it is made again."""
        conference = wait_until(lambda: self.conference_window(self.pc), "the conference window")

        def menu():
            conference.find(id=MENU_BUTTON).click()
            try:
                return self.pc.wait_for(cls="#32768", seconds=PAGE_SECONDS)
            except AssertionError:
                return None

        wait_until(menu, "the meeting menu")
        self.pc.press_keys(*keys)

    def look_at_the_microphone_notice(self, screen):
        """The notice that the microphone is open ends at the microphone button. With the window at the left edge of
        the screen it would start off the screen; it stands whole on it."""
        conference = wait_until(lambda: self.conference_window(self.pc), "the conference window")
        conference.move_to(0, conference.rect.top)
        wait_until(lambda: conference.now().rect.left <= 0, "the conference window at the left edge")
        conference.post(WM_COMMAND, TOGGLE_MICROPHONE)

        def notice():
            return next((window for window in self.pc.windows() if window.visible and window.cls == PLAIN_WINDOW
                         and not window.caption and window.rect.top < conference.rect.top + conference.rect.height // 4
                         and window.rect.height < conference.rect.height // 4), None)

        shown = wait_until(notice, "the microphone notice")
        self.pc.screenshot(f"{self.title}-microphone-notice")
        self.assertTrue(inside(shown.rect, screen), (shown, screen))
        # It goes by itself, and meanwhile covers the menu button.
        wait_until(lambda: not notice(), "the notice to go")

    def look_at_the_dialogs(self, title, **desktop):
        self.title = title
        pc = self.pc = self.new_desktop("Alice", **desktop)
        self.server.trust(pc)
        # The microphone opens without the wizard first; the wizard is looked at from the Options.
        skip_the_sound_wizards(pc)
        self.clients["Alice"] = pc.start(CLIENT)
        decline_usage_statistics(pc)
        servers = pc.wait_for("Server Information", cls=DIALOG)
        self.assert_whole(servers, "server")
        connect_to(pc, servers, self.server.address)
        window = wait_until(lambda: (found := meeting_list(pc)) and found.find(id=USER_NAME).enabled and found,
                            "the meeting list, connected")
        self.assert_whole(window, "join")

        window.post(WM_SYSCOMMAND, SYSTEM_ABOUT)
        about = self.other_dialog(window.caption)
        self.through_the_pages(about, "about", 3)
        about.find(id=ABOUT_TROUBLESHOOTING).press()
        troubleshooting = pc.wait_for("Troubleshooting", cls=DIALOG)
        self.assert_whole(troubleshooting, "troubleshooting")
        troubleshooting.close()
        pc.wait_for_no("Troubleshooting", cls=DIALOG)
        about.close()

        # The list may have been laid out anew meanwhile.
        window = wait_until(lambda: (found := meeting_list(pc)) and found.find(cls=TABS) and found, "the meeting list")
        self.assert_whole(open_create_page(pc, window).top_level, "create")
        create_meeting(pc, self.server, MEETING_NAME)
        width, height = desktop.get("screen", "1280x1024").split("x")
        self.look_at_the_microphone_notice(Rect(0, 0, int(width), int(height)))

        self.open_menu_item("o")
        options = pc.wait_for("Options", cls=DIALOG)
        self.through_the_pages(options, "options", 4)
        self.click_tab(options, 1)
        options.wait_for(id=AUDIO_SETUP_WIZARD).press()
        wizard = self.other_dialog("Options")
        # The wizard stands in front of the sheet that it was started from.
        wait_until(lambda: self.front_dialog().handle == wizard.handle, "the wizard in front")
        for page in range(4):
            shown = wizard.find(cls=DIALOG)
            self.assert_whole(wizard, f"wizard-{page}")
            if page < 3:
                wizard.find(id=WIZARD_NEXT).press()
                # Between two pages there is a moment without one.
                wait_until(lambda: (now := wizard.find(cls=DIALOG)) and now.handle != shown.handle,
                           f"the wizard's page {page + 1}")
        wizard.close()
        options.close()
        pc.wait_for_no("Options", cls=DIALOG)

        self.open_menu_item("i")
        invitation = pc.wait_for("Invite Participant", cls=DIALOG)
        self.assert_whole(invitation, "invitation")
        invitation.find(re.compile("^Close$"), cls="Button").press()

        self.open_menu_item("Up", "Return")
        self.assert_whole(pc.wait_for("Leave Meeting", cls=DIALOG), "leave")

    def test_at_96_dpi(self):
        self.look_at_the_dialogs("dialogs-96dpi")

    def test_at_144_dpi(self):
        self.look_at_the_dialogs("dialogs-144dpi", screen="1920x1080", dpi=144)
