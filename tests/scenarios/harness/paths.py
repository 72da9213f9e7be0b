import os
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
BUILD = Path(os.environ.get("CORVANE_BUILD", ROOT / "build"))
SCREENSHOTS = BUILD / "screenshots"


def windows_path(path):
    """The name under which a Windows program reaches a file of this machine."""
    return "Z:" + str(path).replace("/", "\\")
