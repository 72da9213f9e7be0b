"""What the scripts tell a new user, and what scripts/run brings up, on a copy of scripts/ whose tools are stand-ins:
apt, the library recipes, ninja, CMake and Wine are small programs of this file, so that a first run takes seconds."""
import os
import re
import shutil
import subprocess
import tempfile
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
    "sudo": 'exec "$@"',
    "ninja": r"""
        echo "ninja: Entering directory '$2'"
        for n in $(seq "$FAKE_STEPS"); do echo "[$n/$FAKE_STEPS] Building CXX object step$n.obj"; done
        echo "warning: a diagnostic that the log keeps" """,
    "cmake": r"""
        while [ "$1" != -B ]; do shift; done
        touch "$2/build.ninja" """,
    "wineserver": ":",
    "xdotool": "exit 1",
    "wine": r"""
        case $1 in
        wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" "$WINEPREFIX/drive_c/users"
                  touch "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" "$WINEPREFIX/drive_c/windows/win.ini" ;;
        regedit) cp "$WINEPREFIX/drive_c/${3#C:\\}" "$FAKE/settings.reg" ;;
        *server.exe) echo "port	8080"; cat >/dev/null ;;
        *board_service.exe)
            printf '%s\n' "$@" >"$FAKE/board-arguments"
            echo "port	1234"
            cat >"$FAKE/board-commands" ;;
        *Corvane.exe)
            echo "ALSA lib confmisc.c:767:(parse_card) cannot find card '0'" >&2
            echo "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default" >&2
            echo "the client's own complaint" >&2
            for n in $(seq 600); do [ ! -e "$FAKE/quit" ] || break; sleep 0.1; done ;;
        esac""",
}

RECIPE = 'touch "$PREFIX/lib/lib$(basename "${BASH_SOURCE[0]}" .sh).a"\n'


class ScriptsOnAFreshMachine(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="corvane-scripts-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.root, self.cache, self.fake = self.folder / "checkout", self.folder / "cache", self.folder / "fake"
        shutil.copytree(ROOT / "scripts", self.root / "scripts", symlinks=True)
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
        self.environment = {
            "PATH": f"{bin}:{os.environ['PATH']}", "HOME": str(self.folder), "CORVANE_CACHE": str(self.cache),
            "CORVANE_JOBS": "3", "FAKE": str(self.fake), "FAKE_STEPS": "300", "DISPLAY": ":99",
        }

    def run_script(self, *command, **environment):
        done = subprocess.run([str(self.root / "scripts" / command[0]), *command[1:]], capture_output=True, text=True,
                              env={**self.environment, **environment}, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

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
        (self.root / "scripts/build").write_text("#!/bin/bash\n")
        run = subprocess.Popen([str(self.root / "scripts/run")], stderr=subprocess.PIPE, text=True,
                               env=self.environment)
        self.addCleanup(run.kill)
        self.addCleanup((self.fake / "quit").touch)
        wait_until(lambda: (self.fake / "board-commands").exists(), "the board service")
        (self.root / "build/run/board").write_text("tool\t1\t<polyline />\n")
        wait_until(lambda: (self.fake / "board-commands").read_text(), "the board service's command")
        (self.fake / "quit").touch()
        _, errors = run.communicate(timeout=60)
        self.assertEqual(run.returncode, 0, errors)

        # The board service's input ends with the last participant, as the server's does.
        wait_until(lambda: "ended" in (self.root / "build/run/board.log").read_text(), "the board service's end")
        self.assertEqual((self.fake / "board-commands").read_text(), "tool\t1\t<polyline />\n")
        arguments = (self.fake / "board-arguments").read_text().splitlines()
        self.assertIn("--open=0,0,1280,1024", arguments)
        identifier = next(argument.split("=")[1] for argument in arguments if argument.startswith("--identifier="))

        settings = (self.fake / "settings.reg").read_text()
        self.assertIn('"SupportServiceHost"="localhost:8080"', settings)
        self.assertIn('"HostedServiceHost"="localhost:8080"', settings)
        self.assertIn(f'"ServiceQBSDKUseMulticasting"=dword:00000001\n"ServiceQBSDKIdentifier"="{identifier}"',
                      settings)
        for profile in ("3.0]", "3.0 Tenvora]", "3.0 DoroduzIrivadu]"):
            self.assertIn(f'{profile}\n"TrustedCertificatesFile"="Z:\\\\', settings)

        self.assertIn("== making the Wine prefix", errors)
        self.assertIn("the client's own complaint", errors)
        self.assertNotIn("ALSA", errors)
        self.assertIn("== connect to the server localhost:8080; the board service takes commands in build/run/board",
                      errors)
        log = next((self.cache / "participants").glob("*.log")).read_text()
        self.assertIn("ALSA lib pcm.c:2666", log)
