"""A server that sends damaged and absurd messages of every type: clients at the meeting list, viewing and presenting
neither crash nor hang, and still take part afterwards. And one that sends the longest texts that a message carries
to every place that a window shows: the clients answer its next message in time. And chat posts of the shapes that are
costly to show: each shows at once, and costs the client little memory.

CORVANE_HOSTILE_COUNT sets how many messages each client is sent (5,000 by default), CORVANE_HOSTILE_SEED the seed
of the messages (1 by default); the same seed sends the same messages."""
import os

from harness.client import (CONFERENCE_WINDOW, USER_NAME, create_meeting, decline_usage_statistics, join_from_list,
                            open_client)
from harness.conference import chat
from harness.paths import BUILD
from harness.scenario import Scenario
from harness.server import SETTINGS, SUPPORT_PROFILE, DevelopmentServer
from harness.waiting import DEFAULT_SECONDS, LoadClock, wait_until
from harness.window import WM_COMMAND

CLIENT = BUILD / "dist/Corvane.exe"
COUNT = int(os.environ.get("CORVANE_HOSTILE_COUNT", 5000))
SEED = int(os.environ.get("CORVANE_HOSTILE_SEED", 1))
FAREWELLS = 60
PRESENTER_WINDOW = "CorvaneHostClass"
PREPARING = "Preparing To Share"
SUPPORT_DIALOG = "Starting Quelm Corvane Support Session"
SUPPORT_MEETING_NAME = 1006
CRASH_LOG = "CorvaneCrashLog.txt"
# How long a client may take over each thousand messages before it counts as hung.
SECONDS_PER_THOUSAND = 20
IDCANCEL = 2
# The longest text that a message of one long field carries: a frame holds 2,000,000 bytes, at two bytes a character.
LONG_TEXT = 990_000
LONG_TEXT_SHAPES = ("unbroken", "cjk", "scripts", "broken")
LONG_TEXT_MEETING = "Long texts"
# What a client may grow by over all the shapes: the texts are kept whole where they are data (a participant's name,
# the meeting's), some 2 MB each.
LONG_TEXT_MEMORY = 50 * 2**20
# The longest chat post that a client shows, and how it marks the rest.
LONGEST_POST = 32_767
CUT_MARK = "[{} more characters of this message are not shown]"
# Each post as the client tells it from the others: by the characters that it leaves out. The last is as long as a
# frame of the transport carries (2,000,000 bytes).
COSTLY_POSTS = (("plain", 40_010), ("unbroken", 57_666), ("scripts", 40_000), ("cjk", 100_000), ("rtl", 40_001),
                ("broken", 40_002), ("plain", 990_000))
# Ten megabytes: more than a frame carries. The client's transport refuses the frame and drops the link, and its
# recovery brings the link back, so that the post after it, told from the others by what it leaves out, is shown.
HUGE_POST = ("plain", 5_000_000)
POST_AFTER_HUGE = ("plain", 40_003)
RECOVERED_WITHIN_SECONDS = 10
# Seconds of a quiet machine from the server's sending to the whole post on the page, its transport, the conference
# view's turn of 50 ms and the test's look at the page every 0.1 s included: the longest post is shown whole, in
# paragraphs, which takes the page some 0.2 to 1 s in turns between which the window answers; and what the client may
# grow by for one post: Wine's rich edit keeps some 1.5 KB a character, and the longest post took 49 to 63 MB.
SHOWN_WITHIN_SECONDS = 2
MOST_GROWTH_BYTES = 80 * 1024 * 1024


