"""The HTML and SVG pictures of `loxtrim --show` as a person sees them in a real browser: every
foreground and background in the VGA palette, frames whose lines join across cells, blinking
cells shown in their still form, the monochrome display's look, and the HTML page and the SVG
image showing the same pixels. One start of headless Chromium takes all four pictures."""
import os
import struct
import subprocess
import xml.etree.ElementTree as ElementTree

import browser
import harness

CELL_W, CELL_H = 10, 20
WIDTH, HEIGHT = 800, 500
RECORD_BYTES = 90

VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
GREY, WHITE, BLACK = VGA[7], VGA[15], VGA[0]

FULL_BLOCK = 0xDB
FRAME_ATTR = 0x1E  # yellow on blue
# Boxes of line characters: (left column, top row, the rows as code page 437 bytes).
SINGLE_BOX = (42, 3, [b"\xda\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xbf", b"\xb3   \xb3   \xb3", b"\xc3\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xb4",
                      b"\xb3   \xb3   \xb3", b"\xc0\xc4\xc4\xc4\xc1\xc4\xc4\xc4\xd9"])
DOUBLE_BOX = (55, 3, [b"\xc9\xcd\xcd\xcd\xcb\xcd\xcd\xcd\xbb", b"\xba   \xba   \xba", b"\xcc\xcd\xcd\xcd\xce\xcd\xcd\xcd\xb9",
                      b"\xba   \xba   \xba", b"\xc8\xcd\xcd\xcd\xca\xcd\xcd\xcd\xbc"])
BLINK_ROW, BLINK_COLUMN, BLINK_ATTR = 20, 42, 0xCE  # a blinking block, yellow on red


def record(typ, row, col, atr, text):
    body = typ.encode("ascii") + struct.pack("<hhhh", row, col, atr, len(text))
    return body + bytes([len(text)]) + text.ljust(80, b"\0")


def grid_cell(foreground, background):
    """The column and row of a colour pair: a block in the foreground, then a blank."""
    return 2 + background * 4, 2 + foreground


def screen_file():
    """The whole screen in blue; every colour pair, two boxes of lines and a blinking block."""
    header = b"B" + struct.pack("<hhh", 1, 80, 1) + bytes([25, 1]) + bytes([15]) + b"ValidScreenFile"
    objects = []
    for foreground in range(16):
        for background in range(8):
            column, row = grid_cell(foreground, background)
            objects.append(record("T", row, column, background * 16 + foreground, bytes([FULL_BLOCK, 0x20])))
    for column, top, rows in (SINGLE_BOX, DOUBLE_BOX):
        for i, text in enumerate(rows):
            objects.append(record("T", top + i, column, FRAME_ATTR, text))
    objects.append(record("T", BLINK_ROW, BLINK_COLUMN, BLINK_ATTR, bytes([FULL_BLOCK])))
    objects.append(record("T", 22, 42, 0x1F, b"Mono: normal"))
    objects.append(record("T", 23, 42, 0x0F, b"intense"))
    objects.append(record("T", 24, 42, 0x70, b"reverse"))
    return header.ljust(RECORD_BYTES, b"\0") + b"".join(objects)


