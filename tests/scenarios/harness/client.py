import re
import time

from .paths import BUILD
from .waiting import DEFAULT_SECONDS, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
SERVER_ADDRESS, CONNECT, USER_NAME = 2174, 2290, 2188
TABS, CREATE_NAME = 2276, 2285
PAGE_SECONDS = 3


def meeting_list(pc):
    """The meeting selection dialog, or None while it is not shown."""
    return next((window for window in pc.windows() if window.caption == MEETING_LIST and window.visible), None)


def open_client(pc, server, name):
    """A new user's first start on a desktop: consent, then the choice of the server, then the meeting list.
    Returns the client's Popen."""
    server.trust(pc)
    process = pc.start(CLIENT)
    pc.wait_for("usage-statistics")
    pc.wait_for(re.compile("^No$"), cls="Button").press()

    servers = pc.wait_for("Server Information", cls="#32770")
    servers.find(id=SERVER_ADDRESS, cls="ComboBox").click()
    pc.type(server.address)
    servers.find(id=CONNECT).press()
    window = wait_until(lambda: meeting_list(pc), "the meeting list")
    wait_until(lambda: window.find(id=USER_NAME).now().enabled, "a connection")
    window.find(id=USER_NAME).set_text(name)
    return process


def open_create_page(pc, window):
    """Turns the meeting list to its page for a new meeting, with the mouse and the keyboard. A click that comes
    while the list is still being activated can leave the keys to another window; then it is made again."""
    tabs = window.find(id=TABS)
    deadline = time.monotonic() + DEFAULT_SECONDS
    while time.monotonic() < deadline:
        pc.click(tabs.rect.left + 20, tabs.rect.top + 10)
        pc.press_keys("Right")
        try:
            return window.wait_for(id=CREATE_NAME, seconds=PAGE_SECONDS)
        except AssertionError:
            continue
    raise AssertionError("the meeting list would not show its page for a new meeting")
