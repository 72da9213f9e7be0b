"""A meeting room drives the client: it starts a room meeting, hears of its state, has a rectangle shared and the
conference window placed, renames the meeting, sends the others away or takes them along, has the details of its own
telephone conference shared, and asks it to quit."""
import re
import struct
import subprocess
import threading

from harness.blocks import read_text, text_field
from harness.meeting import MeetingScenario
from harness.paths import BUILD
from harness.waiting import DEFAULT_SECONDS, exit_status, wait_until

CLIENT = BUILD / "dist/Corvane.exe"
SIMULATOR = BUILD / "tests/meeting_room_sim.exe"
SETTINGS = r"HKCU\SOFTWARE\Quelm Technologies Inc.\Corvane Data-Conferencing Software\3.0"
ROOM_SETTINGS = r"HKLM\Software\Quelm Technologies\Quelm Zorbel"
ROOM_VERSION = "2.0.0.0"
ROOM = "Room Seven"
CLIENT_VERSION = (393220, 206)  # 4.6 and 0.206, as two 16-bit halves each
RENAME_NAME, RENAME_PASSWORD, RENAME_EXPEL = 2188, 2189, 2186
BRIDGE_SHARE, BRIDGE_NUMBER, BRIDGE_CODE = 2186, 2188, 2189
MOVE_YES = 2265
BM_SETCHECK = 0x00F1


def packed(left, top, width, height):
    return (left & 0xFFFF) | (top & 0xFFFF) << 16, (width & 0xFFFF) | (height & 0xFFFF) << 16


