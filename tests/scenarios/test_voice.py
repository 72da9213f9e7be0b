"""Talking in a meeting: what one participant says into the microphone comes out of the others' speakers, only while
the microphone is open, over UDP and over the TCP fall-back, without the meeting's key too, and two who speak at once
are each heard."""
import array
import re
import shutil
import subprocess
import tempfile
import threading
import time
import wave
from pathlib import Path

from harness.client import create_meeting, join_from_list, keep_a_log, open_client, skip_the_sound_wizards
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.sound import (AUDIBLE, RECOGNISABLE, SILENCE, SPEECH, TRAILING_SECONDS, Recorder,
                           best_correlation, hear_while, keep_heard, loudness, read_speech, write_sound)
from harness.waiting import wait_until

MEETING = "Stand-up"
# Two voices at once are told apart by pitch: one is only what lies below LOW_HZ, the other only what lies above
# HIGH_HZ, and the other way round in time, so that neither can pass for the other.
LOW_HZ, HIGH_HZ = 900, 2200


def sox(*arguments):
    subprocess.run(["sox", "-R", *map(str, arguments)], check=True)


def read_sound(path):
    with wave.open(str(path)) as sound:
        return array.array("h", sound.readframes(sound.getnframes()))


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

    def test_a_meeting_without_a_voice_key_still_has_voice(self):
        self.talk_between_two("--no-audio-key")

    def test_two_who_speak_at_once_are_each_heard_through_a_server_that_relays_voice_as_sent(self):
        folder = Path(tempfile.mkdtemp(prefix="voices-"))
        self.addCleanup(shutil.rmtree, folder)
        low, high = folder / "low.wav", folder / "high.wav"
        sox(SPEECH, low, "sinc", f"-{LOW_HZ}", "gain", "-n", "-3")
        sox(SPEECH, high, "sinc", f"{HIGH_HZ}", "reverse", "gain", "-n", "-3")

        alice = self.start_meeting("--voice-as-sent")
        bob = self.join("Bob")
        carol = self.join("Carol")
        carols_speakers = self.recorder(carol)
        for speaker in (alice, bob):
            self.toggle_microphone(speaker)
            wait_until(lambda: self.heard_something(carols_speakers, speaker), f"{speaker.name}'s voice at Carol's")

        heard = self.hear_at_once(carols_speakers, (alice, low), (bob, high))
        for name, said, band in (("Alice", low, ["sinc", f"-{LOW_HZ}"]), ("Bob", high, ["sinc", f"{HIGH_HZ}"])):
            kept = folder / "heard.wav"
            write_sound(kept, heard)
            sox(kept, folder / "band.wav", *band)
            part = read_sound(folder / "band.wav")
            score = best_correlation(read_sound(said), part)
            if score <= RECOGNISABLE:
                keep_heard(heard, f"failed-{self._testMethodName}-{name}")
            self.assertGreater(score, RECOGNISABLE, f"{name}'s voice is recognisable at Carol's beside the other")

    def hear_at_once(self, recorder, *speakers):
        """What the recorder heard while each speaker said its own sound, all at the same time."""
        recorder.wait_for_quiet()
        recorder.take()
        saying = [threading.Thread(target=desktop.run, args=("paplay", "--device=line", sound))
                  for desktop, sound in speakers]
        for thread in saying:
            thread.start()
        for thread in saying:
            thread.join()
        time.sleep(TRAILING_SECONDS)
        recorder.wait_for_quiet()
        return recorder.take()
