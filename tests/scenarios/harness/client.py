import re

from .paths import BUILD
from .waiting import wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
SERVER_ADDRESS, CONNECT, USER_NAME = 2174, 2290, 2188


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
