import re

from .paths import BUILD
from .server import SETTINGS
from .waiting import wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
CONFERENCE_WINDOW = "CorvaneConferenceClass"
SERVER_ADDRESS, CONNECT, USER_NAME = 2174, 2290, 2188
TABS, MEETINGS, JOIN_PASSWORD, JOIN = 2276, 2174, 1053, 2280
CREATE_NAME, CREATE_PASSWORD, CREATE_CONFIRM, CREATE = 2285, 2287, 2289, 2282
KNOCK_ON_MEETING, KNOCK, KNOCK_MESSAGE, ALLOW = 2293, 2385, 2189, 1000
MONITOR_CHOOSER, CHOOSER_OK = "Select Sharing Monitor", 1
PAGE_SECONDS = 3
# How long a typed choice is given to take effect before it is typed again.
RETYPE_SECONDS = 5


def meeting_list(pc):
    """The meeting selection dialog, or None while it is not shown."""
    return next((window for window in pc.windows() if window.caption == MEETING_LIST and window.visible), None)


def conference_window(pc):
    return next((window for window in pc.windows() if window.cls == CONFERENCE_WINDOW and window.visible), None)


def log(pc):
    """What the clients of a desktop logged, once logging to a file is on (see open_client)."""
    return "".join(path.read_text(errors="replace") for path in pc.user_folder.rglob("Corvane_Log.txt"))


def keep_a_log(pc):
    pc.set_registry(SETTINGS, "logtofile", 1)


def skip_the_sound_wizards(pc):
    """For people who went through the audio set-up wizards before."""
    pc.set_registry(SETTINGS, "AudioInputWizardRun", 1)
    pc.set_registry(SETTINGS, "AudioOutputWizardRun", 1)


def decline_usage_statistics(pc):
    """Answers No to the question of consent that the client asks at its first start."""
    question = pc.wait_for("usage-statistics").top_level
    question.wait_for(re.compile("^No$"), cls="Button").press()


def confirm_monitor_choice(pc):
    """Sharing the desktop of a PC with more than one monitor asks which to share, the primary chosen at first: this
    confirms that choice. A PC with one monitor is not asked."""
    if len(pc.monitors) > 1:
        pc.wait_for(MONITOR_CHOOSER, cls="#32770").find(id=CHOOSER_OK).press()
        pc.wait_for_no(MONITOR_CHOOSER, cls="#32770")


def open_client(pc, server, name, program=CLIENT):
    """A user's start of the client (or of a copy of it, by its Windows path) on a desktop, up to the meeting list:
    consent and the choice of the server come the first time only. Returns the client's Popen."""
    server.trust(pc)
    process = pc.start(program)

    def connected_meeting_list():
        if consent := pc.find("usage-statistics"):
            consent.top_level.find(re.compile("^No$"), cls="Button").press()
        elif (servers := pc.find("Server Information", cls="#32770")) and servers.find(id=SERVER_ADDRESS, enabled=True):
            connect_to(pc, servers, server.address)
            pc.wait_for_no("Server Information", cls="#32770")
        return give_name(pc, name)

    wait_until(connected_meeting_list, f"the meeting list on {pc.name}'s screen, connected, with the name")
    return process


def give_name(pc, name):
    """Gives the user's name to the meeting list once it is connected. Returns whether the name stayed, or None while
    there is no connected list: the page may still be made anew, and the box with it, so the name is given until it
    stays."""
    box = (window := meeting_list(pc)) and window.find(id=USER_NAME)
    if not (box and box.enabled):
        return None
    box.set_text(name)
    return box.text() == name


CONNECTING = object()


