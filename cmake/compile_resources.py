"""Runs the resource compiler, given as the command line, and fails where it warned of two resources of one type with
one number: windres keeps the first and only warns ("duplicate value"), so that a new dialog that took a number in
use would build and open the other's template."""
import os
import re
import subprocess
import sys

# windres: warning: TYPE: NAME: LANGUAGE: duplicate value
DUPLICATE = re.compile(r"warning: (.+): (.+): (\d+): duplicate value$")
TYPES = {"1": "cursor", "2": "bitmap", "3": "icon", "4": "menu", "5": "dialog", "6": "string table block",
         "9": "accelerator table", "10": "data resource", "12": "cursor group", "14": "icon group",
         "16": "version resource", "24": "manifest"}


def main():
    done = subprocess.run(sys.argv[1:], stderr=subprocess.PIPE, text=True)
    sys.stderr.write(done.stderr)
    duplicates = [match.groups() for line in done.stderr.splitlines() if (match := DUPLICATE.search(line))]
    for kind, name, _ in duplicates:
        kind = TYPES.get(kind, f"resource of type {kind}")
        print(f"error: two of the {kind}s have the number {name}: give one of them a number that no other {kind} "
              "takes (docs/building.md says how to choose one)", file=sys.stderr)
    if duplicates and sys.argv[-1].endswith((".obj", ".o", ".res")) and os.path.exists(sys.argv[-1]):
        os.remove(sys.argv[-1])
    sys.exit(done.returncode or (1 if duplicates else 0))


main()
