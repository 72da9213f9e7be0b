"""One whole meeting of three people, on the shipped binaries: they come in by password, by a knock and by a link,
chat, talk and film, share, draw and control one another's desktops, lose a link and hand over the presenting; a
second meeting starts beside the first, both end, and every client exits cleanly without having logged a secret."""
import base64
import hashlib
import re

from harness.client import (ALLOW, CLIENT, CONFERENCE_WINDOW, conference_window, create_meeting, join_from_list,
                            keep_a_log, knock, log, open_client, skip_the_sound_wizards)
from harness.conference import open_private_chat, pages, rows, say
from harness.paths import SCREENSHOTS
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.sound import (AUDIBLE, RECOGNISABLE, Recorder, best_correlation, hear_while, keep_heard, loudness,
                           read_speech)
from harness.waiting import DEFAULT_SECONDS, wait_until
from harness.webcam import (SHARE_WEBCAM, install_test_webcams, offer_codec_library, open_video_window,
                            wait_for_the_pattern)
from harness.window import WM_COMMAND, Rect

MEETING, SECOND_MEETING = "Quarterly planning", "Retrospective"
PASSWORD = "pl4n-Ωmega"
SHARE_DESKTOP = 32826  # the conference window's Alt+S
PRESENTER_WINDOW, TAB, LAYERED_DISPLAY = "CorvaneHostClass", "CorvaneTab", "CorvaneLayeredDisplay"
PRESENTER_TAB_HOLDER = "CorvanePresenterTabHolder"
# The presenter's transparent sheet to draw on, over the shared screen.
ACETATE = "Acetate"
POINTER_BUTTON, PEN_BUTTON = 1064, 1019
SHARING_REQUEST, YES = "Sharing Request", 1
REMOTE_CONTROL_START = 48  # the message with which a presenter's client turns remote control on
# The meeting menu, from the top: share, share region, enable and request remote control, raise hand.
REQUEST_REMOTE_CONTROL_POSITION = 3
# How long a click on the tab's menu button is given to open the menu before it is made again.
MENU_SECONDS = 10
BM_CLICK = 0x00F5
ENDED_BY_OWNER = "The owner has ended this meeting."
# What a client logs when a part of it asks for a controller that is not there.
NULL_CONTROLLER = "the pointer we are returning is null"


def is_ink(pixel):
    """The strong red of the first participant's pen."""
    red, green, blue = pixel
    return red > 150 and green < 100 and blue < 100


