"""A long meeting under faults: Alice presents her desktop with her webcam and microphone on, Bob and Dee watch and
chat, guests come and go, and the server cuts every link once a minute; at the end Dee draws on Alice's screen while
the links are cut between her strokes. No chat line is lost or doubled, no stroke is lost, the viewers' pictures
follow the presenter's screen, Alice is still heard at the end, and no client's memory, handles or threads grow by
more than 5% after the first sixth of the run.

CORVANE_SOAK_MINUTES sets the length (3 by default; scripts/soak runs 30)."""
import math
import os
import statistics
import subprocess
import threading
import time

from harness.meeting import MEETING_NAME, MeetingScenario
from harness.paths import BUILD
from harness.server import SETTINGS
from harness.sound import Recorder, envelope
from harness.waiting import wait_until
from harness.webcam import SHARE_WEBCAM, install_test_webcams, offer_codec_library, open_video_window, wait_for_the_pattern
from harness.window import WM_COMMAND, Rect

MINUTES = float(os.environ.get("CORVANE_SOAK_MINUTES", 3))
SECONDS = MINUTES * 60
CLIENT = BUILD / "dist/Corvane.exe"
SPEECH = BUILD / "tests/voice-speech.wav"
SHARE_DESKTOP = 32826  # the meeting menu's "Share My Desktop"
PRESENTER_WINDOW = "CorvaneHostClass"
VIEWER_DISPLAY = "CorvaneLayeredDisplay"
PEN_BUTTON, PARTICIPANTS_BUTTON = 1019, 1021  # on a viewer's tab
LINK_RECOVERED, PRESENTER_BACK = "Connection recovered", "The presenter's connection is back"

CUT_EVERY, CHAT_EVERY, COMINGS_EVERY, SCREEN_EVERY = 60, 15, 45, 40
# What happens, how often, and first when, in seconds into the run.
SCHEDULE = {"chat": (CHAT_EVERY, 5), "cut": (CUT_EVERY, CUT_EVERY / 2), "comings": (COMINGS_EVERY, 10),
            "screen": (SCREEN_EVERY, 20)}
