"""Talking in a meeting: what one participant says into the microphone comes out of the others' speakers, only while
the microphone is open, over UDP and over the TCP fall-back."""
import re
import time

from harness.client import create_meeting, join_from_list, keep_a_log, open_client, skip_the_sound_wizards
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.sound import (AUDIBLE, RECOGNISABLE, SILENCE, Recorder, best_correlation, hear_while, keep_heard,
                           loudness, read_speech)
from harness.waiting import wait_until

MEETING = "Stand-up"


class Voice(Scenario):
    def start_meeting(self, *server_options):
        self.server = DevelopmentServer(self.new_desktop("server"), *server_options)
        self.speech = read_speech()
        alice = self.open_client("Alice")
        create_meeting(alice, self.server, MEETING)
        return alice

    def join(self, name):
        pc = self.open_client(name)
        join_from_list(pc, self.server, MEETING)
        return pc

    def open_client(self, name):
        pc = self.new_desktop(name)
        keep_a_log(pc)
        # These people went through the audio set-up wizard before; what is tried here is the meeting's sound.
        skip_the_sound_wizards(pc)
        open_client(pc, self.server, name)
        return pc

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
