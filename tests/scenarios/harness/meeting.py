"""Two or more people in one meeting on the development server."""
import re

from .client import CLIENT, conference_window, create_meeting, decline_usage_statistics, open_client
from .scenario import Scenario
from .server import DevelopmentServer
from .waiting import exit_status, wait_until

COMMUNICATION_WINDOW = "CorvaneCommunicationWindow"
MEETING_NAME = "Ünïcode Ωmega 会议"


class MeetingScenario(Scenario):
    def setUp(self):
        super().setUp()
        server = self.new_desktop("server")
        self.server = DevelopmentServer(server, *self.server_options(server))
        self.clients = {}

    def server_options(self, desktop):
        """The development server's options, for the desktop that it runs on."""
        return ()

    def create_meeting(self, name, meeting_name=MEETING_NAME, prepare=None, **desktop):
        """The owner's way in: the meeting list, where she creates the meeting. `prepare` is called with the desktop
        before the client starts."""
        pc = self.new_desktop(name, **desktop)
        if prepare:
            prepare(pc)
        self.clients[name] = open_client(pc, self.server, name)
        create_meeting(pc, self.server, meeting_name)
        return pc

    def join_from_command_line(self, name, meeting_id, password=None, **desktop):
        """A link's way in: the command line names the server, the meeting and the user, and may give the password."""
        pc = self.new_desktop(name, **desktop)
        self.server.trust(pc)
        host, port = self.server.address.split(":")
        self.clients[name] = pc.start(CLIENT, f"SERVERNAME:{host}:{port}", f"MEETINGID:{meeting_id}",
                                      f"USERNAME:{name}", *([f"PASSWORD:{password}"] if password else []))
        decline_usage_statistics(pc)
        return pc

    conference_window = staticmethod(conference_window)

    @staticmethod
    def communication_window(pc):
        """The hidden window through which the meeting-room product and other instances speak to a client that one
        of them started."""
        return wait_until(lambda: next((window for window in pc.windows() if window.cls == COMMUNICATION_WINDOW),
                                       None), f"{pc.name}'s communication window")

    def leave(self, pc):
        """Leaves the meeting that a link brought the user to, declines the shortcut, and waits for the client to
        end."""
        wait_until(lambda: self.conference_window(pc), f"{pc.name}'s conference window").close()
        pc.wait_for("Leave Meeting", cls="#32770").find(re.compile("^Yes$"), cls="Button").click()
        pc.wait_for("Save Shortcut", cls="#32770").find(re.compile("^No$"), cls="Button").click()
        self.assertEqual(exit_status(self.clients[pc.name]), 0, f"{pc.name}'s client")

    @staticmethod
    def told(pc, text):
        """Waits for a message that says the text, and closes it."""
        alert = pc.wait_for(text, cls="Static").top_level
        alert.find(re.compile("^OK$"), cls="Button").press()

    def meeting_id(self, meeting_name):
        return self.server.meeting_id(meeting_name)

    def participants(self, meeting_name=MEETING_NAME):
        """How many people the server has in the meeting, by default the one that create_meeting makes."""
        return self.server.participants(meeting_name)
