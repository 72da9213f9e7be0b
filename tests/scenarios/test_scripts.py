"""What the scripts tell a new user, and what scripts/run brings up, on a copy of scripts/ whose tools are stand-ins:
apt, the library recipes, ninja, CMake and Wine are small programs of this file, so that a first run takes seconds."""
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import unittest
from pathlib import Path

from harness.paths import ROOT
from harness.waiting import wait_until

# Stand-ins, each a shell script, named after the program it replaces. FAKE is where they leave what they were given.
STAND_INS = {
    "apt-get": r"""
        case " $* " in
        *" update "*) echo "Hit:1 http://mirror.example bookworm InRelease" ;;
        *" install "*)
            echo "0 upgraded, 20 newly installed, 0 to remove and 0 not upgraded."
            for n in $(seq 20); do echo "Get:$n http://mirror.example bookworm/main p$n 1.0 [1 kB]"; done
            for n in $(seq 20); do echo "Unpacking p$n (1.0) ..."; echo "Setting up p$n (1.0) ..."; done ;;
        esac""",
    "dpkg": ":",
    # A disk with as much free as FAKE_FREE_MB says, and room for any build where it says nothing.
    "df": r"""echo "Filesystem 1048576-blocks Used Available Capacity Mounted on"
        echo "/dev/fake 262144 0 ${FAKE_FREE_MB:-262144} 0% /" """,
    "sudo": 'exec "$@"',
    # mawk tells its version in several writes, the first line first, and the rest to its error output; here the rest
    # is long enough that a reader who stops at the first line always has the writer fail.
    "awk": r"""
        if [ "$*" = "-W version" ]; then
            /usr/bin/awk -W version 2>/dev/null | sed -n 1p
            for n in $(seq 20000); do echo "compiled limit $n" >&2; done
            exit 0
        fi
        exec /usr/bin/awk "$@" """,
    "ninja": r"""
        echo "ninja: Entering directory '$2'"
        printf "%s\\n" "${@:3}" >>"$FAKE/ninja-targets"
        for n in $(seq "$FAKE_STEPS"); do
            echo "[$n/$FAKE_STEPS] Building CXX object step$n.obj"
            # Silent at FAKE_PAUSE_AT until the test lets it go on.
            [ "$n" != "${FAKE_PAUSE_AT:-}" ] || until [ -e "$FAKE/resume" ] || [ ! -d "$FAKE" ]; do sleep 0.1; done
        done
        echo "warning: a diagnostic that the log keeps" """,
    "cmake": r"""
        while [ "$1" != -B ]; do shift; done
        mkdir -p "$2/tests" "$2/benchmarks"
        printf 'foundation\nprotocol\nscenarios/scripts\n' >"$2/tests/suites.txt"
        printf 'capture\nvoice\n' >"$2/benchmarks/names.txt"
        touch "$2/build.ninja" """,
    # Wine's server ends every program of the prefix.
    "wineserver": r"""[ "$1" != -k ] || [ ! -f "$WINEPREFIX/client.pid" ] || kill "$(cat "$WINEPREFIX/client.pid")" """,
    # Only the display :99 opens, and a throwaway desktop's.
    "xdotool": r"""
        [ "$DISPLAY" = :99 ] || [ -n "${CORVANE_PRIVATE_DESKTOP:-}" ] ||
            { echo "Error: Can't open display: $DISPLAY" >&2; exit 1; }
        [ "$1" != getdisplaygeometry ] || echo "1280 1024" """,
    "import": 'echo "$DISPLAY" >>"$FAKE/screenshots"',
    "wine": r"""
        case $1 in
        wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" "$WINEPREFIX/drive_c/users"
                  touch "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" "$WINEPREFIX/drive_c/windows/win.ini" ;;
        regedit)
            cp "$WINEPREFIX/drive_c/${3#C:\\}" "$FAKE/settings.reg"
            # Wine's programs take Ctrl+C, even where the shell ignores it, and end with a failure of their own.
            [ -z "${FAKE_REGEDIT_WAITS:-}" ] || exec python3 -c "if 1:
                import os, signal, sys, time
                signal.signal(signal.SIGINT, lambda *_: sys.exit(1))
                open(os.path.join(os.environ['FAKE'], 'regedit-started'), 'w').close()
                while not os.path.exists(os.path.join(os.environ['FAKE'], 'quit')): time.sleep(0.1)" ;;
        *_tests.exe)
            echo "[       OK ] ${1%_tests.exe}.Works (0 ms)"
            # FAKE_HOLD names a suite that runs until the test lets it end.
            [ "${1%_tests.exe}" != "${FAKE_HOLD:-}" ] || until [ -e "$FAKE/release" ] || [ ! -d "$FAKE" ]; do sleep 0.1; done ;;
        *server.exe) exec python3 "$(dirname "$0")/fake-server.py" "${2#--port=}" ;;
        *board_service.exe)
            printf '%s\n' "$@" >"$FAKE/board-arguments"
            echo "port	1234"
            cat >"$FAKE/board-commands" ;;
        *Corvane.exe)
            # A program with windows takes no notice of Ctrl+C.
            trap '' INT
            echo $$ >"$WINEPREFIX/client.pid"
            echo "ALSA lib confmisc.c:767:(parse_card) cannot find card '0'" >&2
            echo "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default" >&2
            echo "the client's own complaint" >&2
            if [ -z "${FAKE_NO_CONNECTION:-}" ]; then
                mkdir -p "$WINEPREFIX/drive_c/users/user/Documents"
                printf 'Connecting\r\n^^^ WE HAVE SUCCESSFULLY ESTABLISHED A CONNECTION TO MASTER SERVER localhost PORT 1. ^^^\r\n' |
                    iconv -t UTF-16LE >"$WINEPREFIX/drive_c/users/user/Documents/Corvane_Log.txt"
            else
                exit 3
            fi
            for n in $(seq 600); do [ ! -e "$FAKE/quit" ] || break; sleep 0.1; done ;;
        esac""",
}

