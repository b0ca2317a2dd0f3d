"""A generated include file compiled with Free Pascal into a program that shows the designed
screen: the demo of pascal/ in both variants shows the same cells, characters and colours, as
Loxtrim's canvas shows for the design, also for texts whose length differs from their Len.
Without fpc (Free Pascal) the test fails."""
import os
import shutil
import struct
import subprocess

import harness
from harness import Terminal

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PASCAL = os.path.join(REPO, "pascal")
TITLE = "** Loxtrim V1.3 Vistaform Utility **"

# ---- The design: a screen window with its frame corner at column 21, row 7, blue inside.

LEFT, TOP, RIGHT, BOTTOM, BACKGROUND = 21, 7, 60, 21, 1

# (Typ, row, column, attribute, length, text as code page 437 bytes); the first text is the
# one to wait for.
OBJECTS = [
    ("T", 8, 22, 0x1F, 10, b"Don't stop"),
    ("F", 10, 30, 0x4E, 14, b""),
    ("H", 12, 22, 0x9E, 4, b"'Hi'"),            # blinking yellow on blue
    ("T", 14, 24, 0x2F, 6, b"Caf\x82 \xb1"),    # an e acute and a shaded block
    ("V", 9, 50, 0x1A, 4, b"V\xba'V"),          # downwards, with a double bar
    ("X", 16, 30, 0x1F, 4, b"gone"),            # deleted: neither drawn nor written
]

# Texts whose Len differs from their length, as a screen file from elsewhere may hold them:
# both programs draw each text at its own length.
OTHER_LENGTHS = [
    ("T", 10, 22, 0x2F, 20, b"Short"),
    ("T", 8, 22, 0x1F, 4, b"Longer than its Len"),
    ("H", 12, 22, 0x1E, 2, b"\xcd" * 6),
    ("H", 13, 22, 0x1E, 30, b"\xc4\xc4"),
    ("T", 16, 75, 0x4F, 3, b"Wraps past 80"),  # on at the start of row 17
    ("T", 18, 30, 0x1F, 0, b"Len 0"),
]

RECORD_BYTES = 90


def record(typ, row, col, atr, length, text):
    body = typ.encode("ascii") + struct.pack("<hhhh", row, col, atr, length)
    body += bytes([len(text)]) + text.ljust(80, b"\0")
    assert len(body) == RECORD_BYTES
    return body


def screen_file(objects):
    """The design's screen file: the header with the screen window, then the objects."""
    header = b"B" + struct.pack("<hhh", LEFT, RIGHT, BACKGROUND) + bytes([BOTTOM, TOP])
    header += bytes([15]) + b"ValidScreenFile"
    return header.ljust(RECORD_BYTES, b"\0") + b"".join(record(*o) for o in objects)


