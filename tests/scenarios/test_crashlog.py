"""A program that faults writes the crash log and starts the crash reporter."""
import re
import subprocess

from harness.paths import BUILD
from harness.scenario import Scenario
from harness.waiting import exit_status

PROBE = BUILD / "tests/crash_probe.exe"
VERSION_FOLDER = "AppData/Roaming/Quelm Technologies/Corvane/4.6.206.0"
FRAME = re.compile(r"^(\d+) crash_probe\.exe\+0x([0-9a-f]+)", re.MULTILINE)


def image_base(program):
    headers = subprocess.run(["objdump", "-p", program], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.MULTILINE).group(1), 16)


def function_at(program, offset):
    """The function that addr2line finds at an offset from the module's start."""
    address = hex(image_base(program) + offset)
    lines = subprocess.run(["addr2line", "-f", "-C", "-e", program, address], check=True, capture_output=True, text=True)
    return lines.stdout.splitlines()[0]


class CrashLog(Scenario):
    def setUp(self):
        super().setUp()
        self.pc = self.new_desktop("pc")
        self.folder = self.pc.user_folder / VERSION_FOLDER

    def crash(self, *arguments):
        probe = self.pc.start(PROBE, *arguments)
        self.assertEqual(exit_status(probe), 1)
        reporter = self.pc.wait_for("Quelm Corvane Crash Reporter")
        self.assertIn("CorvaneCrashLog.txt", " ".join(window.caption for window in reporter.walk()))
        reporter.find("No", cls="Button").press()
        return (self.folder / "CorvaneCrashLog.txt").read_text("cp1252")

    def test_an_access_violation_logs_the_stack_and_the_last_lines_on_any_thread(self):
        for thread in ("main", "worker"):
            with self.subTest(thread):
                log = self.crash(thread)
                self.assertRegex(log, r"^Crash at [0-9A-F]{8} in Quelm Corvane 4\.6\.206\.0\n")
                self.assertIn("Server: NOT CONNECTED", log)
                self.assertIn("Reason: ACCESS_VIOLATION writing address 00000000", log)
                frames = FRAME.findall(log)
                self.assertEqual(frames[0][0], "0")
                self.assertIn("WriteThroughNull", function_at(PROBE, int(frames[0][1], 16)))
                last_lines = log.split("Last log messages", 1)[1]
                self.assertIn(f"The probe is about to fault: {thread}", last_lines)

    def test_an_exception_in_a_timer_callback_is_reported_once_and_a_test_crash_says_so(self):
        log = self.crash("timer", "forced")
        self.assertIn("4.6.206.0 (forced crash for testing)\n", log)
        self.assertIn("Reason: CPP_EXCEPTION", log)
        self.assertIn("An exception escaped the callback of timer 1", log.split("Last log messages", 1)[1])
