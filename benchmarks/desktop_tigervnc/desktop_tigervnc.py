"""The desktop codec beside TigerVNC, in one run, workload by workload.

The client's replay (desktop_replay_bench.exe, under Wine) writes out every workload's pictures and change rectangles,
and TigerVNC's encoder pipeline replays the same ones natively (scripts/tigervnc builds it: native/TigerVncReplay.cpp).
Both stay running and answer one workload at a time, taken in turn, the client first in one run and TigerVNC first in
the next, so that a change in the machine's load falls on both; each figure is the median of the runs.

CORVANE_BENCH_RUNS sets the runs (6), CORVANE_BENCH_SECONDS the coding time a workload takes at least in each (0.3 s),
CORVANE_BENCH_WORKLOADS a few workloads by their names, separated by commas. CORVANE_BENCH_BEFORE names the build folder
of another version of the client, which then takes its turn in each run too, for a comparison of before and after.
"""

import os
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

# The targets (docs/benchmarks.md): CPU against TigerVNC's, a first frame's, a key frame's wall against
# TigerVNC's CPU, lossless bytes against TigerVNC's, and the viewer's decoding against TigerVNC's viewer.
MOST_CPU = 1.0
MOST_FIRST_FRAME_CPU = 1.3
MOST_KEY_FRAME_WALL = 0.5
MOST_SCREEN_BYTES = 0.6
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
        self.ready = line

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


