"""The desktop codec beside TigerVNC, in one run, workload by workload.

The client's replay (desktop_replay_bench.exe, under Wine) writes out every workload's pictures and change rectangles,
and TigerVNC's encoder pipeline replays the same ones natively (scripts/tigervnc builds it: native/TigerVncReplay.cpp),
twice: with the client's JPEG (quality 75, 4:2:0), and as TigerVNC's viewer asks on a LAN (quality level 8: JPEG at 92
without subsampling). All stay running and answer one workload at a time, taken in turn, each first in some runs, so
that a change in the machine's load falls on all; each figure is the median of the runs.

Each side takes the mean cost of its own timing off its figures, and gives the clocks' error of a frame, the 90th
percentile of an empty timing: a figure within it of zero is printed as such, and a ratio of it is neither met nor
missed.

CORVANE_BENCH_RUNS sets the runs (6), CORVANE_BENCH_SECONDS the coding time a workload takes at least in each (0.3 s),
CORVANE_BENCH_WORKLOADS a few workloads by their names, separated by commas. CORVANE_BENCH_BEFORE names the build folder
of another version of the client, which then takes its turn in each run too, for a comparison of before and after.
"""

import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("CORVANE_BUILD", os.path.join(ROOT, "build"))

# (name, what it is, its class): "screen" is lossless screen content, "photo" goes to JPEG, "first" a first frame.
WORKLOADS = [
    ("text", "key frame: text", "screen key"),
    ("office", "key frame: office", "screen key"),
    ("desktop", "key frame: desktop", "screen key"),
    ("webpage", "key frame: a web page with four photographs", "photo key"),
    ("photo", "key frame: a photograph, coded again", "photo key"),
    ("text_2160p", "key frame: text at 2160p", "screen key"),
    ("photo_2160p", "key frame: a photograph at 2160p", "photo key"),
    ("first_photo", "a fresh compressor's first frame: photograph", "photo first"),
    ("first_text", "a fresh compressor's first frame: text", "screen first"),
    ("photo_over_text", "a photograph appearing over text (a change)", "photo"),
    ("photo_over_text_2160p", "the same at 2160p", "photo"),
    ("scrolling", "scrolling a page", "screen"),
    ("drag", "dragging a window", "screen"),
    ("video_854x480", "a video region 854x480", "photo"),
    ("typing", "a typed character", "screen small"),
    ("first_change_after_key_frame", "the first change after a key frame", "screen small"),
    ("one_pixel", "one changed pixel", "screen small"),
]

# The targets (docs/benchmarks.md): CPU against TigerVNC's (both ways), a first frame's, a key frame's wall against
# TigerVNC's CPU, lossless bytes against those of TigerVNC's default on a LAN, and the viewer's decoding against
# TigerVNC's viewer.
MOST_CPU = 1.0
MOST_FIRST_FRAME_CPU = 1.3
MOST_KEY_FRAME_WALL = 0.5
MOST_SCREEN_BYTES_LAN = 0.5
MOST_SCREEN_DECODING = 0.5
MOST_PHOTO_DECODING = 1.0


class Side:
    """One replay program, which answers "run NAME SECONDS" with a line "result NAME key=value ..."."""

    def __init__(self, name, command, cwd=None, env=None):
        self.name = name
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        line = self.read()
        if not line.startswith("ready"):
            raise RuntimeError(f"{name} did not start: {line}")
        self.ready = dict(word.split("=", 1) for word in shlex.split(line)[1:])

    def read(self):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError(f"{self.name} ended")
            line = line.strip()
            if line.startswith(("ready", "result", "error")):
                return line
            if line:
                print(f"  {self.name}: {line}", flush=True)

    def run(self, workload, seconds):
        self.process.stdin.write(f"run {workload} {seconds}\n")
        self.process.stdin.flush()
        line = self.read()
        words = line.split()
        if words[0] != "result" or words[1] != workload:
            raise RuntimeError(f"{self.name}: {line}")
        return {key: float(value) for key, value in (word.split("=") for word in words[2:])}

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


def load():
    with open("/proc/loadavg") as file:
        return float(file.read().split()[0])


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def is_within_error(runs, key, error_key="clock_error_cpu"):
    """Whether a side's time lies within its clocks' error of zero, so that no ratio of it says anything."""
    return abs(median(runs, key)) <= median(runs, error_key)


def show_time(runs, key, width, error_key="clock_error_cpu"):
    if is_within_error(runs, key, error_key):
        return f"<{median(runs, error_key):.3f}".rjust(width)
    return f"{median(runs, key):{width}.3f}"


def ratio(ours, theirs, key, their_key=None):
    """The median of the runs' ratios, or None where either side's time lies within its clocks' error."""
    their_key = their_key or key
    if is_within_error(ours, key) or is_within_error(theirs, their_key):
        return None
    return statistics.median(a[key] / b[their_key] for a, b in zip(ours, theirs))


def show_ratio(figure, width):
    return ("clock" if figure is None else f"{figure:.2f}").rjust(width)