def ink_across_the_middle(pc, rect):
    """The most ink in one row of the middle of a picture, as a share of the row: a stroke drawn across the middle
    of the shared screen crosses it."""
    middle = Rect(rect.left, rect.top + rect.height * 2 // 5, rect.right, rect.bottom - rect.height * 2 // 5)
    data = pc.pixels(middle)
    stride = middle.width * 3
    return max(sum(is_ink(data[x:x + 3]) for x in range(row, row + stride, 3))
               for row in range(0, len(data), stride)) / middle.width


def viewer(pc):
    """The picture of a presenter's screen on a viewer's, once it shows."""
    return pc.wait_for(re.compile(f"^(?!{ACETATE}$)"), cls=LAYERED_DISPLAY)


def any_window(pc, cls):
    """A top-level window of that class, shown or not."""
    return next((window for window in pc.windows() if window.cls == cls), None)


def choose_from_menu(pc, position):
    """Chooses an item of the meeting menu of a presenter's or viewer's tab. On a busy client a click can miss the
    button, whose tab may still be laid out anew as the click is taken: if no menu comes, the button is clicked again
    where it is now."""
    def opened():
        pc.wait_for("Menu", cls="Button").click()
        try:
            return pc.wait_for(cls="#32768", seconds=MENU_SECONDS)
        except AssertionError:
            return None

    wait_until(opened, f"the menu of {pc.name}'s tab")
    pc.press_keys(*["Down"] * (position + 1), "Return")
    pc.wait_for_no(cls="#32768")


def secret_forms(password, owner_keys, audio_keys):
    """Every form in which a secret of the run could be written down."""
    forms = {password, base64.b64encode(hashlib.md5(password.encode("utf-16-le")).digest()).decode()}
    for key in owner_keys:
        # A short number says little, and is found everywhere.
        forms |= {form for form in (str(key), f"{key:x}", f"{key:X}", f"{key:08x}", f"{key:08X}") if len(form) > 5}
    for key in audio_keys:
        # Clients take their key from the first 30 characters; any of its words would give much of it away.
        forms |= {key, key[:30], *(key[i:i + 8] for i in range(0, len(key), 8))}
    return forms


class WholeMeeting(Scenario):
    def setUp(self):
        super().setUp()
        server_pc = self.new_desktop("server")
        self.server = DevelopmentServer(server_pc, offer_codec_library(server_pc))
        self.clients = []
        self.owner_keys, self.audio_keys = set(), set()

    def person(self, name, webcams=False):
        pc = self.new_desktop(name)
        if webcams:
            install_test_webcams(pc)
        keep_a_log(pc)
        skip_the_sound_wizards(pc)
        return pc

    def start(self, pc):
        self.clients.append(client := open_client(pc, self.server, pc.name))
        return client

    def join_by_link(self, pc, meeting_id):
        host, port = self.server.address.split(":")
        self.clients.append(client := pc.start(CLIENT, f"SERVERNAME:{host}:{port}", f"MEETINGID:{meeting_id}",
                                               f"USERNAME:{pc.name}"))
        wait_until(lambda: conference_window(pc), f"{pc.name}'s conference window")
        return client

    def remember_secrets(self):
        for _, owner_key, audio_key in self.server.secrets():
            self.owner_keys.add(owner_key)
            self.audio_keys.add(audio_key)

    def describe_failure(self):
        super().describe_failure()
        SCREENSHOTS.mkdir(exist_ok=True)
        for pc in self.desktops[1:]:
            (path := SCREENSHOTS / f"failed-{self._testMethodName}-{pc.name}.log").write_text(log(pc))
            print(f"{pc.name}'s log is {path}")

    @staticmethod
    def toggle_microphone(pc):
        window = conference_window(pc)
        pc.click(window.rect.left + 60, window.rect.top + 60)
        pc.press_keys("alt+m")

    @staticmethod
    def leave(pc, client):
        wait_until(lambda: conference_window(pc), f"{pc.name}'s conference window").close()
        pc.wait_for("Leave Meeting", cls="#32770").find(re.compile("^Yes$"), cls="Button").press()
        assert client.wait(DEFAULT_SECONDS) == 0, f"{pc.name}'s client"

    @staticmethod
    def end_for_everybody(pc, client):
        wait_until(lambda: any_window(pc, CONFERENCE_WINDOW), f"{pc.name}'s conference window").close()
        pc.wait_for("Disconnect the remaining participants", cls="Button").send(BM_CLICK)
        pc.wait_for(re.compile("^OK$"), cls="Button").press()
        assert client.wait(DEFAULT_SECONDS) == 0, f"{pc.name}'s client"

    @staticmethod
    def hear_the_end(pc, client):
        box = pc.wait_for(ENDED_BY_OWNER, cls="Static").top_level
        box.find(re.compile("^OK$"), cls="Button").press()
        assert client.wait(DEFAULT_SECONDS) == 0, f"{pc.name}'s client"

    def test_a_whole_meeting_from_its_creation_to_its_end(self):
        alice, bob, carol = self.person("Alice", webcams=True), self.person("Bob"), self.person("Carol")
        alice_client = self.start(alice)
        create_meeting(alice, self.server, MEETING, PASSWORD)
        self.remember_secrets()
        bob_client = self.start(bob)
        join_from_list(bob, self.server, MEETING, PASSWORD)
        carol_client = self.start(carol)
        knock(carol, MEETING, "May I come in?")
        alice.wait_for(id=ALLOW).press()
        wait_until(lambda: self.server.participants(MEETING) == 3, "Carol in the meeting")
        for pc in (alice, bob, carol):
            wait_until(lambda: rows(pc) == 3, f"all three in {pc.name}'s list")

        self.chat(alice, bob, carol)
        self.talk_and_film(alice, bob, carol)
        viewer = self.share_and_draw(alice, bob)
        self.control(alice, bob, viewer)
        self.cut_and_come_back(bob, bob_client, viewer)
        self.hand_over(alice, bob, carol)

        self.leave(carol, carol_client)
        carol_client = self.start(carol)
        create_meeting(carol, self.server, SECOND_MEETING)
        self.remember_secrets()
        self.end_for_everybody(alice, alice_client)
        self.hear_the_end(bob, bob_client)
        wait_until(lambda: self.server.meeting_id(MEETING) is None, "the end of the first meeting")

        bob_client = self.join_by_link(bob, self.server.meeting_id(SECOND_MEETING))
        wait_until(lambda: rows(carol) == 2, "Bob in Carol's list")
        self.end_for_everybody(carol, carol_client)
        self.hear_the_end(bob, bob_client)
        wait_until(lambda: self.server.meetings() == [], "the end of the second meeting")

        self.assertTrue(all(client.poll() == 0 for client in self.clients), [c.poll() for c in self.clients])
        self.assert_no_log_tells_a_secret()

    def chat(self, alice, bob, carol):
        public, private = "Agenda: 1. Привет 2. 会议", "Только тебе, Carol"
        say(bob, public)
        for pc in (alice, bob, carol):
            wait_until(lambda: public in "".join(pages(pc)), f"the public line at {pc.name}")
            self.assertEqual(pages(pc)[0].count(public), 1, pc.name)

        open_private_chat(alice, 2)
        wait_until(lambda: len(pages(alice)) == 2 and len(pages(carol)) == 2, "a private tab at Alice and Carol")
        say(alice, private)
        wait_until(lambda: private in pages(carol)[1], "the private line at Carol")
        wait_until(lambda: private in pages(alice)[1], "the private line at Alice")
        self.assertNotIn(private, "".join(pages(bob)))
        self.assertEqual(len(pages(bob)), 1)

    def talk_and_film(self, alice, bob, carol):
        """Alice films and speaks at once; Bob and Carol see and hear her."""
        open_video_window(alice).wait_for(id=SHARE_WEBCAM).press()
        speakers = [self.recorder(bob), self.recorder(carol)]
        self.toggle_microphone(alice)
        for pc in (bob, carol):
            open_video_window(pc, webcam_on=True)
            wait_for_the_pattern(pc, "Alice")
        wait_until(lambda: min(map(loudness, hear_while(alice, *speakers))) > AUDIBLE, "Alice's voice at both")
        speech = read_speech()
        for pc, heard in zip((bob, carol), hear_while(alice, *speakers)):
            score = best_correlation(speech, heard)
            if score <= RECOGNISABLE:
                keep_heard(heard, f"failed-{self._testMethodName}-heard-{pc.name}")
            self.assertGreater(score, RECOGNISABLE, f"Alice's speech at {pc.name}'s")
        for pc in (alice, bob, carol):
            pc.screenshot("whole-meeting-voice-and-webcam")

    def recorder(self, pc):
        recorder = Recorder(pc)
        self.addCleanup(recorder.close)
        return recorder

    def share_and_draw(self, alice, bob):
        """Alice shares her desktop, with a notepad in its middle, and draws on it; Bob sees the ink. Returns Bob's
        viewer."""
        alice.start("notepad")
        notepad = wait_until(lambda: next((w for w in alice.windows() if w.visible and "Notepad" in w.caption), None),
                             "the notepad")
        notepad.move_to(640 - notepad.rect.width // 2, 512 - notepad.rect.height // 2)

        any_window(alice, CONFERENCE_WINDOW).post(WM_COMMAND, SHARE_DESKTOP)
        # A frame that says it prepares comes first, and gives way to the frame with the tab.
        tab = alice.wait_for(cls=TAB)
        picture = viewer(bob)
        before = ink_across_the_middle(bob, picture.now().rect)
        # The holder of the tab may be made anew while sharing begins, and takes no click until it is enabled. Remote
        # control comes on by itself a moment later, as the notice of the tools goes, and cuts short a stroke that is
        # under way then: the pen waits for both.
        alice.wait_for(cls=PRESENTER_TAB_HOLDER, enabled=True)
        wait_until(lambda: self.server.received(REMOTE_CONTROL_START) > 0, "remote control on")

        tab.wait_for(id=PEN_BUTTON).click()
        alice.wait_for(ACETATE, cls=LAYERED_DISPLAY)
        # A stroke across the middle of the screen, a third of its width.
        alice.drag(*((x, 512) for x in range(430, 860, 20)))
        wait_until(lambda: ink_across_the_middle(bob, picture.now().rect) - before > 0.05, "Alice's ink on Bob's screen")
        alice.screenshot("whole-meeting-ink")
        bob.screenshot("whole-meeting-ink")
        tab.wait_for(id=POINTER_BUTTON).click()
        return picture

    def control(self, alice, bob, viewer):
        """Bob takes control of Alice's desktop, which she offers as she shares it. His first press only puts her ink
        away; then his right click in the middle of his picture opens the notepad's menu."""
        centre = viewer.now().rect.centre
        self.take_control(bob)
        bob.click(*centre)
        alice.wait_for_no(ACETATE, cls=LAYERED_DISPLAY)
        self.assertIsNone(alice.find(cls="#32768"))
        self.assertNotEqual(self.controller(bob), "0", "Bob keeps the control as Alice's ink goes away")
        bob.click(*centre, button=3)
        # A menu's window is made empty, and then placed and sized.
        menu = wait_until(lambda: (found := alice.find(cls="#32768")) and found.rect.width > 0 and found,
                          "the notepad's menu on Alice's screen")
        self.assertTrue(abs(menu.rect.left - 640) < 40 and abs(menu.rect.top - 512) < 40, menu)
        alice.screenshot("whole-meeting-remote-control")
        # Alice's own click puts the menu away, and takes her desktop back.
        alice.click(640, 800)
        alice.wait_for_no(cls="#32768")
        wait_until(lambda: self.controller(bob) == "0", "Alice in control again")

    @staticmethod
    def controller(pc):
        """The participant id of whoever controls the presenter's desktop, as a viewer last heard, or None."""
        return next(iter(re.findall(r"permission change triggered new permission ID = (\d+)", log(pc))[-1:]), None)

    def take_control(self, pc):
        # The presenter's own drawing and pointing pause the control for a while.
        wait_until(lambda: re.findall(r"Viewer pause change = (\d)", log(pc))[-1:] == ["0"], "the end of a pause")
        choose_from_menu(pc, REQUEST_REMOTE_CONTROL_POSITION)
        wait_until(lambda: self.controller(pc) not in (None, "0"), f"{pc.name} in control")

    def cut_and_come_back(self, bob, client, viewer):
        recovered = log(bob).count("Connection recovered")
        self.server.cut("Bob")
        wait_until(lambda: log(bob).count("Connection recovered") > recovered, "Bob's link to come back")
        wait_until(lambda: viewer.now(), "Bob's picture after his link came back")
        self.assertEqual(self.server.participants(MEETING), 3)
        self.assertIsNone(client.poll())

    def hand_over(self, alice, bob, carol):
        """Bob asks to present, Alice agrees, and the others see his desktop."""
        any_window(bob, CONFERENCE_WINDOW).post(WM_COMMAND, SHARE_DESKTOP)
        request = alice.wait_for(SHARING_REQUEST, cls="#32770")
        request.find(id=YES).press()
        bob.wait_for(cls=PRESENTER_WINDOW)
        alice.wait_for_no(cls=PRESENTER_WINDOW)
        for pc in (alice, carol):
            viewer(pc)
        for pc in (alice, bob, carol):
            pc.screenshot("whole-meeting-new-presenter")

    def assert_no_log_tells_a_secret(self):
        self.assertEqual((len(self.owner_keys), len(self.audio_keys)), (2, 2), "the secrets of both meetings")
        forms = secret_forms(PASSWORD, self.owner_keys, self.audio_keys)
        logs = {pc.name: log(pc) for pc in self.desktops[1:]} | {"the server": self.server.logged()}
        self.assertTrue(all(logs[pc.name] for pc in self.desktops[1:]), "every client keeps a log")
        for owner, text in logs.items():
            with self.subTest(owner):
                self.assertNotIn(NULL_CONTROLLER, text)
                for line in text.splitlines():
                    told = [form for form in forms if re.search(rf"(?<![0-9A-Za-z]){re.escape(form)}(?![0-9A-Za-z])",
                                                                line)]
                    self.assertEqual(told, [], line)
