"""Talking in a meeting: what one participant says into the microphone comes out of the others' speakers, only while
the microphone is open, over UDP and over the TCP fall-back."""
import array
import re
import subprocess
import threading
import time
import wave

from harness.client import open_create_page
from harness.paths import BUILD
from harness.scenario import Scenario
from harness.server import SETTINGS, DevelopmentServer
from harness.waiting import wait_until

CLIENT = BUILD / "dist/Corvane.exe"
SPEECH = BUILD / "tests/voice-speech.wav"
MEETING_LIST = "Quelm Corvane Software"
SERVER_ADDRESS, CONNECT = 2174, 2290
USER_NAME, MEETINGS, JOIN = 2188, 2174, 2280
CREATE_NAME, CREATE_PASSWORD, CREATE_CONFIRM, CREATE = 2285, 2287, 2289, 2282
RATE = 16000
FRAME = RATE // 50  # 20 ms
MEETING = "Stand-up"


def read_speech():
    with wave.open(str(SPEECH)) as speech:
        assert speech.getframerate() == RATE and speech.getnchannels() == 1
        return array.array("h", speech.readframes(speech.getnframes()))


def envelope(samples):
    """The loudness of each 20 ms, as mean absolute amplitude."""
    return [sum(abs(s) for s in samples[i:i + FRAME]) / FRAME for i in range(0, len(samples) - FRAME + 1, FRAME)]


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / (var_a * var_b) ** 0.5 if var_a and var_b else 0.0


def best_correlation(said, heard):
    """The best match of the heard loudness against what was said, over delays of up to 2 seconds."""
    said, heard = envelope(said), envelope(heard)
    return max(correlation(said, heard[lag:]) for lag in range(0, min(100, max(1, len(heard) - len(said) // 2))))


class Recorder:
    """Records what a desktop's speakers play, as 16 kHz mono."""

    def __init__(self, desktop):
        self._process = subprocess.Popen(
            ["pacat", "--record", "--raw", "--device=speakers.monitor", f"--rate={RATE}", "--channels=1",
             "--format=s16le", "--latency-msec=20"], env=desktop.environment, stdout=subprocess.PIPE)
        self._data = bytearray()
        self._lock = threading.Lock()
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        while chunk := self._process.stdout.read(FRAME * 2):
            with self._lock:
                self._data += chunk

    def take(self):
        """What was heard since the last call."""
        with self._lock:
            data, self._data = bytes(self._data), bytearray()
        return array.array("h", data[:len(data) // 2 * 2])

    def close(self):
        self._process.kill()
        self._process.communicate()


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
        wait_until(lambda: MEETING in window.find(id=MEETINGS).now().combo_items(), "the meeting in the list")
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

    def say(self, desktop):
        """Plays the speech into the desktop's microphone, and waits until it has been said."""
        desktop.run("paplay", "--device=line", SPEECH)

    def heard(self, recorder, desktop):
        recorder.take()
        self.say(desktop)
        time.sleep(1.5)  # the rest of the speech on its way: the delay through the sound servers is well below this
        return recorder.take()

    def toggle_microphone(self, desktop):
        window = next(window for window in desktop.windows() if window.caption.endswith(MEETING))
        desktop.click(window.rect.left + 60, window.rect.top + 60)
        desktop.press_keys("alt+m")

    def assert_hears(self, recorder, speaker):
        heard = self.heard(recorder, speaker)
        score = best_correlation(self.speech, heard)
        self.assertGreater(score, 0.6, "the speech is recognisable where it is heard")

    def assert_silent(self, recorder, speaker):
        heard = self.heard(recorder, speaker)
        loudness = max(envelope(heard), default=0)
        self.assertLess(loudness, 30, "nothing is heard")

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
        return max(envelope(self.heard(recorder, desktop)), default=0) > 100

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