# The development server: it listens on the port given, or says that it cannot as the real one does, and runs until its
# input ends.
FAKE_SERVER = r"""
import os, socket, sys
port = int(sys.argv[1])
if port > 65535:
    sys.exit(f"--port takes 0 (a free one) or a number from 1 to 65535, not {port}")
listener = socket.socket()
try:
    listener.bind(("127.0.0.1", port))
    listener.listen()
except OSError:
    sys.exit(f"Cannot listen on 127.0.0.1, port {port} (error 10048).")
print(f"port\t{port}", flush=True)
sys.stdin.read()
open(os.path.join(os.environ["FAKE"], "server-ended"), "w").close()
"""

RECIPE = 'touch "$PREFIX/lib/lib$(basename "${BASH_SOURCE[0]}" .sh).a"\n'


class Lines:
    """The lines that a pipe gives, gathered as they come."""

    def __init__(self, pipe):
        self.lines = []
        self._reader = threading.Thread(target=lambda: self.lines.extend(pipe), daemon=True)
        self._reader.start()

    def text(self):
        self._reader.join(120)
        return "".join(self.lines)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ScriptsOnAFreshMachine(unittest.TestCase):
    def setUp(self):
        # A home and a checkout as a user may have them: with a letter outside ASCII, and a space.
        self.folder = Path(tempfile.mkdtemp(prefix="corvane-scripts-jürgen-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.root = self.folder / "My Projects/checkout"
        self.cache, self.fake = self.folder / "cache", self.folder / "fake"
        shutil.copytree(ROOT / "scripts", self.root / "scripts", symlinks=True)
        # What a throwaway desktop builds its stand-in monitor library from.
        shutil.copytree(ROOT / "tests/support/monitors", self.root / "tests/support/monitors")
        for recipe in (self.root / "scripts/libraries").glob("*.sh"):
            recipe.unlink()
        for name in ("openssl", "tinyxml", "ffmpeg"):
            (self.root / f"scripts/libraries/{name}.sh").write_text(RECIPE)
        (self.root / "scripts/packages.txt").write_text("")
        bin = self.folder / "bin"
        for folder in (bin, self.fake):
            folder.mkdir()
        for name, body in STAND_INS.items():
            (bin / name).write_text("#!/bin/bash\n" + body + "\n")
            (bin / name).chmod(0o755)
        (bin / "fake-server.py").write_text(FAKE_SERVER)
        self.port = free_port()
        self.environment = {
            "PATH": f"{bin}:{os.environ['PATH']}", "HOME": str(self.folder), "CORVANE_CACHE": str(self.cache),
            "CORVANE_JOBS": "3", "FAKE": str(self.fake), "FAKE_STEPS": "300", "DISPLAY": ":99",
            "CORVANE_PORT": str(self.port),
        }

    def run_script(self, *command, status=0, **environment):
        done = subprocess.run([str(self.root / "scripts" / command[0]), *command[1:]], capture_output=True, text=True,
                              env={**self.environment, **environment}, timeout=120)
        self.assertEqual(done.returncode, status, done.stderr)
        return done

    def start(self, *command, **environment):
        """A script, in a process group of its own as a terminal would start it, with all that it says, through a pipe,
        gathered as it comes (`said`)."""
        process = subprocess.Popen([str(self.root / "scripts" / command[0]), *command[1:]], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, env={**self.environment, **environment},
                                   start_new_session=True)
        self.addCleanup(process.kill)
        self.addCleanup((self.fake / "quit").touch)
        process.said = Lines(process.stdout)
        return process

    def start_run(self, **environment):
        """scripts/run, with a build that is done."""
        (self.root / "scripts/build").write_text("#!/bin/bash\n")
        return self.start("run", **environment)

    @staticmethod
    def finish(process):
        """Waits for a script's end, and returns all that it said."""
        process.wait(timeout=60)
        return process.said.text()

    def settings(self):
        """The registry file that the last client was given: regedit reads one in UTF-16 as it stands."""
        data = (self.fake / "settings.reg").read_bytes()
        self.assertTrue(data.startswith(b"\xff\xfeW\0i\0n\0"), data[:40])
        text = data.decode("utf-16")
        self.assertTrue(text.startswith("Windows Registry Editor Version 5.00\n"), text[:40])
        return text

    def assert_servers_ended(self):
        wait_until(lambda: "ended" in (self.root / "build/run/board.log").read_text(), "the board service's end")
        wait_until(lambda: (self.fake / "server-ended").exists(), "the server's end")

    def assert_board_refuses_commands(self):
        """A command written to the board while no service reads it fails at once."""
        written = subprocess.run(["bash", "-c", "echo help >build/run/board"], cwd=self.root, capture_output=True,
                                 text=True, timeout=20)
        self.assertNotEqual(written.returncode, 0)
        self.assertIn("build/run/board: No such file or directory", written.stderr)
        self.assertEqual(os.readlink(self.root / "build/run/board"), "no board service runs; scripts/run starts one")

    def test_a_first_run_counts_the_libraries_and_the_steps_and_a_second_says_nothing(self):
        first = self.run_script("build", "product")
        self.assertRegex(first.stderr, r"== building 3 libraries")
        started = re.findall(r"^== \[(\d)/3\] building (\w+)$", first.stderr, re.M)
        self.assertEqual(sorted(started), [("1", "ffmpeg"), ("2", "openssl"), ("3", "tinyxml")])
        self.assertIn("== configuring the build", first.stderr)
        # Ninja's count, a tenth at a time, and its diagnostics in the log.
        steps = re.findall(r"^== \[(\d+)/300\] building product$", first.stdout, re.M)
        self.assertEqual(steps, ["1", "30", "60", "90", "120", "150", "180", "210", "240", "270", "300"])
        self.assertIn("warning: a diagnostic that the log keeps", first.stdout)
        self.assertNotIn("Building CXX", first.stdout)

        second = self.run_script("build", "product", FAKE_STEPS="40")
        self.assertEqual(second.stderr, "")
        self.assertEqual(second.stdout, "warning: a diagnostic that the log keeps\n")

    def test_installing_packages_tells_how_many_were_fetched_and_set_up(self):
        (self.root / "scripts/packages.txt").write_text("corvane-example-package\n")
        done = self.run_script("setup")
        lines = done.stderr.splitlines()
        self.assertTrue(lines[0].startswith("== installing corvane-example-package (and what they need; the log is"))
        self.assertEqual(lines[1], "== packages: updating the lists")
        fetched = [line for line in lines if line.endswith("] fetched")]
        set_up = [line for line in lines if "] set up" in line]
        self.assertEqual((len(fetched), fetched[-1]), (11, "== packages: [20/20] fetched"))
        self.assertEqual((len(set_up), set_up[-1]), (11, "== packages: [20/20] set up, the last p20"))
        self.assertIn("Unpacking p7 (1.0) ...", (self.cache / "packages.log").read_text())

    def test_run_starts_the_board_service_beside_the_server_and_keeps_sound_errors_in_the_log(self):
        # Servers that were killed left their pipe, and a writer that waits for it.
        (self.root / "build/run").mkdir(parents=True)
        os.mkfifo(self.root / "build/run/board")
        stale = subprocess.Popen(["bash", "-c", "echo stale >build/run/board"], cwd=self.root)
        self.addCleanup(stale.kill)
        run = self.start_run()
        wait_until(lambda: stale.poll() is not None, "the stale writer's end")
        wait_until(lambda: (self.fake / "board-commands").exists(), "the board service")
        (self.root / "build/run/board").write_text("tool\t1\t<polyline />\n")
        wait_until(lambda: (self.fake / "board-commands").read_text(), "the board service's command")
        (self.fake / "quit").touch()
        errors = self.finish(run)
        self.assertEqual(run.returncode, 0, errors)

        # The board service's input ends with the last participant, as the server's does, and the board takes no
        # more commands.
        self.assert_servers_ended()
        self.assert_board_refuses_commands()
        self.assertEqual((self.fake / "board-commands").read_text(), "tool\t1\t<polyline />\n")
        arguments = (self.fake / "board-arguments").read_text().splitlines()
        self.assertIn("--open=0,0,1280,1024", arguments)
        identifier = next(argument.split("=")[1] for argument in arguments if argument.startswith("--identifier="))

        settings = self.settings()
        self.assertIn(f'"SupportServiceHost"="localhost:{self.port}"', settings)
        self.assertIn(f'"HostedServiceHost"="localhost:{self.port}"', settings)
        self.assertIn(f'"ServiceQBSDKUseMulticasting"=dword:00000001\n"ServiceQBSDKIdentifier"="{identifier}"',
                      settings)
        # The authority's path whole, with its letter outside ASCII.
        authority = "Z:" + str(self.root / "build/run/authority.pem").replace("/", "\\\\")
        for profile in ("3.0]", "3.0 Tenvora]", "3.0 DoroduzIrivadu]"):
            self.assertIn(f'{profile}\n"TrustedCertificatesFile"="{authority}"', settings)

        self.assertIn("== making the Wine prefix", errors)
        self.assertIn("the client's own complaint", errors)
        self.assertNotIn("ALSA", errors)
        self.assertIn(f"== connect to the server localhost:{self.port}; the board service takes commands in build/run/board",
                      errors)
        # Each checkout has participants of its own.
        log = next((self.cache / "participants" / identifier).glob("*.log")).read_text()
        self.assertIn("ALSA lib pcm.c:2666", log)

    def test_a_build_that_is_silent_for_long_says_where_it_is_through_a_pipe_too_and_another_waits_for_it(self):
        build = self.root / "scripts/build"
        build.write_text(build.read_text().replace("SILENT_SECONDS=30\n", "SILENT_SECONDS=3\n"))
        # The build goes on only once the line has come: a reader of the pipe that waited for a block of lines would
        # wait for ever.
        done = self.start("build", "product", FAKE_PAUSE_AT="155")
        self.addCleanup((self.fake / "resume").touch)
        wait_until(lambda: "== [155/300] building product\n" in done.said.lines, "the line of a silent build")
        # Another build of the same folder, as a second scripts/run would start, waits for it.
        second = self.start("build", "product", FAKE_STEPS="40")
        wait_until(lambda: any("== another build runs in " in line for line in second.said.lines), "the second's wait")
        self.assertFalse(re.search(r"^== \[\d+/40\]", "".join(second.said.lines), re.M))
        (self.fake / "resume").touch()
        for build in (done, second):
            said = self.finish(build)
            self.assertEqual(build.returncode, 0, said)
        self.assertIn("== [300/300] building product\n", self.finish(done))

    def test_a_build_on_a_disk_too_full_for_it_says_so_before_its_first_step(self):
        done = self.run_script("build", "product", status=1, FAKE_FREE_MB="300")
        self.assertIn("needs about 6 GB free on its disk, which has 300 MB free", done.stderr)
        self.assertFalse((self.fake / "ninja-targets").exists())

    def test_run_with_its_port_taken_says_so_at_once_and_stops_what_it_started(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", self.port))
            taken.listen()
            run = self.start_run()
            errors = self.finish(run)
        self.assertEqual(run.returncode, 1, errors)
        self.assertIn(f'error: the server says "Cannot listen on 127.0.0.1, port {self.port}', errors)
        self.assertRegex(errors, r"choose a free one with\s+CORVANE_PORT, such as CORVANE_PORT=\d+ scripts/run")
        wait_until(lambda: "ended" in (self.root / "build/run/board.log").read_text(), "the board service's end")
        self.assert_board_refuses_commands()

        # A server that refuses its port says why, and only that.
        errors = self.finish(self.start_run(CORVANE_PORT="70000"))
        self.assertTrue(errors.endswith("did not start: --port takes 0 (a free one) or a number from 1 to 65535, not "
                                        "70000\n"), errors)

    def test_ctrl_c_closes_the_participant_and_the_servers_stop_with_it(self):
        run = self.start_run()
        wait_until(lambda: next((self.cache / "participants").glob("*/*-1/client.pid"), None), "the client")
        client = int(next((self.cache / "participants").glob("*/*-1/client.pid")).read_text())
        os.killpg(run.pid, signal.SIGINT)
        errors = self.finish(run)
        self.assertEqual(run.returncode, 130, errors)
        self.assertIn("== closing participant 1", errors)
        wait_until(lambda: not Path(f"/proc/{client}").exists(), "the client's end")
        self.assert_servers_ended()

    def test_run_without_a_display_succeeds_only_once_the_client_connected(self):
        cases = [  # what the client does, the run's status, what it says last
            ({}, 0, "== there is no display; see "),
            ({"FAKE_NO_CONNECTION": "1"}, 1, "error: the client ended before it connected to the server"),
        ]
        for environment, status, last in cases:
            with self.subTest(environment=environment):
                (self.fake / "screenshots").unlink(missing_ok=True)
                run = self.start_run(DISPLAY="", CORVANE_RUN_SECONDS="0", **environment)
                errors = self.finish(run)
                self.assertEqual(run.returncode, status, errors)
                self.assertIn(last, errors.splitlines()[-1])
                self.assertIn('"logtofile"=dword:00000001', self.settings())
                # Of the throwaway desktop's own display, and only of a client that connected.
                shots = (self.fake / "screenshots").read_text().split() if (self.fake / "screenshots").exists() else []
                self.assertEqual(len(shots), 1 - status)
                self.assertNotIn(":99", shots)

    def test_ctrl_c_without_a_display_ends_the_run_at_once_without_a_screenshot(self):
        cases = [  # what the run waits for when it is interrupted, and the sign of it
            ({"CORVANE_RUN_SECONDS": "600"}, lambda run: any("stays for 600 seconds" in line for line in run.said.lines)),
            ({"FAKE_REGEDIT_WAITS": "1"}, lambda run: (self.fake / "regedit-started").exists()),
        ]
        for environment, waiting in cases:
            with self.subTest(environment=environment):
                run = self.start_run(DISPLAY="", **environment)
                wait_until(lambda: waiting(run), "the run's wait")
                os.killpg(run.pid, signal.SIGINT)
                errors = self.finish(run)
                self.assertEqual(run.returncode, 130, errors)
                self.assertFalse((self.fake / "screenshots").exists(), errors)
                # The desktop went after its programs, which had no connection to lose; and the registry took what
                # it was given.
                self.assertNotIn("broken", errors)
                self.assertNotIn("error:", errors)
                self.assert_servers_ended()
                (self.fake / "server-ended").unlink()

    def test_two_runs_of_the_tests_in_one_checkout_leave_each_other_whole_and_tell_each_suite_as_it_ends(self):
        (self.root / "scripts/desktop").write_text('#!/bin/bash\nexec "$@"\n')
        self.run_script("build")
        first = self.start("test", "foundation", "protocol", FAKE_HOLD="protocol")
        self.addCleanup((self.fake / "release").touch)
        # Through a pipe, the line of a suite that ended comes while another runs.
        wait_until(lambda: any(re.fullmatch(r"== foundation: 1 ok in \d+ s \(1 of 2 suites done\)\n", line)
                               for line in first.said.lines), "the line of the suite that ended")
        second = self.start("test", "foundation")
        wait_until(lambda: any("another scripts/test runs in " in line for line in second.said.lines),
                   "the second run's wait")
        # The second builds only once the first is over, as a build would change the programs under its suites; and
        # scripts/run says so at once rather than build.
        built = lambda: (self.fake / "ninja-targets").read_text().split().count("foundation_tests")
        self.assertEqual(built(), 1)
        run = self.start("run")
        self.assertIn("error: scripts/test runs in ", self.finish(run))
        self.assertEqual(run.returncode, 1)
        (self.fake / "release").touch()
        for run, table in ((first, ["foundation", "protocol"]), (second, ["foundation"])):
            said = self.finish(run)
            self.assertEqual(run.returncode, 0, said)
            for suite in table:
                self.assertRegex(said, rf"\n{suite} +1 ok \n")
            self.assertIn(f"{len(table)} passed, 0 failed", said)
        self.assertRegex(self.finish(first), r"== protocol: 1 ok in \d+ s \(2 of 2 suites done\)\n")
        self.assertEqual(built(), 2)

    def test_run_with_a_display_that_cannot_be_opened_says_so_at_once(self):
        run = self.start_run(DISPLAY=":98")
        errors = self.finish(run)
        self.assertEqual(run.returncode, 1, errors)
        self.assertIn("error: the display :98 cannot be opened: start its X server, or unset DISPLAY", errors)
        self.assertFalse((self.root / "build/run").exists())

    def test_test_and_bench_print_their_usage_and_the_names_they_know_for_help_and_for_an_unknown_name(self):
        cases = [  # the command, its status, what the error names
            (["test", "nosuch"], 1, "no suite is named nosuch"),
            (["test", "tests/foundation:Timer*"], 1, "no suite is named tests/foundation"),
            (["test", "foundation", "--help"], 0, None),
            (["bench", "capture", "nosuch"], 1, "no benchmark is named nosuch"),
            (["bench", "--help"], 0, None),
        ]
        for command, status, error in cases:
            with self.subTest(command=command):
                done = self.run_script(*command, status=status)
                script = command[0]
                self.assertIn(f"Usage: scripts/{script} [", done.stderr)
                names = "foundation protocol scenarios/scripts" if script == "test" else "capture voice"
                self.assertIn(f"The {'suite' if script == 'test' else 'benchmark'}s: {names}", done.stderr)
                if error:
                    self.assertIn(f"error: {error}\n", done.stderr)
        # The soak's usage, and a length that is not one.
        self.assertIn("Usage: scripts/soak [MINUTES]", self.run_script("soak", "--help").stderr)
        self.assertIn("error: scripts/soak takes a number of minutes from 1 on, not ten",
                      self.run_script("soak", "ten", status=1).stderr)
        # Nothing was built for them.
        targets = (self.fake / "ninja-targets").read_text().split()
        self.assertEqual({target for target in targets if not target.startswith("-") and not target.isdigit()},
                         {"build.ninja"})

    def test_a_benchmark_that_fails_says_what_failed_and_the_run_names_it_at_its_end(self):
        # What the benchmark measured failed: that is the last word, not a traceback of the harness.
        shutil.copytree(ROOT / "tests/scenarios/harness", self.root / "tests/scenarios/harness")
        benchmark = self.root / "benchmarks/voice/voice.py"
        benchmark.parent.mkdir(parents=True)
        benchmark.write_text(
            "import sys\nfrom harness.scenario import Scenario\n\n\n"
            "class Voice(Scenario):\n    def runTest(self):\n        pass\n\n"
            "    def measure(self):\n        raise AssertionError('Bob did not see colour 0000ff at (912, 541)')\n\n\n"
            "sys.exit(Voice.run_as_benchmark())\n")
        done = self.run_script("bench", "voice", status=1)
        self.assertIn("error: Voice failed: Bob did not see colour 0000ff at (912, 541)\n", done.stderr)
        self.assertNotIn("Traceback", done.stdout + done.stderr)
        self.assertTrue(done.stderr.endswith("error: 1 of 1 benchmarks failed: voice (their output above says why)\n"),
                        done.stderr)

    def test_check_layers_sees_a_higher_layer_in_every_spelling_of_an_include(self):
        checkout = self.folder / "layers"
        (checkout / "scripts").mkdir(parents=True)
        shutil.copy(ROOT / "scripts/check-layers", checkout / "scripts")
        files = {
            "client/shell/App.h": "",
            "framework/Window.h": "#include <client/shell/App.h>\n",
            "framework/parts/Pane.cpp": '#include "../../client/shell/App.h"\n',
            "framework/Fine.cpp": '#include <windows.h>\n#include "Window.h"\n#include "framework/Window.h"\n',
            "client/shell/App.cpp": '#include "App.h"\n#include <framework/Window.h>\n',
        }
        for name, text in files.items():
            (checkout / "src" / name).parent.mkdir(parents=True, exist_ok=True)
            (checkout / "src" / name).write_text(text)
        done = subprocess.run([str(checkout / "scripts/check-layers")], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr.splitlines(), [
            "src/framework/Window.h:1: framework includes <client/shell/App.h>, client/shell/App.h of a higher layer",
            'src/framework/parts/Pane.cpp:1: framework includes "../../client/shell/App.h", client/shell/App.h of a '
            "higher layer",
        ])

    def test_two_dialogs_with_one_number_fail_the_build(self):
        project = self.folder / "My Projects/resources"
        shutil.copytree(ROOT / "cmake", project / "cmake")
        (project / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.25)\nproject(Fixture LANGUAGES C CXX RC)\n"
            "include(cmake/Compiler.cmake)\ninclude(cmake/Resources.cmake)\nadd_subdirectory(resources)\n")
        (project / "resources").mkdir()
        (project / "resources/CMakeLists.txt").write_text("corvane_resources(fixture_resources)\n")
        dialog = "607 DIALOGEX 0, 0, 100, 50\nSTYLE WS_POPUP\nFONT 8, \"MS Shell Dlg\"\nBEGIN\nEND\n"
        for folder in ("join", "sharing"):
            (project / "resources" / folder).mkdir()
            (project / "resources" / folder / f"{folder}.rc").write_text(dialog)
        build = project / "build"
        subprocess.run(["cmake", "-S", project, "-B", build, "-G", "Ninja", "--toolchain", project / "cmake/MinGW.cmake"],
                       check=True, capture_output=True, timeout=120)
        done = subprocess.run(["ninja", "-C", build], capture_output=True, text=True, timeout=120)
        self.assertNotEqual(done.returncode, 0, done.stdout)
        self.assertIn("error: two of the dialogs have the number 607", done.stdout)