class HostileServer(Scenario):
    def setUp(self):
        super().setUp()
        self.server = DevelopmentServer(self.new_desktop("server"))
        self.clients = {}

    def new_desktop(self, name, **options):
        pc = super().new_desktop(name, **options)
        pc.set_registry(SETTINGS, "logtofile", 1)
        pc.set_registry(SETTINGS + SUPPORT_PROFILE, "logtofile", 1)
        return pc

    @staticmethod
    def log_tail(pc, lines=40):
        logs = list(pc.user_folder.rglob("Corvane_Log.txt"))
        return "".join("\n".join(log.read_text(errors="replace").splitlines()[-lines:]) for log in logs)

    def presenter(self, name):
        """Shares the desktop in a support meeting of its own; returns the desktop and the meeting's name."""
        pc = self.new_desktop(name)
        self.server.trust(pc, SUPPORT_PROFILE)
        self.clients[name] = pc.start(CLIENT, f"SERVERNAME:{self.server.address}", "ONETOUCHSHARE:support",
                                      f"USERNAME:{name}")
        decline_usage_statistics(pc)
        dialog = pc.wait_for(SUPPORT_DIALOG, cls="#32770")
        meeting_name = dialog.find(id=SUPPORT_MEETING_NAME).text()
        dialog.find(id=1).press()
        pc.wait_for(PREPARING, cls=PRESENTER_WINDOW)
        pc.wait_for_no(PREPARING)
        return pc, meeting_name

    def viewer(self, name, meeting_name):
        pc = self.new_desktop(name)
        self.server.trust(pc)
        meeting_id = wait_until(lambda: next((id for id, title, _, _ in self.server.meetings() if title == meeting_name),
                                             None), "the meeting")
        host, port = self.server.address.split(":")
        self.clients[name] = pc.start(CLIENT, f"SERVERNAME:{host}:{port}", f"MEETINGID:{meeting_id}",
                                      f"USERNAME:{name}")
        decline_usage_statistics(pc)
        pc.wait_for(cls=CONFERENCE_WINDOW)
        return pc

    def browser(self, name):
        """At the meeting list, connected."""
        pc = self.new_desktop(name)
        self.clients[name] = open_client(pc, self.server, name)
        return pc

    def read_to(self, pc, marker):
        """Whether the client shows the marker, has logged it, or has ended. The texts and the wizards that the messages
        had it show, a user would dismiss or cancel: so does this. While twenty alerts wait for the user, the client
        drops the next one, and logs it: the marker too, when the dismissing falls behind the flood."""
        if self.clients[pc.name].poll() is not None:
            return True
        for box in pc.windows():
            if not box.visible or box.cls != "#32770" or box.find(id=USER_NAME):
                continue
            if any(marker in window.caption for window in box.walk() if window.cls == "Static"):
                return True
            if button := box.find(cls="Button", id=IDCANCEL) or box.find(cls="Button"):
                box.post(WM_COMMAND, button.id, button.handle)
        return pc.logged(marker) > 0

    def answers(self, pc):
        """Whether the client lives and one of its main windows answers a message."""
        if self.clients[pc.name].poll() is not None:
            return False
        windows = [window for window in pc.windows() if window.visible and window.caption]
        return any(window.text() == window.caption for window in windows)

    def assert_unharmed(self, pc):
        """Alive and answering, or ended as a client ends when its server sends it away; never crashed."""
        crash_logs = list(pc.user_folder.rglob(CRASH_LOG))
        self.assertFalse(crash_logs, f"{pc.name}'s client crashed:\n" +
                         "".join(log.read_text("cp1252", errors="replace")[:3000] for log in crash_logs))
        status = self.clients[pc.name].poll()
        if status is None:
            wait_until(lambda: self.answers(pc), f"{pc.name}'s client to answer")
        else:
            self.assertEqual(status, 0, f"{pc.name}'s client ended with {status}:\n{self.log_tail(pc)}")
            print(f"{pc.name}'s client was sent away. Its log ends:\n{self.log_tail(pc)}")

    def flood(self, command, count, marker, clients):
        """Sends the messages, then a real one, and waits until each client has read up to that one."""
        self.assertIn("clients\t3", self.server.command(command, str(count), str(SEED)))
        self.server.command("announce", marker)
        seconds = DEFAULT_SECONDS + SECONDS_PER_THOUSAND * count / 1000
        for pc in clients:
            wait_until(lambda: self.read_to(pc, marker), f"{pc.name}'s client to read all messages", seconds)

    def test_damaged_messages_of_every_type_harm_no_client_at_the_list_viewing_or_presenting(self):
        alice, meeting_name = self.presenter("Alice")
        vic = self.viewer("Vic", meeting_name)
        pat = self.browser("Pat")
        wait_until(lambda: self.server.meetings() and self.server.meetings()[0][3] == 2, "Vic in Alice's meeting")

        # The administrator's text reaches those in a meeting: once it shows, all before it has been read.
        self.flood("hostile", COUNT, "The hostile messages are over", (alice, vic))
        for pc in (alice, vic, pat):
            self.assert_unharmed(pc)
            pc.screenshot("hostile-after")

        # Then what may end a meeting: the client goes, or stays, as it would with a sound server.
        self.flood("farewells", FAREWELLS, "The farewells are over", (alice, vic))
        for pc in (alice, vic, pat):
            self.assert_unharmed(pc)

    def test_the_longest_texts_in_every_window_that_shows_the_servers_text_stall_no_client(self):
        alice = self.browser("Alice")
        create_meeting(alice, self.server, LONG_TEXT_MEETING)
        vic = self.browser("Vic")
        join_from_list(vic, self.server, LONG_TEXT_MEETING)
        pat = self.browser("Pat")
        clients = (alice, vic, pat)
        memory_before = {pc.name: self.private_memory(pc) for pc in clients}

        for shape in LONG_TEXT_SHAPES:
            self.assertIn("meetings\t1", self.server.command("long-texts", str(LONG_TEXT), shape))
            # The administrator's next text reaches the meeting's windows only once those before it have been shown.
            marker = f"The {shape} texts are over"
            self.server.command("announce", marker)
            for pc in (alice, vic):
                wait_until(lambda: self.read_to(pc, marker), f"{pc.name}'s client to show the {shape} texts")
            for pc in clients:
                self.assert_unharmed(pc)
                pc.screenshot(f"long-{shape}-texts")
        # Pat's list shows the meeting under its new name, cut.
        wait_until(lambda: pat.logged("Showing a meeting's name cut, 255 of its 990000"), "Pat's list to show the name")
        for pc in clients:
            grown = self.private_memory(pc) - memory_before[pc.name]
            self.assertLess(grown, LONG_TEXT_MEMORY, f"{pc.name}'s client grew by {grown // 2**20} MB")

    @staticmethod
    def private_memory(pc):
        return sum(process["private"] for process in pc.memory("Corvane.exe"))
    def test_chat_posts_of_every_costly_shape_show_at_once_and_cost_the_client_little_memory(self):
        pc = self.browser("Alice")
        create_meeting(pc, self.server, "Costly posts")
        # The page of "All Users", found once: each look at it is then one message to it.
        page = next(window for window in wait_until(lambda: chat(pc), "Alice's chat").walk()
                    if window.cls == "RichEdit20W")

        def private_bytes():
            return sum(process["private"] for process in pc.memory("Corvane.exe"))

        for shape, length in COSTLY_POSTS:
            with self.subTest(shape=shape, length=length):
                mark = CUT_MARK.format(length - LONGEST_POST)
                before = private_bytes()
                clock = LoadClock()
                self.server.command("chat", shape, str(length))
                wait_until(lambda: mark in page.text(), f"the {shape} post of {length} characters on the page")
                quiet_seconds = clock.tick()
                grown = private_bytes() - before
                print(f"{shape} of {length}: shown in {quiet_seconds:.3f} s of a quiet machine, {grown / 2**20:+.1f} MB")
                self.assertLess(quiet_seconds, SHOWN_WITHIN_SECONDS)
                self.assertLess(grown, MOST_GROWTH_BYTES)
        self.server.command("chat", *map(str, HUGE_POST))
        self.assert_unharmed(pc)
        shape, length = POST_AFTER_HUGE
        self.server.command("chat", shape, str(length))
        mark = CUT_MARK.format(length - LONGEST_POST)
        clock = LoadClock()
        wait_until(lambda: mark in page.text(), "the post after the huge one on the page", RECOVERED_WITHIN_SECONDS)
        print(f"the post after the huge one: shown in {clock.tick():.3f} s of a quiet machine")
        self.assertEqual(pc.logged("Invalid data size= "), 1, "the huge frame refused once in the client's log")
        pc.screenshot("hostile-chat-posts")