def report(what, figure, target, most=True):
    met = figure <= target if most else figure >= target
    print(f"{what:<72} {figure:9.3f}  (at {'most' if most else 'least'} {target:g}: {'met' if met else 'MISSED'})")
    return met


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
        before = None
        if os.environ.get("CORVANE_BENCH_BEFORE"):
            before = Side("before", [os.path.join(ROOT, "scripts", "desktop"), "wine", "desktop_replay_bench.exe",
                                     "--serve"], cwd=os.path.join(os.environ["CORVANE_BENCH_BEFORE"], "benchmarks"),
                          env=env)
            sides.append(before)

        loads = [load()]
        figures = {name: ([], []) for name, _, _ in workloads}
        earlier = {name: [] for name, _, _ in workloads}
        for run in range(runs):
            for name, _, _ in workloads:
                ours, theirs = figures[name]
                turns = [(client, ours), (tigervnc, theirs)] + ([(before, earlier[name])] if before else [])
                # Each takes the first turn in some runs.
                turns = turns[run % len(turns):] + turns[:run % len(turns)]
                for side, results in turns:
                    results.append(side.run(name, seconds))
            loads.append(load())
            print(f"  run {run + 1} of {runs} done, load {loads[-1]:.1f}", flush=True)
    finally:
        for side in sides:
            side.close()
        shutil.rmtree(folder, ignore_errors=True)

    print(f"The client (32-bit, Wine; {client.ready}) beside TigerVNC {os.path.basename(os.path.dirname(comparator))}"
          f" (native 64-bit: ComparingUpdateTracker, EncodeManager with Tight, JPEG quality 75, 4:2:0), medians of "
          f"{runs} interleaved runs, load {min(loads):.1f} to {max(loads):.1f} on {os.cpu_count()} cores.")
    print("Per frame: CPU ms of all the process's threads (Linux's clocks; the Wine server's CPU for the client "
          "apart), wall ms, bytes, PSNR over the changed area; 'JPEG' is the CPU of one libjpeg-turbo JPEG of the "
          "changed pixels at quality 50 in each process, client / TigerVNC: the Wine and 32-bit factor.")
    header = (f"{'workload':<30} {'CPU':>8} {'TigerVNC':>8} {'ratio':>6} {'wall':>7} {'server':>7} {'bytes':>9} "
              f"{'TigerVNC':>9} {'ratio':>6} {'PSNR':>6} {'TigerVNC':>8} {'decode':>7} {'TigerVNC':>8} {'ratio':>6} "
              f"{'JPEG':>5}")
    print(header)
    rows = []
    for name, _, kind in workloads:
        ours, theirs = figures[name]
        row = {
            "name": name, "kind": kind,
            "cpu": median(ours, "cpu"), "wall": median(ours, "wall"), "server": median(ours, "server"),
            "bytes": median(ours, "bytes"), "psnr": median(ours, "psnr"),
            "decoding": median(ours, "decoding_cpu"), "inexact": max(run["inexact"] for run in ours),
            "their_cpu": median(theirs, "cpu"), "their_bytes": median(theirs, "bytes"),
            "their_psnr": median(theirs, "psnr"), "their_decoding": median(theirs, "decoding_cpu"),
            "jpeg": statistics.median(a["reference_cpu"] / b["reference_cpu"] for a, b in zip(ours, theirs)),
            # The ratios are those of each run's pair, taken together.
            "ratio": statistics.median(a["cpu"] / b["cpu"] for a, b in zip(ours, theirs)),
            "byte_ratio": median(ours, "bytes") / max(median(theirs, "bytes"), 1),
            "decoding_ratio": statistics.median(a["decoding_cpu"] / b["decoding_cpu"] for a, b in zip(ours, theirs)),
        }
        rows.append(row)
        psnr = "exact" if row["psnr"] >= 999 else f"{row['psnr']:.1f}"
        their_psnr = "exact" if row["their_psnr"] >= 999 else f"{row['their_psnr']:.1f}"
        print(f"{name:<30} {row['cpu']:8.3f} {row['their_cpu']:8.3f} {row['ratio']:6.2f} {row['wall']:7.3f} "
              f"{row['server']:7.3f} {row['bytes']:9.0f} {row['their_bytes']:9.0f} {row['byte_ratio']:6.2f} "
              f"{psnr:>6} {their_psnr:>8} {row['decoding']:7.3f} {row['their_decoding']:8.3f} "
              f"{row['decoding_ratio']:6.2f} {row['jpeg']:5.2f}")

    if before:
        print()
        print("Against the client before (CORVANE_BENCH_BEFORE), in the same runs: CPU and wall ms a frame, before and "
              "now, and the median of the runs' ratios of CPU, now / before; bytes before and now")
        for name, _, _ in workloads:
            ours, then = figures[name][0], earlier[name]
            print(f"{name:<30} {median(then, 'cpu'):8.3f} {median(ours, 'cpu'):8.3f}  {median(then, 'wall'):8.3f} "
                  f"{median(ours, 'wall'):8.3f}  "
                  f"{statistics.median(a['cpu'] / b['cpu'] for a, b in zip(ours, then)):6.2f}  "
                  f"{median(then, 'bytes'):9.0f} {median(ours, 'bytes'):9.0f}  decoding "
                  f"{median(then, 'decoding_cpu'):7.3f} {median(ours, 'decoding_cpu'):7.3f}")
        starts = [(name, median(figures[name][0], "starting_cpu"), median(earlier[name], "starting_cpu"))
                  for name, _, kind in workloads if "first" in kind]
        for name, now, then in starts:
            print(f"{name}: starting the compressor and the decompressor, CPU ms: before {then:.3f}, now {now:.3f}")
    else:
        for name, _, kind in workloads:
            if "first" in kind:
                print(f"{name}: starting the compressor and the decompressor, CPU ms: "
                      f"{median(figures[name][0], 'starting_cpu'):.3f}")

    print()
    met = True
    for row in rows:
        first = "first" in row["kind"]
        met &= report(f"{row['name']}: CPU / TigerVNC's", row["ratio"], MOST_FIRST_FRAME_CPU if first else MOST_CPU)
        if "key" in row["kind"]:
            met &= report(f"{row['name']}: wall / TigerVNC's CPU", row["wall"] / row["their_cpu"],
                          MOST_KEY_FRAME_WALL)
        if "screen" in row["kind"] and "small" not in row["kind"]:
            met &= report(f"{row['name']}: bytes / TigerVNC's", row["byte_ratio"], MOST_SCREEN_BYTES)
        if "screen" in row["kind"]:
            met &= report(f"{row['name']}: the viewer's decoding CPU / TigerVNC's", row["decoding_ratio"],
                          MOST_SCREEN_DECODING)
        else:
            met &= report(f"{row['name']}: the viewer's decoding CPU / TigerVNC's", row["decoding_ratio"],
                          MOST_PHOTO_DECODING)
    met &= report("frames whose picture differs outside the JPEG tiles", sum(row["inexact"] for row in rows), 0)
    # The bounds are goals that the benchmark shows, not tests that fail the run.
    return 0


if __name__ == "__main__":
    sys.exit(main())
