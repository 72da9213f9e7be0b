#!/usr/bin/env python3
"""Renders an SVG drawing as a Windows resource: render_art.py DRAWING.svg OUTPUT

The output's extension chooses the format: png, bmp, ico, cur or gif. An output named "button@hover.png" shows the
drawing's elements of class "hover"; elements of class "variant" are otherwise hidden. A png named "button.2x.png" is
drawn at twice the drawing's size, for screens of more than 96 dpi.

Attributes of the <svg> element:
  data-sizes="16 32 48"      ico: the sizes to include (the drawing's width)
  data-hotspot="3,4"         cur: the hot spot (0,0)
  data-background="#ff00ff"  bmp, gif: the colour behind the drawing (white); "none" keeps the alpha channel
  data-frames="8"            gif: the number of frames; frame N shows the variant "frameN", counted from 0
  data-delay="10"            gif: hundredths of a second for each frame (10)
"""
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.etree import ElementTree


def run(*command):
    subprocess.run([str(word) for word in command], check=True)


class Drawing:
    def __init__(self, path, scratch):
        self.path = path
        self.scratch = scratch
        self.attributes = ElementTree.parse(path).getroot().attrib

    def option(self, name, default):
        return self.attributes.get("data-" + name, default)

    def rasterise(self, variant, size=None, zoom=1):
        style = self.scratch / "variant.css"
        style.write_text(".variant { display: none }" + (f" .variant.{variant} {{ display: inline }}" if variant else ""))
        picture = self.scratch / f"{variant}-{size}-{zoom}.png"
        scale = ["-w", size, "-h", size] if size else ["--zoom", zoom]
        run("rsvg-convert", "--stylesheet", style, *scale, "-o", picture, self.path)
        return picture


def write_png(drawing, variant, output):
    zoom = 2 if ".2x" in output.suffixes else 1
    output.write_bytes(drawing.rasterise(variant, zoom=zoom).read_bytes())


def write_bmp(drawing, variant, output):
    background = drawing.option("background", "white")
    if background == "none":
        pixels = ["-define", "bmp3:alpha=true", "-type", "TrueColorAlpha"]
    else:
        pixels = ["-background", background, "-alpha", "remove", "-alpha", "off", "-type", "TrueColor"]
    run("convert", drawing.rasterise(variant), *pixels, f"BMP3:{output}")


def write_ico(drawing, variant, output):
    sizes = drawing.option("sizes", "").split() or [None]
    run("icotool", "--create", "--bit-depth=32", "-o", output, *(drawing.rasterise(variant, size) for size in sizes))


def write_cur(drawing, variant, output):
    x, y = drawing.option("hotspot", "0,0").split(",")
    run("icotool", "--create", "--cursor", "--bit-depth=32", "-X", x, "-Y", y, "-o", output, drawing.rasterise(variant))


def write_gif(drawing, _variant, output):
    frames = [drawing.rasterise(f"frame{index}") for index in range(int(drawing.option("frames", "1")))]
    background = drawing.option("background", "white")
    flatten = [] if background == "none" else ["-background", background, "-alpha", "remove"]
    run("convert", "-dispose", "background", "-delay", drawing.option("delay", "10"), "-loop", "0", *frames, *flatten, output)


WRITERS = {".png": write_png, ".bmp": write_bmp, ".ico": write_ico, ".cur": write_cur, ".gif": write_gif}


def main():
    source, output = map(Path, sys.argv[1:])
    output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        WRITERS[output.suffix](Drawing(source, Path(scratch)), output.name.partition(".")[0].partition("@")[2], output)


if __name__ == "__main__":
    main()
