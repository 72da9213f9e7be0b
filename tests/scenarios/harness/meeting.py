"""Two or more people in one meeting on the development server."""
import re

from .paths import BUILD
from .scenario import Scenario
from .server import DevelopmentServer
from .waiting import wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
CONFERENCE_WINDOW = "CorvaneConferenceClass"
SERVER_ADDRESS, CONNECT = 2174, 2290
USER_NAME, TABS, CREATE_NAME, CREATE = 2188, 2276, 2285, 2282
MEETING_NAME = "Ünïcode Ωmega 会议"


class MeetingScenario(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))

    def consent(self, pc):
        pc.wait_for("usage-statistics")
        pc.wait_for(re.compile("^No$"), cls="Button").press()

    def create_meeting(self, name, prepare=None, **desktop):
        """The owner's way in: the meeting list, where she creates the meeting. `prepare` is called with the desktop
        before the client starts."""
        pc = self.new_desktop(name, **desktop)
        self.server.trust(pc)
        if prepare:
            prepare(pc)
        pc.start(CLIENT)
        self.consent(pc)
        servers = pc.wait_for("Server Information", cls="#32770")
        servers.find(id=SERVER_ADDRESS, cls="ComboBox").click()
        pc.type(self.server.address)
        servers.find(id=CONNECT).press()
        meeting_list = wait_until(lambda: self.meeting_list(pc), "the meeting list")
        wait_until(lambda: meeting_list.find(id=USER_NAME).now().enabled, "a connection")
        meeting_list.find(id=USER_NAME).set_text(name)
        tabs = meeting_list.find(id=TABS)
        pc.click(tabs.rect.left + 20, tabs.rect.top + 10)
        pc.press_keys("Right")
        meeting_list.wait_for(id=CREATE_NAME).set_text(MEETING_NAME)
        meeting_list.find(id=CREATE).press()
        wait_until(lambda: self.meeting_id(MEETING_NAME), "the meeting")
        return pc

    def join_from_command_line(self, name, meeting_id, **desktop):
        """A link's way in: the command line names the server, the meeting and the user."""
        pc = self.new_desktop(name, **desktop)
        self.server.trust(pc)
        host, port = self.server.address.split(":")
        pc.start(CLIENT, f"SERVERNAME:{host}:{port}", f"MEETINGID:{meeting_id}", f"USERNAME:{name}")
        self.consent(pc)
        return pc

    @staticmethod
    def meeting_list(pc):
        return next((window for window in pc.windows() if window.caption == MEETING_LIST and window.visible), None)

    @staticmethod
    def conference_window(pc):
        return next((window for window in pc.windows() if window.cls == CONFERENCE_WINDOW and window.visible), None)

    def meeting_id(self, meeting_name):
        return next((id for id, name, _, _ in self.server.meetings() if name == meeting_name), None)

    def participants(self):
        return next((count for _, name, _, count in self.server.meetings() if name == MEETING_NAME), 0)
