"""Every JPEG strip that the presenter writes is baseline JFIF that another decoder reads: the strips of real screens
at every depth (jpegstrips/Main.cpp says which), decoded by libjpeg-turbo's djpeg."""
import re
import subprocess
import tempfile
import unittest
from collections import Counter
from pathlib import Path

from harness.paths import BUILD, ROOT, windows_path

PROGRAM = BUILD / "tests/jpeg_strips.exe"
DEPTHS = (8, 16, 24, 32)
STRIP = re.compile(r"^(?P<coding>.+-(?P<depth>\d+)bit(?P<short>-short)?)-(?P<frame>\d+)-(?P<strip>\d+)-"
                   r"(?P<width>\d+)x(?P<height>\d+)\.jpg$")
SOI, APP0, SOS, SOF0 = 0xD8, 0xE0, 0xDA, 0xC0
# The markers of C0 to CF that start no frame: the Huffman tables, a reserved one, and the arithmetic conditioning.
NOT_FRAMES = {0xC4, 0xC8, 0xCC}
# Luminance at full resolution and both colours at half each way (4:2:0), as horizontal and vertical factors in a byte.
SAMPLING = [0x22, 0x11, 0x11]
PNM = re.compile(rb"^P6\s+(\d+)\s+(\d+)\s+255\s")


def frame_problem(stream):
    """What keeps the stream from being baseline JFIF of 8-bit colour at half resolution, or None."""
    if stream[:2] != bytes([0xFF, SOI]):
        return "it does not begin with SOI"
    if stream[2:4] != bytes([0xFF, APP0]) or stream[6:11] != b"JFIF\0":
        return "no APP0 JFIF marker right after SOI"
    position, frames = 2, []
    while True:
        if position + 4 > len(stream) or stream[position] != 0xFF:
            return f"no marker at byte {position} before the scan"
        marker = stream[position + 1]
        if marker == SOS:
            break
        length = int.from_bytes(stream[position + 2:position + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in NOT_FRAMES:
            frames.append((marker, stream[position + 4:position + 2 + length]))
        position += 2 + length
    if [marker for marker, _ in frames] != [SOF0]:
        found = ", ".join(f"SOF{marker - SOF0}" for marker, _ in frames) or "none"
        return f"its frames are {found}, not one SOF0"
    header = frames[0][1]
    precision, components = header[0], header[5]
    sampling = [header[6 + 3 * component + 1] for component in range(components)]
    if precision != 8 or sampling != SAMPLING:
        return (f"{precision}-bit precision and sampling {' '.join(f'{factor:02x}' for factor in sampling)}, "
                "not 8 and 22 11 11")
    return None


def decoding_problem(path, width, height):
    """What djpeg reports of the strip, or None when it decodes it cleanly to its size."""
    decoded = subprocess.run(["djpeg", "-pnm", path], stdin=subprocess.DEVNULL, capture_output=True)
    if decoded.returncode != 0 or decoded.stderr:
        return f"djpeg ended with {decoded.returncode}: {decoded.stderr.decode(errors='replace').strip()}"
    size = PNM.match(decoded.stdout)
    if not size:
        return f"djpeg wrote no colour picture but {decoded.stdout[:16]!r}"
    if (int(size[1]), int(size[2])) != (width, height):
        return f"djpeg decoded {size[1].decode()}x{size[2].decode()}"
    return None


class JpegStrips(unittest.TestCase):
    def test_every_strip_of_real_screens_is_baseline_jfif_that_djpeg_decodes(self):
        with tempfile.TemporaryDirectory() as folder:
            written = subprocess.run([ROOT / "scripts/desktop", "wine", PROGRAM, windows_path(folder)],
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True)
            print(written.stdout, end="")
            self.assertEqual(written.returncode, 0, f"{PROGRAM.name} failed:\n{written.stdout}{written.stderr}")
            paths = sorted(Path(folder).glob("*.jpg"))
            strips = [(path, STRIP.match(path.name)) for path in paths]
            self.assertTrue(all(name for _, name in strips), "strips of unknown names")
            counts = Counter((int(name["depth"]), bool(name["short"])) for _, name in strips)
            print("Strips at each depth:", ", ".join(f"{depth} bits{' short' if short else ''}: {count}"
                                                    for (depth, short), count in sorted(counts.items())))
            self.assertEqual({depth for depth, _ in counts}, set(DEPTHS), "depths without strips")
            self.assertIn(True, {short for _, short in counts}, "no strips in the short form")

            failures = []
            for path, name in strips:
                problem = (frame_problem(path.read_bytes()) or
                           decoding_problem(path, int(name["width"]), int(name["height"])))
                if problem:
                    failures.append(f"{path.name}: {problem}")
            if failures:
                self.fail(f"{len(failures)} of {len(strips)} strips are not baseline JFIF that djpeg decodes:\n" +
                          "\n".join(failures[:20]))
