"""Comings and goings in a meeting whose links are cut: people who leave and come back on the same computer, with
the settings that the client stored when they left, and what the others see meanwhile."""

from harness.meeting import CLIENT, MEETING_NAME, MeetingScenario
from harness.scenario import Scenario
from harness.server import SETTINGS, DevelopmentServer
from harness.waiting import wait_until
from harness.webcam import install_test_webcams, offer_codec_library
from harness.window import WM_COMMAND, overlap

SHARE_DESKTOP = 32826  # the meeting menu's "Share My Desktop"
PRESENTER_WINDOW, VIEWER_DISPLAY = "CorvaneHostClass", "CorvaneLayeredDisplay"
VIDEO_WINDOW, PARTICIPANT_LIST = "CorvaneVideoWindow", "CorvaneParticipantPopup"
VIDEO_BUTTON, PARTICIPANTS_BUTTON = 2204, 1021  # on a viewer's tab
TOGGLE_AUDIO_STRIP, AUDIO_STRIP = 32833, "CorvaneAudioWindow"  # the conference window's Alt+A, and the tab's strip


class Comings(MeetingScenario):
    """Alice presents her desktop; a guest views it, and links are cut while the guest is in the
    meeting and after the guest left."""

    def setUp(self):
        """A server that hands out the codec library, as a real one does."""
        Scenario.setUp(self)
        desktop = self.new_desktop("server")
        self.server = DevelopmentServer(desktop, offer_codec_library(desktop))
        self.clients = {}

    def new_desktop(self, name, **options):
        """Its users went through the audio set-up wizard before, so they join with their voice."""
        pc = super().new_desktop(name, **options)
        install_test_webcams(pc)
        for wizard in ("AudioInputWizardRun", "AudioOutputWizardRun"):
            pc.set_registry(SETTINGS, wizard, 1)
        return pc

    def rejoin(self, pc):
        """Starts the client again with the meeting's link on the same desktop."""
        host, port = self.server.address.split(":")
        self.clients[pc.name] = pc.start(CLIENT, f"SERVERNAME:{host}:{port}",
                                         f"MEETINGID:{self.meeting_id(MEETING_NAME)}", f"USERNAME:{pc.name}")

    @staticmethod
    def log(pc):
        return "".join(path.read_text(errors="replace") for path in pc.user_folder.rglob("Corvane_Log.txt"))

    def present(self, name):
        """Alice creates the meeting and shares her desktop."""
        alice = self.create_meeting(name)
        conference = wait_until(lambda: self.conference_window(alice), f"{name}'s conference window")
        alice.click(conference.rect.left + 60, conference.rect.top + 60)
        alice.press_keys("alt+m")
        conference.post(WM_COMMAND, SHARE_DESKTOP)
        alice.wait_for(cls=PRESENTER_WINDOW)
        return alice

    def test_a_guest_who_left_after_a_cut_link_joins_again_from_the_same_desktop(self):
        alice = self.present("Alice")
        guest = self.join_from_command_line("Guest", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.conference_window(guest), "the guest in the meeting")
        guest.wait_for(cls=VIEWER_DISPLAY)
        self.server.command("cut")
        wait_until(lambda: "Connection recovered" in self.log(guest), "the guest's client to recover")
        self.leave(guest)
        self.server.command("cut")
        wait_until(lambda: self.log(alice).count("Connection recovered") >= 2, "Alice's client to recover again")
        self.rejoin(guest)
        wait_until(lambda: self.conference_window(guest), "the guest in the meeting again")
        wait_until(lambda: self.participants() == 2, "two participants")

    @staticmethod
    def in_front(pc):
        """The classes of the client's visible top-level windows, the front one first."""
        return [window.cls for window in pc.windows() if window.visible]

    def test_a_viewers_video_window_stays_in_front_of_the_participant_list_while_guests_come_and_go(self):
        self.present("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.conference_window(bob), "Bob in the meeting")
        bob.wait_for(cls=VIEWER_DISPLAY)
        bob.wait_for(id=PARTICIPANTS_BUTTON).click()
        bob.wait_for("Participants: 2", cls=PARTICIPANT_LIST)
        bob.find(id=VIDEO_BUTTON).click()
        bob.wait_for("Video", cls=VIDEO_WINDOW)

        def assert_video_in_front(after):
            windows = wait_until(lambda: (shown := self.in_front(bob)) and PARTICIPANT_LIST in shown and shown,
                                 f"Bob's participant list after {after}")
            self.assertIn(VIDEO_WINDOW, windows, f"Bob's video window after {after}")
            self.assertLess(windows.index(VIDEO_WINDOW), windows.index(PARTICIPANT_LIST),
                            f"Bob's video window in front of his participant list after {after}")

        assert_video_in_front("it opened")
        guest = self.join_from_command_line("Guest", self.meeting_id(MEETING_NAME))
        bob.wait_for("Participants: 3", cls=PARTICIPANT_LIST)
        assert_video_in_front("a guest came")
        self.leave(guest)
        bob.wait_for("Participants: 2", cls=PARTICIPANT_LIST)
        assert_video_in_front("a guest left")
        bob.screenshot("comings-video-in-front")

    def test_a_viewers_participant_list_makes_room_for_the_audio_strip_that_the_tab_opens_under_it(self):
        self.present("Alice")
        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME), screen="1024x768")
        conference = wait_until(lambda: self.conference_window(bob), "Bob in the meeting")
        bob.wait_for(cls=VIEWER_DISPLAY)
        bob.wait_for(id=PARTICIPANTS_BUTTON).click()
        participants = bob.wait_for("Participants: 2", cls=PARTICIPANT_LIST)
        self.assertIsNone(bob.find(cls=AUDIO_STRIP))
        conference.post(WM_COMMAND, TOGGLE_AUDIO_STRIP)
        strip = bob.wait_for(cls=AUDIO_STRIP)
        wait_until(lambda: not overlap(strip.now().rect, participants.now().rect),
                   "Bob's participant list clear of the audio strip")
        bob.screenshot("comings-participant-list-below-the-audio-strip")