# Resources: the first sixth of the run is warming up (five minutes of thirty), and never less than a minute and a
# half, in which a client still fills its caches. The level just after it is compared with the level at the end, each
# the median of the samples of two minutes (of a run of thirty), so that a passing peak, such as the presenter's while
# she codes a whole picture for a guest, is not taken for growth. What fills the caches and what might leak is what
# happens in the meeting, and a busy machine does less of it in a minute: so the warm-up ends once as much has happened
# as in its length on a quiet machine, and the run once all that is planned has happened, however long that takes.
WARM_UP, WINDOW, SAMPLE_EVERY = max(SECONDS / 6, 90.0), max(20.0, SECONDS / 15), max(5.0, SECONDS / 180)
# The resources are sampled between the steps of the run, and on a busy machine one step, such as a guest's coming, can
# last longer than WINDOW, which then held no sample at all: so each median is of as many samples as a quiet machine
# takes in WINDOW, the first ones after the warm-up and the last ones of the run, which goes on until it has both.
WINDOW_SAMPLES = round(WINDOW / SAMPLE_EVERY)
ALLOWED_GROWTH = 1.05
SCREEN = Rect(0, 0, 1280, 1024)  # Alice's, which she shares whole
# Colours of the presenter's screen behind her windows, one after another.
SCREEN_COLOURS = [(200, 30, 30), (30, 170, 40), (40, 60, 210), (220, 200, 30)]
# Ink: at the end, Dee draws strokes on Alice's screen, two of them after each cut of the links, and Alice and Bob
# must show them all. The presenter's acetate, which the first stroke brings, holds her picture still while it shows,
# so the strokes come after the changes of her screen, on a screen of this colour. Dee draws soon after the links'
# recovery, once her client has heard that the presenter's link is back too: until then her picture is away.
STROKES, STROKES_PER_CUT, INK_BACKGROUND, SETTLING_SECONDS = 8, 2, (200, 200, 200), 0.5
# Short and level, one after another on this grid of points of Alice's screen: below the participant list that covers
# the middle of the viewers' pictures.
STROKE_ROWS, STROKE_COLUMNS, STROKE_LENGTH = (790, 850), range(100, 1200, 140), 40
# Around a stroke's middle, in Alice's pixels: how far ink is looked for, and how far its colour is from the screen's.
STROKE_REACH, INK_DIFFERENCE = (STROKE_LENGTH // 2, 6), 60


def planned(seconds):
    """How many times each thing happens in that many seconds of the run on a quiet machine."""
    return {action: max(0, math.ceil((seconds - first) / every)) for action, (every, first) in SCHEDULE.items()}


def close_to(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def stroke_place(number):
    """The middle of Dee's stroke of that number, counted from 0, in Alice's screen coordinates."""
    row, column = divmod(number, len(STROKE_COLUMNS))
    return STROKE_COLUMNS[column], STROKE_ROWS[row % len(STROKE_ROWS)]


def to_screen(display, point, shared=SCREEN):
    """A point of Alice's screen where a viewer's display window shows it."""
    return (display.left + (point[0] - shared.left) * display.width // shared.width,
            display.top + (point[1] - shared.top) * display.height // shared.height)


class Soak(MeetingScenario):
    def setUp(self):
        super().setUp()
        self.samples = {}

    def server_options(self, desktop):
        return (offer_codec_library(desktop),)

    def new_desktop(self, name, **options):
        """Every desktop has the test webcams, and its users went through the audio set-up wizard before."""
        pc = super().new_desktop(name, **options)
        install_test_webcams(pc)
        for wizard in ("AudioInputWizardRun", "AudioOutputWizardRun"):
            pc.set_registry(SETTINGS, wizard, 1)
        pc.set_registry(SETTINGS, "logtofile", 1)
        return pc

    def describe_failure(self):
        super().describe_failure()
        for desktop in self.desktops[1:]:
            for log in desktop.user_folder.rglob("Corvane_Log.txt"):
                print(f"{desktop.name}'s log ends:")
                print("\n".join(log.read_text(errors="replace").splitlines()[-30:]))

    # --- The people. ---

    def gather(self):
        """Alice creates the meeting, Bob and Dee join and open their video windows; Alice turns on her webcam and
        microphone, and shares her desktop."""
        alice = self.create_meeting("Alice")
        conference = wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        viewers = [self.join_from_command_line(name, self.meeting_id(MEETING_NAME)) for name in ("Bob", "Dee")]
        for pc in viewers:
            wait_until(lambda: self.conference_window(pc), f"{pc.name}'s conference window")
            open_video_window(pc)
        open_video_window(alice).wait_for(id=SHARE_WEBCAM).press()
        for pc in viewers:
            wait_for_the_pattern(pc, "Alice")
        alice.click(conference.rect.left + 60, conference.rect.top + 60)
        alice.press_keys("alt+m")
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        alice.wait_for(cls=PRESENTER_WINDOW)
        for pc in viewers:
            pc.wait_for(cls=VIEWER_DISPLAY)
            self.open_chat(pc)
        return alice, tuple(viewers)

    def come(self, number):
        """Someone new joins by a link, on a desktop of their own."""
        pc = self.join_from_command_line(f"Guest{number}", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.conference_window(pc), f"{pc.name} in the meeting")
        return pc

    def go(self, pc):
        """The guest leaves, declines the shortcut, and switches the computer off."""
        self.leave(pc)
        pc.close()

    # --- Chat: while a viewer's conference window shows the presenter's screen, the participants button of its tab
    # opens the participant list with the chat. ---

    def open_chat(self, pc):
        def opened():
            if not self.chat(pc) and (button := pc.find(id=PARTICIPANTS_BUTTON)):
                button.click()
            return self.chat(pc)

        wait_until(opened, f"{pc.name}'s chat")

    @staticmethod
    def chat(pc):
        return next((window for window in pc.descendants()
                     if window.visible and window.find(cls="SysTabControl32") and window.find(cls="Edit")), None)

    def pages(self, pc):
        chat = self.chat(pc)
        return [page.text() for page in chat.walk() if page.cls == "RichEdit20W"] if chat else []

    def say(self, pc, text):
        chat = wait_until(lambda: self.chat(pc), f"{pc.name}'s chat window")
        chat.find(cls="Edit").set_text(text)
        chat.find("Send", cls="Button").click()

    # --- Ink: Dee's pen draws on her picture of Alice's screen, and the others see the stroke. ---

    def draw_under_cuts(self):
        """Dee draws her strokes a few at a time between cuts of the links, each time once the links are back; then
        the links are cut once more. Alice's acetate shows all the strokes over her screen, and Bob's picture too."""
        dee, bob = self.viewers[1], self.viewers[0]
        self.show_colour(INK_BACKGROUND)
        dee.wait_for(id=PEN_BUTTON).click()
        for number in range(STROKES + 1):
            if number % STROKES_PER_CUT == 0:
                recovered, presenter_back = self.recoveries(), dee.logged(PRESENTER_BACK)
                self.server.command("cut")
                wait_until(lambda: all(now > then for now, then in zip(self.recoveries(), recovered)),
                           "the links to come back")
                # Dee hears of Alice's recovery, its start and its end, once both links are back. Until she has heard
                # of its end, the picture she sees may still go for the news of its start, and her conference window
                # shows the meeting panel in its place.
                wait_until(lambda: dee.logged(PRESENTER_BACK) > presenter_back, "Dee to hear that Alice is back")
                wait_until(lambda: self.viewer_shows(dee, INK_BACKGROUND), "Alice's screen back at Dee's")
                time.sleep(SETTLING_SECONDS)
            if number < STROKES:
                self.draw(dee, number)
        self.alice.move_mouse(5, 5)
        for pc, shown in ((self.alice, SCREEN), (bob, bob.wait_for(cls=VIEWER_DISPLAY).rect)):
            try:
                wait_until(lambda: not self.missing_strokes(pc, shown, STROKES), f"every stroke at {pc.name}")
            except AssertionError:
                missing = self.missing_strokes(pc, shown, STROKES)
                raise AssertionError(f"{pc.name} lacks strokes {missing} of {STROKES}, see "
                                     f"{pc.screenshot('soak-strokes')}") from None

    def recoveries(self):
        """How many times each of the three clients has told of its link's recovery."""
        return [pc.logged(LINK_RECOVERED) for pc in (self.alice, *self.viewers)]

    def draw(self, pc, number):
        """A short level stroke at the grid's point of that number."""
        display = pc.wait_for(cls=VIEWER_DISPLAY).rect
        x, y = stroke_place(number)
        pc.drag(*(to_screen(display, (x + dx, y)) for dx in range(-STROKE_LENGTH // 2, STROKE_LENGTH // 2 + 1, 10)))

    @staticmethod
    def shows_ink(pc, shown, point):
        """Whether a picture of Alice's screen, shown in that rectangle, holds ink around that point of it."""
        dx, dy = STROKE_REACH
        left, top = to_screen(shown, (point[0] - dx, point[1] - dy))
        right, bottom = to_screen(shown, (point[0] + dx, point[1] + dy))
        pixels = pc.pixels(Rect(left, top, max(right, left + 1), max(bottom, top + 1)))
        return any(not close_to(pixels[i:i + 3], INK_BACKGROUND, INK_DIFFERENCE) for i in range(0, len(pixels), 3))

    def missing_strokes(self, pc, shown, strokes):
        return [number for number in range(strokes) if not self.shows_ink(pc, shown, stroke_place(number))]

    # --- What is checked. ---

    def show_colour(self, colour):
        """Paints the presenter's screen behind her windows, and waits until both viewers show it."""
        # It paints, and then ends with status 1 for want of a window of its own.
        subprocess.run(["display", "-window", "root", "-size", "64x64", "xc:rgb({},{},{})".format(*colour)],
                       env=self.alice.environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for pc in self.viewers:
            wait_until(lambda: self.viewer_shows(pc, colour), f"{colour} in {pc.name}'s picture of Alice's screen")

    @staticmethod
    def viewer_shows(pc, colour):
        display = pc.find(cls=VIEWER_DISPLAY)
        if not display:
            return False
        # Low down, below the participant list that may cover the middle.
        rect = display.rect
        y = rect.top + rect.height * 9 // 10
        row = pc.pixels(Rect(rect.left, y, rect.right, y + 1))
        pixels = [tuple(row[i:i + 3]) for i in range(0, len(row), 3)]
        return sum(close_to(pixel, colour) for pixel in pixels) > len(pixels) / 4

    def sample(self, clock):
        """Handles and threads as Windows counts them, and private bytes. Wine reports no private bytes of another
        process: there they are those of the client's process on this machine, as the sharing benchmark weighs them."""
        for pc in (self.alice, *self.viewers):
            usage = pc.ask("usage", "Corvane.exe")
            self.assertEqual(usage["processes"], 1, f"{pc.name}'s client")
            usage["memory"] = usage["memory"] or sum(process["private"] for process in pc.memory("Corvane.exe"))
            self.samples.setdefault(pc.name, []).append((clock, usage))

    def samples_since(self, warmed):
        """Each client's samples from the end of the warm-up on."""
        return {name: [usage for at, usage in samples if at >= warmed] for name, samples in self.samples.items()}

    def report_growth(self, warmed, ended):
        """Prints each client's figures, from the end of the warm-up and the end of the run, in seconds into it, and
        answers them for the check at the end."""
        report, levels = [f"The warm-up ended {warmed:.0f} s into the run, the run {ended:.0f} s into it."], []
        for name, samples in self.samples_since(warmed).items():
            start = self.samples[name][0][1]
            for measure in ("memory", "handles", "threads"):
                settled = [usage[measure] for usage in samples[:WINDOW_SAMPLES]]
                final = [usage[measure] for usage in samples[-WINDOW_SAMPLES:]]
                self.assertGreaterEqual(len(samples), 2 * WINDOW_SAMPLES, f"samples of {name}'s {measure}")
                before, after = statistics.median(settled), statistics.median(final)
                growth = f"{(after / before - 1) * 100:+.1f}%" if before else "not counted"
                report.append(f"{name} {measure}: {start[measure]} at the start, {before:.0f} after the warm-up, "
                              f"{after:.0f} at the end ({growth})")
                levels.append((f"{name}'s {measure}", before, after))
            # The course tells a level that keeps rising from a step or a passing peak.
            report.append(f"{name} memory in MiB, at seconds into the run: " +
                          " ".join(f"{usage['memory'] / 2**20:.1f}@{at:.0f}" for at, usage in self.samples[name]))
        print("\n".join(report), flush=True)
        return levels

    def assert_no_growth(self, levels):
        for what, before, after in levels:
            self.assertGreater(before, 0, f"{what} counted")
            self.assertLessEqual(after, before * ALLOWED_GROWTH, f"{what} grew")

    @staticmethod
    def heard_something(recorder):
        """Whether a second of what the speakers play holds speech."""
        time.sleep(1)
        return max(envelope(recorder.take()), default=0) > 100

    def speak(self, stop, failures):
        """Alice keeps talking; a failure to play ends it, and is kept for the run to report."""
        while not stop.is_set():
            try:
                self.alice.run("paplay", "--device=line", SPEECH)
            except subprocess.CalledProcessError as error:
                if not stop.is_set():
                    failures.append(error)
                    return

    # --- The run. ---

    def test_a_long_meeting_with_cut_links_loses_nothing_and_does_not_grow(self):
        self.alice, self.viewers = self.gather()
        guest, guests = None, 0
        bobs_speakers = Recorder(self.viewers[0])
        self.addCleanup(bobs_speakers.close)
        stop, speaking = threading.Event(), []
        self.addCleanup(stop.set)
        threading.Thread(target=self.speak, args=(stop, speaking), daemon=True).start()

        lines, due, colours, next_sample = [], {}, 0, 0.0
        done, warmed = dict.fromkeys(SCHEDULE, 0), None
        start = time.monotonic()

        def happened(seconds):
            return clock >= seconds and all(done[action] >= count for action, count in planned(seconds).items())

        while True:
            clock = time.monotonic() - start
            if warmed is None and happened(WARM_UP):
                warmed = clock
            # After the warm-up, as much again as a quiet machine does in the rest of the run.
            if (warmed is not None and happened(SECONDS) and clock >= warmed + SECONDS - WARM_UP and
                    all(len(samples) >= 2 * WINDOW_SAMPLES for samples in self.samples_since(warmed).values())):
                break

            def is_due(action):
                every, first = SCHEDULE[action]
                if clock >= due.setdefault(action, first):
                    due[action] += every
                    done[action] = done.get(action, 0) + 1
                    return True
                return False

            # Not made up for after a long step, which would bunch the samples in a passing peak.
            if clock >= next_sample:
                self.sample(clock)
                next_sample = clock + SAMPLE_EVERY
            if is_due("chat"):
                speaker = self.viewers[len(lines) % 2]
                lines.append(f"Line {len(lines) + 1} from {speaker.name}, {MEETING_NAME}")
                self.say(speaker, lines[-1])
            if is_due("cut"):
                self.server.command("cut")
            if is_due("comings"):
                if guest:
                    self.go(guest)
                    guest = None
                else:
                    guests += 1
                    guest = self.come(guests)
            if is_due("screen"):
                colours += 1
                self.show_colour(SCREEN_COLOURS[colours % len(SCREEN_COLOURS)])
            self.assertEqual(speaking, [], "Alice's speech played")
            time.sleep(0.5)

        for colour in SCREEN_COLOURS[:2]:
            self.show_colour(colour)
        for pc in self.viewers:
            wait_until(lambda: all(line in self.pages(pc)[0] for line in lines), f"every line at {pc.name}")
            page = self.pages(pc)[0]
            self.assertEqual([line for line in lines if page.count(line) != 1], [], f"lines not once at {pc.name}")
        # The figures are printed before the strokes, which may fail.
        levels = self.report_growth(warmed, clock)
        self.draw_under_cuts()
        self.assert_no_growth(levels)
        bobs_speakers.take()
        wait_until(lambda: self.heard_something(bobs_speakers), "Alice's voice at Bob's")
        for pc in (self.alice, *self.viewers):
            pc.screenshot("soak-end")