def connect_to(pc, servers, address):
    """Types a server's address into the server dialog and connects. The keys wait until the box has the focus, and
    the address is typed again while the box does not hold it, as the dialog may still be being activated."""
    box = servers.find(id=SERVER_ADDRESS, cls="ComboBox")

    def typed():
        # While the dialog connects, to a server it was given or to the one typed, the box is disabled: on a busy
        # machine that may last until after the dialog was found.
        if not ((now := box.now()) and now.enabled):
            return CONNECTING
        box.click_for_keys()
        pc.press_keys("ctrl+a")
        pc.type(address)
        try:
            return wait_until(lambda: box.text() == address and servers.find(id=CONNECT, enabled=True),
                              f"{address} in the box, and Connect", RETYPE_SECONDS)
        except AssertionError:
            return None

    connect = wait_until(typed, f"{address} typed on {pc.name}'s screen")
    if connect is not CONNECTING:
        connect.press()


def wait_for_listed_meeting(window, meeting_name):
    """Waits until the list of meetings offers a meeting. The connection page's server box has the list's id and goes
    while the list's page comes, so a box found a moment ago may be gone."""

    def listed():
        meetings = window.find(id=MEETINGS) if window.find(id=JOIN) else None
        current = meetings.now() if meetings else None
        return current is not None and meeting_name in current.combo_items()

    wait_until(listed, f"{meeting_name!r} in the list of meetings")


def open_create_page(pc, window):
    """Turns the meeting list to its page for a new meeting, with the mouse and the keyboard: a click on the first tab,
    and once that has given the tabs the focus, the key to the next one. The list may be shown before its tabs are
    made, so they are looked for at each try."""

    def turned():
        if not (tabs := window.find(id=TABS)):
            return None
        tabs.click_for_keys((tabs.rect.left + 20, tabs.rect.top + 10))
        pc.press_keys("Right")
        try:
            return window.wait_for(id=CREATE_NAME, seconds=PAGE_SECONDS)
        except AssertionError:
            return None

    return wait_until(turned, f"the meeting list's page for a new meeting on {pc.name}'s screen")


def create_meeting(pc, server, meeting, password=""):
    """Creates a meeting from the meeting list, and waits until its creator is in it."""
    window = meeting_list(pc)
    open_create_page(pc, window).set_text(meeting)
    if password:
        window.find(id=CREATE_PASSWORD, visible=False).set_text(password)
        window.find(id=CREATE_CONFIRM).set_text(password)
    window.find(id=CREATE).press()
    wait_until(lambda: server.participants(meeting) == 1, f"{pc.name} in the meeting")
    pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))


def choose_meeting(pc, typed):
    """Chooses a meeting in the list by typing the start of its name, once: what was typed stays in the box while the
    meetings arrive and the list is laid out anew. Returns the meeting list."""

    def ready():
        window = meeting_list(pc)
        # The connection page's server box has the list's id: the Join button tells the list's page.
        return window if window and window.find(id=JOIN) and window.find(id=MEETINGS, enabled=True) else None

    window = wait_until(ready, f"the list of meetings on {pc.name}'s screen")
    window.find(id=MEETINGS).click_for_keys()
    # What an earlier choice left in the box goes: the box's edit selects nothing on Ctrl+A.
    pc.press_keys("End", "shift+Home")
    pc.type(typed)
    wait_until(lambda: window.find(id=JOIN, enabled=True), f"{typed!r} chosen on {pc.name}'s screen")
    return window


def join_from_list(pc, server, meeting, password=""):
    """Joins a meeting of the list, and waits until the server has the newcomer in it."""
    count = server.participants(meeting)
    window = choose_meeting(pc, meeting)
    if password:
        window.find(id=JOIN_PASSWORD).set_text(password)
    window.find(id=JOIN).press()
    wait_until(lambda: server.participants(meeting) == count + 1, f"{pc.name} in the meeting")
    pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))


def knock(pc, meeting, message):
    """Knocks on a meeting of the list; the knock dialog stays until the owner answers."""
    window = choose_meeting(pc, meeting)
    window.find(id=KNOCK_ON_MEETING).press()
    dialog = pc.wait_for(re.compile("^Knock$"), cls="#32770")
    dialog.find(id=KNOCK_MESSAGE).set_text(message)
    dialog.find(id=KNOCK).press()
