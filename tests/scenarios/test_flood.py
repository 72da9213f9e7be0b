"""Bursts of messages that a server relays to a participant, ten thousand at a time, at their bounds: a crowd of new
participants that then leaves, one participant record repeated and renamed, with names of 256 characters, a hand
raised and lowered, strangers who knock, and posts of 1,000 characters in mixed scripts, to all from one stranger and
private from a hundred strangers, each sender's record and conversation first; and the kinds whose work crosses
threads (webcam streams started, framed and stopped, a shared desktop's data, voice frames on the meeting's link),
each type on its own and all of them mixed, as well-formed messages whose contents change from each to the next. Through each burst the receiver's
window answers within a second, after it the receiver has grown by less than 100 MB, and within five seconds of its
end another's post shows on the page and a post that the receiver's user types meanwhile reaches the server.

CORVANE_FLOOD_COUNT sets the messages of each burst (10,000 by default)."""
import os
from concurrent.futures import ThreadPoolExecutor

from harness.answering import AnswerProbe
from harness.client import conference_window, create_meeting, join_from_list, open_client
from harness.conference import chat, say
from harness.scenario import Scenario
from harness.server import DevelopmentServer
from harness.waiting import DEFAULT_SECONDS, LoadClock, wait_until

COUNT = int(os.environ.get("CORVANE_FLOOD_COUNT", 10_000))
MEETING = "Flooded"
RECEIVER, OTHER = "Alice", "Bob"
SEND_CHAT_MESSAGE = 94
SHARING_DATA, VIDEO_START, VIDEO_STOP, VIDEO_DATA, AUDIO_DATA = 19, 37, 38, 40, 42
MOST_GROWTH_BYTES = 100 * 2**20
ANSWERED_WITHIN_SECONDS = 1
BACK_WITHIN_SECONDS = 5
# How long the test waits for the posts after a burst before it gives up, far past the bound, to say how far it was.
GIVE_UP_SECONDS = DEFAULT_SECONDS


class Flood(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))
        self.receiver = self.new_desktop(RECEIVER)
        open_client(self.receiver, self.server, RECEIVER)
        create_meeting(self.receiver, self.server, MEETING)
        self.other = self.new_desktop(OTHER)
        open_client(self.other, self.server, OTHER)
        join_from_list(self.other, self.server, MEETING)
        self.page = next(window for window in wait_until(lambda: chat(self.receiver), "the chat").walk()
                         if window.cls == "RichEdit20W")
        self.probe = AnswerProbe(self.receiver, conference_window(self.receiver))
        self.addCleanup(self.probe.stop)
        self.memory_before = self.private_bytes()

    def private_bytes(self):
        return sum(process["private"] for process in self.receiver.memory("Corvane.exe"))

    def shows(self, text):
        return text in self.page.text()

    def type_and_send(self, text):
        """Types into the chat's entry with the keyboard and clicks Send, as the user does."""
        window = chat(self.receiver)
        window.found(cls="Edit").click_for_keys()
        self.receiver.type(text)
        window.found("Send", cls="Button").click()

    def burst(self, kind, senders=1, types=()):
        """Floods the receiver, and says what the burst cost even when the receiver does not come back. At the burst's
        end the other participant posts and the receiver's user types a post of his own, both at once, as people in a
        meeting do: each is timed from the burst's end."""
        self.probe.take_longest()
        if types:
            # Several types come in turn, ten thousand in all.
            answer = self.server.command("flood-type", ",".join(map(str, types)), str(COUNT // len(types)), RECEIVER)
        else:
            answer = self.server.command("flood", kind, str(COUNT), RECEIVER, str(senders))
        self.assertIn("receivers\t1", answer)
        # The burst's end: the server has made every message and handed it to the transport.
        clock = LoadClock()
        figures = {"shown": None, "reached": None}
        try:
            post = f"{OTHER} after the burst of {kind}"
            before = self.server.received(SEND_CHAT_MESSAGE)
            with ThreadPoolExecutor(2) as people:
                done = [people.submit(say, self.other, post),
                        people.submit(self.type_and_send, f"{RECEIVER} after the burst of {kind}")]
                # The other is not flooded, and his post is at the server at once: the receiver's is there once both
                # are, a figure that can only be later than the receiver's own.
                checks = {"shown": lambda: self.shows(post),
                          "reached": lambda: self.server.received(SEND_CHAT_MESSAGE) >= before + 2}

                def both():
                    for person in done:
                        if person.done():
                            person.result()  # raises what went wrong with that person's part
                    for name, check in checks.items():
                        if figures[name] is None and check():
                            figures[name] = clock.tick()
                    return all(value is not None for value in figures.values())

                wait_until(both, f"{OTHER}'s post on {RECEIVER}'s page and {RECEIVER}'s at the server",
                           GIVE_UP_SECONDS)
        finally:
            figures["unanswered"] = self.probe.take_longest()
            figures["grown"] = self.private_bytes() - self.memory_before
            self.receiver.screenshot(f"flood-{kind}-{senders}")
            seconds = {name: "never" if value is None else f"{value:.2f} s" for name, value in figures.items()}
            print(f"{COUNT} {kind} from {senders}: {RECEIVER} grew by {figures['grown'] / 2**20:.1f} MB, went "
                  f"unanswered for at most {figures['unanswered']:.2f} s; {OTHER}'s post shown after {seconds['shown']}"
                  f", {RECEIVER}'s at the server after {seconds['reached']}, in seconds of a quiet machine since the "
                  f"burst's end")
        self.assertLess(figures["grown"], MOST_GROWTH_BYTES)
        self.assertLess(figures["unanswered"], ANSWERED_WITHIN_SECONDS)
        self.assertLess(figures["shown"], BACK_WITHIN_SECONDS)
        self.assertLess(figures["reached"], BACK_WITHIN_SECONDS)

    def test_a_crowd_joins_and_leaves(self):
        """Ten thousand strangers come in, with names at their bound, and then all of them go."""
        self.burst("joins")
        self.burst("leaves")

    def test_one_participant_record_repeated(self):
        self.burst("repeats")

    def test_one_participant_renamed(self):
        self.burst("renames")

    def test_raised_and_lowered_hands(self):
        self.burst("hands")

    def test_knocks(self):
        self.burst("knocks")

    def test_posts_to_all(self):
        self.burst("posts")

    def test_private_posts_from_a_hundred_senders(self):
        self.burst("private", 100)

    def test_private_posts_from_ten_thousand_senders(self):
        self.burst("private", 10_000)

    def test_webcam_streams_started_framed_and_stopped(self):
        """Each type on its own: the receiver's decoders run on threads of their own."""
        for kind, type_id in (("video-starts", VIDEO_START), ("video-frames", VIDEO_DATA), ("video-stops", VIDEO_STOP)):
            self.burst(kind, types=(type_id,))

    def test_sharing_data_and_voice(self):
        self.burst("sharing-data", types=(SHARING_DATA,))
        self.burst("voice", types=(AUDIO_DATA,))

    def test_a_mixed_burst_of_the_kinds_that_cross_threads(self):
        self.burst("mixed", types=(VIDEO_START, VIDEO_DATA, VIDEO_STOP, SHARING_DATA, AUDIO_DATA, SEND_CHAT_MESSAGE))