def show(build, path, picture_format, directory, mono):
    env = dict(os.environ)
    for name in ("NO_COLOR", "DOS_DISPLAY", "COLORTERM"):
        env.pop(name, None)
    if mono:
        env["DOS_DISPLAY"] = "mono"
    done = subprocess.run([build.program("loxtrim"), "--show", path, "--format", picture_format], cwd=directory,
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    assert done.returncode == 0 and done.stderr == b"", done
    return done.stdout


_shots = {}


def pictures(build):
    """The four pictures in one screenshot: colour HTML, colour SVG, monochrome HTML and SVG."""
    if "shot" in _shots:
        return _shots["shot"]
    directory = harness.temporary_directory()
    path = os.path.join(directory, "TEST.DAT")
    with open(path, "wb") as f:
        f.write(screen_file())
    names = []
    for mono in (False, True):
        for picture_format in ("html", "svg"):
            name = "%s.%s" % ("mono" if mono else "colour", picture_format)
            with open(os.path.join(directory, name), "wb") as f:
                f.write(show(build, path, picture_format, directory, mono))
            names.append(name)
    for name in names:
        if name.endswith(".svg"):
            ElementTree.parse(os.path.join(directory, name))  # well-formed XML, or the test fails here
    frames = "".join('<iframe src="%s"></iframe>' % n if n.endswith(".html") else '<img src="%s">' % n for n in names)
    page = os.path.join(directory, "all.html")
    with open(page, "w") as f:
        f.write('<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{margin:0;background:#808080;'
                'display:grid;grid-template-columns:800px 800px}iframe,img{display:block;border:0;width:800px;'
                'height:500px}</style></head><body>%s</body></html>' % frames)
    shot = browser.screenshot(page, 2 * WIDTH, 2 * HEIGHT, reduced_motion=True)
    _shots["shot"] = {
        "colour.html": shot.crop(0, 0, WIDTH, HEIGHT), "colour.svg": shot.crop(WIDTH, 0, WIDTH, HEIGHT),
        "mono.html": shot.crop(0, HEIGHT, WIDTH, HEIGHT), "mono.svg": shot.crop(WIDTH, HEIGHT, WIDTH, HEIGHT),
    }
    return _shots["shot"]


def middle(image, column, row):
    return image.pixel((column - 1) * CELL_W + CELL_W // 2, (row - 1) * CELL_H + CELL_H // 2)


def test_every_foreground_and_background_shows_its_vga_colour(build):
    for name in ("colour.html", "colour.svg"):
        image = pictures(build)[name]
        for foreground in range(16):
            for background in range(8):
                column, row = grid_cell(foreground, background)
                assert middle(image, column, row) == VGA[foreground], (name, foreground, background)
                assert middle(image, column + 1, row) == VGA[background], (name, foreground, background)
                assert image.pixel((column - 1) * CELL_W, (row - 1) * CELL_H) == VGA[foreground], \
                    (name, "the block fills its cell", foreground, background)


def gaps_between_cells(image, column, top, rows, across):
    """The pixels where two neighbouring cells of a box's lines should meet but do not, with
    the number of pixels looked at: two on each side of every boundary, on every stroke."""
    gaps, looked = [], 0
    colour = VGA[FRAME_ATTR & 0x0F]
    width = len(rows[0])
    for i in (0, len(rows) // 2, len(rows) - 1):  # the top, middle and bottom lines
        for j in range(1, width):
            boundary = (column - 1 + j) * CELL_W
            for offset in across["rows"]:
                for x in range(boundary - 2, boundary + 2):
                    looked += 1
                    if image.pixel(x, (top + i - 1) * CELL_H + offset) != colour:
                        gaps.append((x, (top + i - 1) * CELL_H + offset))
    for j in (0, width // 2, width - 1):  # the left, middle and right lines
        for i in range(1, len(rows)):
            boundary = (top - 1 + i) * CELL_H
            for offset in across["columns"]:
                for y in range(boundary - 2, boundary + 2):
                    looked += 1
                    if image.pixel((column + j - 1) * CELL_W + offset, y) != colour:
                        gaps.append(((column + j - 1) * CELL_W + offset, y))
    return gaps, looked


def test_the_lines_of_single_and_double_frames_join_across_cells(build):
    single = {"rows": (9, 10), "columns": (4, 5)}
    double = {"rows": (7, 8, 11, 12), "columns": (2, 3, 6, 7)}
    for name in ("colour.html", "colour.svg"):
        image = pictures(build)[name]
        for (column, top, rows), across in ((SINGLE_BOX, single), (DOUBLE_BOX, double)):
            gaps, looked = gaps_between_cells(image, column, top, rows, across)
            assert looked > 200 and gaps == [], (name, column, "gaps in the lines at", gaps[:10])
        # Between the two lines of a double frame lies the background.
        column, top, _ = DOUBLE_BOX
        assert image.pixel((column + 1) * CELL_W, (top - 1) * CELL_H + 10) == VGA[1], name


def test_a_blinking_cell_shows_its_foreground_in_the_still_form(build):
    for name in ("colour.html", "colour.svg"):
        assert middle(pictures(build)[name], BLINK_COLUMN, BLINK_ROW) == VGA[BLINK_ATTR & 0x0F], name


def test_a_monochrome_display_shows_grey_white_and_reverse_on_black(build):
    for name in ("mono.html", "mono.svg"):
        image = pictures(build)[name]
        # A colour pair's block in light grey or white, its background black, the screen
        # window an outline no longer filled with blue.
        column, row = grid_cell(7, 1)
        assert middle(image, column, row) == GREY and middle(image, column + 1, row) == BLACK, name
        column, row = grid_cell(15, 2)
        assert middle(image, column, row) == WHITE, name
        column, row = grid_cell(0, 7)
        assert middle(image, column, row) == BLACK and middle(image, column + 1, row) == GREY, (name, "reverse")
        assert middle(image, 60, 15) == BLACK, name
        assert middle(image, 1, 1) == GREY and middle(image, 80, 13) == GREY, (name, "the outline")
        corner = lambda column, row: image.pixel((column - 1) * CELL_W, (row - 1) * CELL_H)
        assert corner(42, 24) == GREY and corner(42 + 8, 24) == BLACK, (name, "reverse, then black again")
        assert corner(42, 23) == BLACK, name


def test_the_html_page_and_the_svg_image_show_the_same_pixels(build):
    for mode in ("colour", "mono"):
        html, svg = pictures(build)[mode + ".html"], pictures(build)[mode + ".svg"]
        differing = 0
        total = 0
        for y in range(HEIGHT):
            for x in range(WIDTH):
                a, b = html.pixel(x, y), svg.pixel(x, y)
                total += max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
                if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > 64:
                    differing += 1
        # Glyph edges may be smoothed a shade differently; nothing more.
        assert differing <= WIDTH * HEIGHT // 1000, (mode, differing, "pixels differ")
        assert total / (WIDTH * HEIGHT) < 1.0, (mode, total / (WIDTH * HEIGHT))


if __name__ == "__main__":
    harness.main(globals())
