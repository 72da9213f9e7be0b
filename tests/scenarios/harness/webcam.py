"""Webcams in a meeting: the test cameras, the codec library that the server hands out, and the tiles of others.

The test cameras film red above blue, with a green bar that moves along the red half."""
from .paths import BUILD, windows_path
from .server import offer_downloads
from .waiting import wait_until

TEST_WEBCAMS = BUILD / "tests/test_webcams.dll"
LIBRARY = BUILD / "dist/libffmpeg.dll"
VIDEO_BUTTON, SHARE_WEBCAM = 2204, 2392
TILE = "CorvaneVideoTile"


def offer_codec_library(server_desktop):
    """Puts the codec library where a server started with the option returned serves it."""
    return offer_downloads(server_desktop, LIBRARY)


def install_test_webcams(pc):
    pc.run("wine", "regsvr32", "/s", windows_path(TEST_WEBCAMS))


def installed_library(pc):
    return next(pc.user_folder.rglob(f"Corvane/4.6.206.0/{LIBRARY.name}"), None)


def open_video_window(pc, webcam_on=False):
    """Clicks the toolbar's video button until the window shows. A new conference window may still move to its place
    under a click, which then misses the button; a click that hit it may take long to show the window on a busy
    machine, and a second one would hide it again. So the button is clicked where it has stayed since the last look,
    and again only once it has left the place of the last click.

    While another's webcam is on, a client whose video button was not used yet opens the window by itself as that
    picture arrives; a click at about that moment would close it again, so then the window is only waited for."""
    if webcam_on:
        return pc.wait_for("Video", cls="CorvaneVideoWindow").wait_for_the_window_manager()
    last = {"rect": None, "click": None}

    def shown():
        window = pc.find("Video", cls="CorvaneVideoWindow")
        button = pc.find(id=VIDEO_BUTTON)
        rect, last["rect"] = last["rect"], button and button.rect
        if window or not button or button.caption != "Show Video Window" or button.rect != rect:
            return window
        click = last["click"]
        if not click or not (rect.left <= click[0] < rect.right and rect.top <= click[1] < rect.bottom):
            last["click"] = rect.centre
            pc.click(*rect.centre)
        return None

    return wait_until(shown, f"the video window on {pc.name}'s screen").wait_for_the_window_manager()


def colour_of(pixel):
    red, green, blue = pixel
    strongest = max(pixel)
    if strongest < 120 or sorted(pixel)[1] > strongest * 0.6:
        return None
    return "red" if strongest == red else "green" if strongest == green else "blue"


def picture(pc, tile):
    """The colours of two rows of the tile's picture: a quarter and three quarters of the way down."""
    rect = tile.now().rect
    rows = []
    for fraction in (0.25, 0.7):
        y = rect.top + int(rect.height * fraction)
        line = pc.pixels(type(rect)(rect.left + 2, y, rect.right - 2, y + 1))
        rows.append([colour_of(tuple(line[i:i + 3])) for i in range(0, len(line), 3)])
    return rows


def wait_for_the_pattern(pc, sender):
    """Red above blue in the sender's tile, as filmed, with the green bar moving along the red half."""
    tile = pc.wait_for(sender, cls=TILE)

    def bar_position():
        top, bottom = picture(pc, tile)
        upright = top.count("red") > len(top) / 2 and bottom.count("blue") > len(bottom) / 2
        return top.index("green") if upright and "green" in top else None

    first = wait_until(bar_position, f"{sender}'s pattern, red above blue, on {pc.name}'s screen")
    wait_until(lambda: bar_position() not in (None, first), f"{sender}'s bar to move on {pc.name}'s screen")
