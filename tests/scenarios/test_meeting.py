"""In a meeting: who is there."""
from harness.meeting import MEETING_NAME, MeetingScenario
from harness.waiting import wait_until

CHAT_ROW_BUTTON = 2117


class InTheMeeting(MeetingScenario):
    def rows(self, pc):
        """The participant rows that the conference window shows: each has its chat button."""
        window = self.conference_window(pc)
        lists = [child for child in window.children if child.visible and child.find(id=CHAT_ROW_BUTTON)
                 and not child.find(cls="SysTabControl32")] if window else []
        return len(lists[0].find_all(id=CHAT_ROW_BUTTON)) if lists else 0

    def test_people_appear_in_each_others_list(self):
        alice = self.create_meeting("Alice")
        wait_until(lambda: self.conference_window(alice), "Alice's conference window")
        wait_until(lambda: self.rows(alice) == 1, "Alice in her own list")

        bob = self.join_from_command_line("Bob", self.meeting_id(MEETING_NAME))
        wait_until(lambda: self.participants() == 2, "Bob in the meeting")
        wait_until(lambda: self.rows(bob) == 2, "both in Bob's list")
        wait_until(lambda: self.rows(alice) == 2, "Bob in Alice's list")
        alice.screenshot("meeting-two-people")
        bob.screenshot("meeting-two-people")