class Verdicts:
    def __init__(self):
        self.met = self.missed = self.unknown = 0

    def report(self, what, figure, target):
        """Prints a figure against its bound (at most); None is a figure within the clocks' error."""
        if figure is None:
            self.unknown += 1
            print(f"{what:<76} {'-':>9}  (at most {target:g}: within the clocks' error)")
            return
        met = figure <= target
        self.met += met
        self.missed += not met
        print(f"{what:<76} {figure:9.3f}  (at most {target:g}: {'met' if met else 'MISSED'})")


def main():
    runs = int(os.environ.get("CORVANE_BENCH_RUNS", "6"))
    seconds = float(os.environ.get("CORVANE_BENCH_SECONDS", "0.3"))
    chosen = [name for name in os.environ.get("CORVANE_BENCH_WORKLOADS", "").split(",") if name]
    workloads = [workload for workload in WORKLOADS if not chosen or workload[0] in chosen]

    comparator = subprocess.run([os.path.join(ROOT, "scripts", "tigervnc")], check=True, text=True,
                                stdout=subprocess.PIPE).stdout.strip()
    folder = tempfile.mkdtemp(prefix="corvane-replays-")
    sides = []
    try:
        env = dict(os.environ, CORVANE_SCREEN="1920x1080")
        client = Side("client", [os.path.join(ROOT, "scripts", "desktop"), "wine", "desktop_replay_bench.exe",
                                 "--serve", "--dump", "Z:" + folder.replace("/", "\\")],
                      cwd=os.path.join(BUILD, "benchmarks"), env=env)
        sides.append(client)
        tigervnc = Side("TigerVNC", [comparator, folder])
        sides.append(tigervnc)
        lan = Side("TigerVNC on a LAN", [comparator, "--lan", folder])
        sides.append(lan)
        before = None
        if os.environ.get("CORVANE_BENCH_BEFORE"):
            before = Side("before", [os.path.join(ROOT, "scripts", "desktop"), "wine", "desktop_replay_bench.exe",
                                     "--serve"], cwd=os.path.join(os.environ["CORVANE_BENCH_BEFORE"], "benchmarks"),
                          env=env)
            sides.append(before)

        loads = [load()]
        figures = {name: {side: [] for side in sides} for name, _, _ in workloads}
        for run in range(runs):
            for name, _, _ in workloads:
                # Each takes the first turn in some runs.
                turns = sides[run % len(sides):] + sides[:run % len(sides)]
                for side in turns:
                    figures[name][side].append(side.run(name, seconds))
            loads.append(load())
            print(f"  run {run + 1} of {runs} done, load {loads[-1]:.1f}", flush=True)
    finally:
        for side in sides:
            side.close()
        shutil.rmtree(folder, ignore_errors=True)

    comparator_name = f"TigerVNC {tigervnc.ready['version']} ({tigervnc.ready['flags']})"
    print(f"The client (32-bit, Wine; Linux's clock of the process: {client.ready['precise']}) beside {comparator_name}, "
          f"native 64-bit: ComparingUpdateTracker, EncodeManager with Tight at compression level 2, with the client's "
          f"JPEG (quality 75, 4:2:0) and on a LAN (quality level 8: JPEG 92, no subsampling). Medians of {runs} "
          f"interleaved runs, load {min(loads):.1f} to {max(loads):.1f} on {os.cpu_count()} cores.")
    errors = [1000 * statistics.median(run["clock_error_cpu"] for runs in figures.values() for run in runs[side])
              for side in (client, tigervnc)]
    print(f"Timing costs the client {float(client.ready['timing_cpu']) * 1000:.1f} us CPU and TigerVNC "
          f"{float(tigervnc.ready['timing_cpu']) * 1000:.2f} us, which each takes off its figures; the clocks' error of "
          f"a frame, the 90th percentile of an empty timing, is {errors[0]:.1f} and {errors[1]:.2f} us: '<E' is a "
          f"time within E ms of zero, and 'clock' a ratio of such a time, neither met nor missed.")
    print("Per frame: CPU ms of all the process's threads (the Wine server's CPU for the client apart), wall ms, bytes, "
          "PSNR over the changed area; 'JPEG' is the CPU of one libjpeg-turbo JPEG of the changed pixels at quality 50 "
          "in each process, client / TigerVNC: the Wine and 32-bit factor. 'LAN' columns: TigerVNC on a LAN.")
    header = (f"{'workload':<30} {'CPU':>8} {'TigerVNC':>8} {'ratio':>6} {'LAN':>8} {'ratio':>6} {'wall':>7} "
              f"{'server':>7} {'bytes':>9} {'TigerVNC':>9} {'ratio':>6} {'LAN':>9} {'ratio':>6} {'PSNR':>6} "
              f"{'TigerVNC':>8} {'LAN':>6} {'decode':>7} {'TigerVNC':>8} {'ratio':>6} {'JPEG':>5}")
    print(header)
    rows = []
    for name, _, kind in workloads:
        ours, theirs, lans = figures[name][client], figures[name][tigervnc], figures[name][lan]
        row = {
            "name": name, "kind": kind, "inexact": max(run["inexact"] for run in ours),
            # The ratios are those of each run's pair, taken together.
            "ratio": ratio(ours, theirs, "cpu"), "lan_ratio": ratio(ours, lans, "cpu"),
            "wall_ratio": ratio(ours, theirs, "wall", "cpu")
            if not is_within_error(ours, "wall", "clock_error_wall") else None,
            "byte_ratio": median(ours, "bytes") / max(median(theirs, "bytes"), 1),
            "lan_byte_ratio": median(ours, "bytes") / max(median(lans, "bytes"), 1),
            "decoding_ratio": ratio(ours, theirs, "decoding_cpu"),
        }
        rows.append(row)

        def psnr(runs):
            return "exact" if median(runs, "psnr") >= 999 else f"{median(runs, 'psnr'):.1f}"

        jpeg = statistics.median(a["reference_cpu"] / b["reference_cpu"] for a, b in zip(ours, theirs))
        print(f"{name:<30} {show_time(ours, 'cpu', 8)} {show_time(theirs, 'cpu', 8)} {show_ratio(row['ratio'], 6)} "
              f"{show_time(lans, 'cpu', 8)} {show_ratio(row['lan_ratio'], 6)} "
              f"{show_time(ours, 'wall', 7, 'clock_error_wall')} {show_time(ours, 'server', 7)} "
              f"{median(ours, 'bytes'):9.0f} {median(theirs, 'bytes'):9.0f} {row['byte_ratio']:6.2f} "
              f"{median(lans, 'bytes'):9.0f} {row['lan_byte_ratio']:6.2f} {psnr(ours):>6} {psnr(theirs):>8} "
              f"{psnr(lans):>6} {show_time(ours, 'decoding_cpu', 7)} {show_time(theirs, 'decoding_cpu', 8)} "
              f"{show_ratio(row['decoding_ratio'], 6)} {jpeg:5.2f}")

    if before:
        print()
        print("Against the client before (CORVANE_BENCH_BEFORE), in the same runs: CPU and wall ms a frame, before and "
              "now, and the median of the runs' ratios of CPU, now / before; bytes before and now")
        for name, _, _ in workloads:
            ours, then = figures[name][client], figures[name][before]
            print(f"{name:<30} {show_time(then, 'cpu', 8)} {show_time(ours, 'cpu', 8)}  "
                  f"{show_time(then, 'wall', 8, 'clock_error_wall')} {show_time(ours, 'wall', 8, 'clock_error_wall')}  "
                  f"{show_ratio(ratio(ours, then, 'cpu'), 6)}  {median(then, 'bytes'):9.0f} {median(ours, 'bytes'):9.0f}"
                  f"  decoding {show_time(then, 'decoding_cpu', 7)} {show_time(ours, 'decoding_cpu', 7)}")
        for name, _, kind in workloads:
            if "first" in kind:
                print(f"{name}: starting the compressor and the decompressor, CPU ms: before "
                      f"{median(figures[name][before], 'starting_cpu'):.3f}, now "
                      f"{median(figures[name][client], 'starting_cpu'):.3f}")
    else:
        for name, _, kind in workloads:
            if "first" in kind:
                print(f"{name}: starting the compressor and the decompressor, CPU ms: "
                      f"{median(figures[name][client], 'starting_cpu'):.3f}")

    print()
    print(f"Against {comparator_name}:")
    verdicts = Verdicts()
    for row in rows:
        first = "first" in row["kind"]
        most_cpu = MOST_FIRST_FRAME_CPU if first else MOST_CPU
        verdicts.report(f"{row['name']}: CPU / TigerVNC's with the client's JPEG", row["ratio"], most_cpu)
        verdicts.report(f"{row['name']}: CPU / TigerVNC's on a LAN", row["lan_ratio"], most_cpu)
        if "key" in row["kind"]:
            verdicts.report(f"{row['name']}: wall / TigerVNC's CPU", row["wall_ratio"], MOST_KEY_FRAME_WALL)
        if "screen" in row["kind"] and "small" not in row["kind"]:
            print(f"{row['name'] + ': bytes / TigerVNC with the client' + chr(39) + 's JPEG':<76} "
                  f"{row['byte_ratio']:9.3f}")
            verdicts.report(f"{row['name']}: bytes / TigerVNC's on a LAN", row["lan_byte_ratio"],
                            MOST_SCREEN_BYTES_LAN)
        verdicts.report(f"{row['name']}: the viewer's decoding CPU / TigerVNC's", row["decoding_ratio"],
                        MOST_SCREEN_DECODING if "screen" in row["kind"] else MOST_PHOTO_DECODING)
    verdicts.report("frames whose picture differs outside the JPEG tiles", sum(row["inexact"] for row in rows), 0)
    print(f"{verdicts.met} met, {verdicts.missed} missed, {verdicts.unknown} within the clocks' error")
    # The bounds are goals that the benchmark shows, not tests that fail the run.
    return 0


if __name__ == "__main__":
    sys.exit(main())