def along(col, row, count):
    """`count` cells from (col, row) to the right, past column 80 on at the next row's start."""
    return [((col - 1 + i) % 80 + 1, row + (col - 1 + i) // 80) for i in range(count)]


def object_places(objects):
    """The cells the live objects draw, later objects over earlier ones."""
    places = []
    for typ, row, col, _, length, text in objects:
        if typ in ("T", "H"):
            places += along(col, row, len(text))
        elif typ == "F":
            places += along(col, row, length)
        elif typ == "V":
            places += [(col, row + i) for i in range(len(text))]
    return sorted(set(places))


def len_places(objects):
    """The cells of the texts' Len that their text does not reach: blank in the window."""
    drawn = set(object_places(objects))
    places = []
    for typ, row, col, _, length, text in objects:
        if typ in ("T", "H"):
            places += [p for p in along(col, row, length) if p not in drawn]
    return sorted(set(places))


def shown(cell):
    return cell.char, cell.fg_pc, cell.bg_pc, cell.blink


# ---- Loxtrim: the canvas of the design, and the include file in both variants.

def wait_for_include(path, start, terminal):
    def written(_):
        if not os.path.exists(path):
            return False
        with open(path, "rb") as f:
            data = f.read()
        return data.startswith(start) and data.endswith(b"End; {DemoScreen}\r\n")
    terminal.wait_until(written, "%s starting with %r" % (path, start))
    with open(path, "rb") as f:
        return f.read()


def make_procedures(terminal, overlay, overwrite):
    terminal.send_text("4")
    terminal.wait_for_text("Include file name :")
    terminal.send_keys("Enter")
    if overwrite:
        terminal.wait_for_text("Overwrite file? (Y/N)")
        terminal.send_text("y")
    terminal.wait_for_text("Procedure name :")
    terminal.send_text("DemoScreen")
    terminal.send_keys("Enter")
    terminal.wait_for_text("Overlay? :")
    terminal.send_text("y" if overlay else "n")


def marker(objects):
    return objects[0][5].decode("ascii")


def canvas_and_include_files(build, directory, objects):
    """Loads the design, captures the canvas, writes both include files; returns the canvas
    and the two files' texts."""
    with open(os.path.join(directory, "SCREEN.DAT"), "wb") as f:
        f.write(screen_file(objects))
    include = os.path.join(directory, "SCREEN.INC")
    with Terminal([build.program("loxtrim")], cwd=directory) as terminal:
        terminal.wait_for_text(TITLE)
        terminal.send_text("1")
        terminal.send_keys("Enter")
        canvas = terminal.wait_until(lambda s: marker(objects) in s and TITLE not in s, "the canvas")
        terminal.send_keys("F10")
        terminal.wait_for_text(TITLE)
        make_procedures(terminal, overlay=True, overwrite=False)
        overlay = wait_for_include(include, b"Overlay Procedure DemoScreen(WinNum:Integer);\r\n", terminal)
        make_procedures(terminal, overlay=False, overwrite=True)
        display = wait_for_include(include, b"Procedure DemoScreen;\r\n", terminal)
        terminal.send_text("q")
        terminal.wait_for_end()
    return canvas, overlay, display


# ---- The demo.

def compile_demo(include_text, overlay):
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "SCREEN.INC"), "wb") as f:
        f.write(include_text)
    program = os.path.join(directory, "demo")
    command = ["fpc", "-Fu" + PASCAL, "-Fi" + directory, "-FU" + directory, "-o" + program,
               os.path.join(PASCAL, "demo.pas")]
    if overlay:
        command.insert(1, "-dOVERLAY_VARIANT")
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    assert done.returncode == 0, done.stdout.decode("utf-8", "replace")
    return program


def demo_screen(program, objects):
    arguments = [program, str(LEFT), str(TOP), str(RIGHT), str(BOTTOM), str(BACKGROUND)]
    # Free Pascal's Video unit sends bright colours as such to an xterm, and UTF-8 glyphs when
    # the locale says UTF-8.
    with Terminal(arguments, env={"TERM": "xterm", "LANG": "C.UTF-8", "LC_ALL": None}) as terminal:
        screen = terminal.wait_for_text(marker(objects))
        terminal.send_keys("Enter")
        status, _ = terminal.wait_for_end()
        assert status == 0, "the demo ended with %s" % status
    return screen


def check_same_cells(canvas, screen, variant, objects):
    for column, row in object_places(objects):
        assert shown(screen.cell(column, row)) == shown(canvas.cell(column, row)), (
            variant, column, row, screen.cell(column, row), canvas.cell(column, row), str(screen))
    for column, row in len_places(objects):
        for cell in (screen.cell(column, row), canvas.cell(column, row)):
            assert (cell.char, cell.bg_pc) == (" ", BACKGROUND), (variant, column, row, cell, str(screen))
    corner = screen.cell(LEFT, TOP).char
    assert corner == "┌", (variant, "the frame corner is the screen window's top-left", corner)
    for column, row in ((LEFT + 1, BOTTOM - 1), (RIGHT - 1, BOTTOM - 1), (45, 17)):
        assert screen.cell(column, row).char == " " and screen.cell(column, row).bg_pc == BACKGROUND, (
            variant, column, row, screen.cell(column, row))
        assert canvas.cell(column, row).bg_pc == BACKGROUND, (column, row, canvas.cell(column, row))
    assert "gone" not in screen and "gone" not in canvas


def check_demo_against_canvas(build, objects):
    assert shutil.which("fpc") is not None, "the test needs fpc: install Free Pascal (apt-get install fp-compiler)"
    canvas, overlay, display = canvas_and_include_files(build, harness.temporary_directory(), objects)
    for variant, text in (("overlay", overlay), ("display", display)):
        screen = demo_screen(compile_demo(text, variant == "overlay"), objects)
        check_same_cells(canvas, screen, variant, objects)


def test_the_demo_shows_the_cells_the_canvas_shows_in_both_variants(build):
    check_demo_against_canvas(build, OBJECTS)


def test_texts_whose_length_differs_from_their_len_look_the_same_in_the_demo_and_on_the_canvas(build):
    check_demo_against_canvas(build, OTHER_LENGTHS)


if __name__ == "__main__":
    harness.main(globals())
