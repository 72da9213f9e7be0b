"""Talking in a meeting: what one participant says into the microphone comes out of the others' speakers, only while
the microphone is open, over UDP and over the TCP fall-back."""
import re
import time

from harness.client import open_create_page, wait_for_listed_meeting
from harness.paths import BUILD
from harness.scenario import Scenario
from harness.server import SETTINGS, DevelopmentServer
from harness.sound import (AUDIBLE, RECOGNISABLE, SILENCE, Recorder, best_correlation, hear_while, keep_heard,
                           loudness, read_speech)
from harness.waiting import wait_until

CLIENT = BUILD / "dist/Corvane.exe"
MEETING_LIST = "Quelm Corvane Software"
SERVER_ADDRESS, CONNECT = 2174, 2290
USER_NAME, MEETINGS, JOIN = 2188, 2174, 2280
CREATE_NAME, CREATE_PASSWORD, CREATE_CONFIRM, CREATE = 2285, 2287, 2289, 2282
MEETING = "Stand-up"


class Voice(Scenario):
    def start_meeting(self, *server_options):
        self.server = DevelopmentServer(self.new_desktop("server"), *server_options)
        self.speech = read_speech()
        alice = self.open_client("Alice")
        open_create_page(alice, self.meeting_list(alice))
        window = self.meeting_list(alice)
        window.wait_for(id=CREATE_NAME).set_text(MEETING)
        window.find(id=CREATE).press()
        wait_until(lambda: self.participants() == 1, "Alice in her meeting")
        alice.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return alice

    def join(self, name):
        pc = self.open_client(name)
        window = self.meeting_list(pc)
        wait_for_listed_meeting(window, MEETING)
        window.find(id=MEETINGS).click()
        pc.type(MEETING)
        wait_until(lambda: window.find(id=JOIN).now().enabled, "the meeting to be chosen")
        count = self.participants()
        window.find(id=JOIN).press()
        wait_until(lambda: self.participants() == count + 1, f"{name} in the meeting")
        pc.wait_for_no(re.compile(f"^{MEETING_LIST}$"))
        return pc

    def open_client(self, name):
        pc = self.new_desktop(name)
        self.server.trust(pc)
        pc.set_registry(SETTINGS, "logtofile", 1)
        # These people went through the audio set-up wizard before; what is tried here is the meeting's sound.
        pc.set_registry(SETTINGS, "AudioInputWizardRun", 1)
        pc.set_registry(SETTINGS, "AudioOutputWizardRun", 1)
        pc.start(CLIENT)
        pc.wait_for("usage-statistics")
        pc.wait_for(re.compile("^No$"), cls="Button").press()
        servers = pc.wait_for("Server Information", cls="#32770")
        servers.find(id=SERVER_ADDRESS, cls="ComboBox").click()
        pc.type(self.server.address)
        servers.find(id=CONNECT).press()
        meeting_list = wait_until(lambda: self.meeting_list(pc), "the meeting list")
        wait_until(lambda: meeting_list.find(id=USER_NAME).now().enabled, "a connection")
        meeting_list.find(id=USER_NAME).set_text(name)
        return pc

    @staticmethod
    def meeting_list(pc):
        return next((window for window in pc.windows() if window.caption == MEETING_LIST and window.visible), None)

    def participants(self):
        return next((count for _, name, _, count in self.server.meetings() if name == MEETING), 0)

    def describe_failure(self):
        super().describe_failure()
        for desktop in self.desktops[1:]:
            for log in desktop.user_folder.rglob("Corvane_Log.txt"):
                lines = log.read_text(errors="replace").splitlines()
                print(f"{desktop.name}'s log, the audio lines:")
                print("\n".join(line for line in lines if re.search("audio|Audio|mic|Mic|talk|Talk|SRTP|key", line)))

    def recorder(self, desktop):
        recorder = Recorder(desktop)
        self.addCleanup(recorder.close)
        return recorder

    def heard(self, recorder, desktop):
        return hear_while(desktop, recorder)[0]

    def toggle_microphone(self, desktop):
        window = next(window for window in desktop.windows() if window.caption.endswith(MEETING))
        desktop.click(window.rect.left + 60, window.rect.top + 60)
        desktop.press_keys("alt+m")

    def assert_hears(self, recorder, speaker):
        heard = self.heard(recorder, speaker)
        score = best_correlation(self.speech, heard)
        if score <= RECOGNISABLE:
            keep_heard(heard, f"failed-{self._testMethodName}-heard-{recorder.desktop.name}")
        self.assertGreater(score, RECOGNISABLE, "the speech is recognisable where it is heard")

    def assert_silent(self, recorder, speaker):
        heard = self.heard(recorder, speaker)
        self.assertLess(loudness(heard), SILENCE, "nothing is heard")

    def talk_between_two(self, *server_options):
        alice = self.start_meeting(*server_options)
        bob = self.join("Bob")
        bobs_speakers = self.recorder(bob)
        self.assert_silent(bobs_speakers, alice)

        self.toggle_microphone(alice)
        wait_until(lambda: self.heard_something(bobs_speakers, alice), "Alice's voice at Bob's")
        self.assert_hears(bobs_speakers, alice)

        self.toggle_microphone(alice)
        time.sleep(1)
        self.assert_silent(bobs_speakers, alice)
        return alice, bob

    def heard_something(self, recorder, desktop):
        return loudness(self.heard(recorder, desktop)) > AUDIBLE

    def test_speech_is_heard_only_while_the_microphone_is_open(self):
        alice, bob = self.talk_between_two()

        carol = self.join("Carol")
        carols_speakers = self.recorder(carol)
        bobs_speakers = self.recorder(bob)
        self.toggle_microphone(alice)
        wait_until(lambda: self.heard_something(carols_speakers, alice), "Alice's voice at Carol's")
        self.assert_hears(carols_speakers, alice)
        self.assert_hears(bobs_speakers, alice)

    def test_speech_goes_over_tcp_when_the_server_offers_no_udp(self):
        self.talk_between_two("--no-udp")