class MeetingRoomSimulator:
    """tests/scenarios/meetingroomsim: the partner dialog, which prints what reaches it."""

    def __init__(self, desktop):
        self._process = desktop.start(SIMULATOR, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()
        wait_until(lambda: self._has(["ready"]), "the simulator")

    def _collect(self):
        for line in self._process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n").split("\t"))

    def _has(self, fields):
        with self._lock:
            return any(line[:len(fields)] == fields for line in self._lines)

    def messages(self, name):
        """(wParam, lParam) of each message of that name so far."""
        with self._lock:
            return [(int(line[2]), int(line[3])) for line in self._lines if line[:2] == ["message", name]]

    def blocks(self, name):
        with self._lock:
            return [bytes.fromhex(line[2]) for line in self._lines if line[:2] == ["block", name]]

    def send(self, name, first=0, second=0):
        """Sends CORVANE_name to the client and returns its answer."""
        with self._lock:
            before = len(self._lines)
        print("send", name, first, second, file=self._process.stdin, flush=True)

        def answer():
            with self._lock:
                return next((line[2] for line in self._lines[before:] if line[:2] == ["answer", name]), None)

        return int(wait_until(answer, f"the answer to {name}"))

    def send_in_background(self, name, first=0, second=0):
        """Sends as send() does, for a message whose answer waits for a dialog; join() the thread for the answer."""
        thread = threading.Thread(target=lambda: setattr(thread, "answer", self.send(name, first, second)))
        thread.start()
        return thread


class MeetingRoomScenario(MeetingScenario):
    """A room's PC with the simulator's settings, and the ways in which the room has its client act."""

    def setUp(self):
        self.room = None  # a set-up that fails before the room's desktop is up leaves it none to report on
        super().setUp()
        self.room = self.new_desktop("room")
        self.server.trust(self.room)
        self.room.set_registry(ROOM_SETTINGS, "Current Version", ROOM_VERSION)
        self.room.set_registry(rf"{ROOM_SETTINGS}\{ROOM_VERSION}", "ZorbelRoomName", ROOM)
        self.room.set_registry(rf"{ROOM_SETTINGS}\{ROOM_VERSION}", "ZorbelCorvaneServer", self.server.address)
        self.room.set_registry(SETTINGS, "DefaultUserName", ROOM)
        self.room.set_registry(SETTINGS, "logtofile", 1)

    def describe_failure(self):
        super().describe_failure()
        if self.room is None or self.room.closed:
            return
        for log in self.room.user_folder.rglob("Corvane_Log.txt"):
            print(f"The end of {log}:", *log.read_text(errors="replace").splitlines()[-80:], sep="\n")

    def room_window(self):
        return next((window for window in self.room.windows() if window.cls == "CorvaneConferenceClass"), None)

    def start_room_meeting(self):
        """The room's client in a meeting of its own; returns the simulator, the client and the meeting's password."""
        simulator = MeetingRoomSimulator(self.room)
        client = self.room.start(CLIENT, "VARDEL:roommeeting")
        wait_until(lambda: self.participants(ROOM) == 1, "the room's meeting")
        meeting = wait_until(lambda: simulator.blocks("CORVANE_ConferenceNameAndPassword"), "the meeting's name")[0]
        name, end = read_text(meeting)
        password, _ = read_text(meeting, end)
        wait_until(lambda: (0, 1) in simulator.messages("CORVANE_AmITheOwner"), "the room to own the meeting")
        return simulator, client, password

    def rename(self, simulator, name, password, expel=False):
        """The room has its client ask the owner for the meeting's new name and password."""
        asking = simulator.send_in_background("CreateConference")
        dialog = self.room.wait_for("Change Meeting Name and Password", cls="#32770")
        dialog.find(id=RENAME_NAME).set_text(name)
        dialog.find(id=RENAME_PASSWORD).set_text(password)
        if expel:
            dialog.find(id=RENAME_EXPEL).send(BM_SETCHECK, 1)
        self.room.screenshot("meetingroom-rename")
        dialog.find(re.compile("^OK$"), cls="Button").press()
        asking.join(DEFAULT_SECONDS)
        self.assertEqual(asking.answer, 1)


class MeetingRoom(MeetingRoomScenario):
    def test_the_room_starts_a_meeting_hears_of_it_shares_and_ends_it(self):
        simulator = MeetingRoomSimulator(self.room)
        client = self.room.start(CLIENT, "VARDEL:roommeeting")
        wait_until(lambda: self.participants(ROOM) == 1, "the room's meeting")

        # What the room hears on entering the meeting, byte by byte.
        meeting = wait_until(lambda: simulator.blocks("CORVANE_ConferenceNameAndPassword"), "the meeting's name")[0]
        name, end = read_text(meeting)
        password, end = read_text(meeting, end)
        self.assertEqual(name, ROOM)
        self.assertTrue(password.isdigit())
        self.assertEqual(end, len(meeting))

        def invitations():
            """The e-mail blocks whose subject invites to the room's meeting."""
            blocks = simulator.blocks("CORVANE_EmailText")
            return [block for block in blocks if read_text(block)[0].endswith(f'join the meeting "{ROOM}"')]

        invitation = wait_until(invitations, "the room's invitation")[0]
        body, _ = read_text(invitation, read_text(invitation)[1])
        self.assertIn(f"Password:  {password}\r\n", body)  # in plain text, as the room's invitees read it

        address = text_field(self.server.address)
        wait_until(lambda: address in simulator.blocks("CORVANE_ServerConnectedTo"), "the server's address")
        self.assertEqual(wait_until(lambda: simulator.messages("CORVANE_VersionInfo"), "the version")[0],
                         CLIENT_VERSION)
        self.assertIn((0, 1), wait_until(lambda: simulator.messages("CORVANE_ServerConnection"), "the connection"))
        self.assertEqual([w for w, _ in simulator.messages("CORVANE_SupportsFeatureRequest")], [1, 3, 4])
        wait_until(lambda: (0, 1) in simulator.messages("CORVANE_AmITheOwner"), "the room to own the meeting")
        wait_until(lambda: (0, 1) in simulator.messages("CORVANE_EnableCollaborateMenu"), "the room's menu back on")
        presenter = simulator.blocks("CORVANE_PresenterInfo")[0]
        self.assertEqual(len(presenter), 21)  # nobody presents yet: an empty name
        self.assertEqual(presenter[:4], bytes(4))

        # The room places the conference window.
        self.assertEqual(simulator.send("MoveConferenceWindow", *packed(100, 80, 640, 400)), 1)
        wait_until(lambda: (window := self.room_window()) and window.rect[:2] == (100, 80),
                   "the conference window at the room's place")

        # The room shares a rectangle: the client presents it.
        self.assertEqual(simulator.send("ShareRectangle", *packed(0, 0, 400, 300)), 1)

        def presenters():
            """The names in the presenter blocks that say this client presents."""
            names = []
            for block in simulator.blocks("CORVANE_PresenterInfo"):
                name, end = read_text(block)
                if len(block) == end + 17 and block[end + 8] == 1:
                    names.append(name)
            return names

        wait_until(presenters, "the room to be told that it presents")
        self.assertEqual(set(presenters()), {ROOM})

        def shared_rectangles():
            """The shared rectangles, as left, top, width and height, of the blocks that say this client presents."""
            rectangles = []
            for block in simulator.blocks("CORVANE_PresenterInfo"):
                _, end = read_text(block)
                if len(block) == end + 17 and block[end + 8] == 1:
                    rectangles.append(struct.unpack_from("<4h", block, end))
            return rectangles

        def inside_the_rectangle(left, top, width, height):
            """Inside the room's rectangle, less no more than the frame around it."""
            within = left >= 0 and top >= 0 and left + width <= 400 and top + height <= 300
            return within and width > 380 and height > 280

        rectangles = wait_until(shared_rectangles, "the room to be told what is shared")
        self.assertTrue(all(inside_the_rectangle(*rectangle) for rectangle in rectangles), rectangles)

        # The room asks the client to quit: the meeting ends as its owner ends it, and a new client takes the old one's
        # place for the room's next meeting.
        ended = self.meeting_id(ROOM)
        self.assertEqual(simulator.send("QuitApp", 0, 2), 1)
        self.told(self.room, "The owner has ended this meeting.")
        self.assertEqual(exit_status(client), 0)
        wait_until(lambda: self.meeting_id(ROOM) not in (None, ended), "the room's next meeting")

    def test_the_owner_renames_the_meeting_and_then_sends_the_others_away(self):
        simulator, client, password = self.start_room_meeting()
        bob = self.join_from_command_line("Bob", self.meeting_id(ROOM), password)
        wait_until(lambda: self.participants(ROOM) == 2, "Bob in the room's meeting")

        renamed = "Umbenannt 改名"
        self.rename(simulator, renamed, "n3wpass")
        wait_until(lambda: self.participants(renamed) == 2, "the new name at the server")
        wait_until(lambda: renamed in self.conference_window(bob).caption, "the new name at Bob")

        self.rename(simulator, renamed, "n3wpass", expel=True)
        self.told(bob, "The owner has removed you from the meeting")
        self.assertEqual(exit_status(self.clients["Bob"]), 0)
        wait_until(lambda: self.participants(renamed) == 1, "Bob out of the meeting")
        self.assertIsNone(client.poll())

    def test_the_owner_takes_the_others_along_to_another_meeting(self):
        elsewhere = "Elsewhere 别处"
        self.create_meeting("Carol", elsewhere)
        _, client, password = self.start_room_meeting()
        self.join_from_command_line("Bob", self.meeting_id(ROOM), password)
        wait_until(lambda: self.participants(ROOM) == 2, "Bob in the room's meeting")

        # Another client on the room's PC has joined the other meeting, and hands it to this one.
        move = (text_field(self.server.address) + text_field("") + text_field(self.meeting_id(elsewhere)) +
                text_field("0"))
        self.communication_window(self.room).copy_data(self.room.register_message("CORVANE_MoveToConference"), move, wait=False)
        question = self.room.wait_for("Join Meeting", cls="#32770")
        self.room.screenshot("meetingroom-move-question")
        question.find(id=MOVE_YES).press()
        self.assertEqual(exit_status(client), 0)
        self.assertEqual(exit_status(self.clients["Bob"]), 0)
        wait_until(lambda: self.participants(elsewhere) == 2, "Bob in the other meeting")
        self.assertEqual(self.participants(ROOM), 0)


class MeetingRoomWithOwnTelephone(MeetingRoomScenario):
    """The meetings of this server talk over a telephone conference that each owner arranges elsewhere."""

    def server_options(self, desktop):
        return ("--audio-mode=2",)

    def test_the_owner_shares_the_details_of_the_telephone_conference(self):
        simulator, _, password = self.start_room_meeting()
        bob = self.join_from_command_line("Bob", self.meeting_id(ROOM), password)
        wait_until(lambda: self.participants(ROOM) == 2, "Bob in the room's meeting")

        menu_changes = len(simulator.messages("CORVANE_EnableCollaborateMenu"))
        asking = simulator.send_in_background("ChangeGenericAudioSettings")
        dialog = self.room.wait_for("Set Voice Bridge Details", cls="#32770")
        self.assertFalse(dialog.find(id=BRIDGE_NUMBER).enabled)
        share = dialog.find(id=BRIDGE_SHARE)
        share.send(BM_SETCHECK, 1)
        share.press()
        wait_until(lambda: dialog.find(id=BRIDGE_NUMBER).enabled, "the number to be open to changes")
        dialog.find(id=BRIDGE_NUMBER).set_text("+1 555 0147")
        dialog.find(id=BRIDGE_CODE).set_text("8812 4409#")
        self.room.screenshot("meetingroom-telephone-details")
        dialog.find(re.compile("^OK$"), cls="Button").press()
        asking.join(DEFAULT_SECONDS)
        self.assertEqual(asking.answer, 1)
        # The room's menu is off while the dialog is open; the room reads the posted notices once it has the answer.
        wait_until(lambda: simulator.messages("CORVANE_EnableCollaborateMenu")[menu_changes:] == [(0, 0), (0, 1)],
                   "the room's menu off and on again")

        window = wait_until(lambda: self.conference_window(bob), "Bob's conference window")
        wait_until(lambda: window.find("+1 555 0147") and window.find("8812 4409#"), "the details at Bob")
        bob.screenshot("meetingroom-telephone-details-shared")
