"""Both programs in a real xterm, with real X key events: Loxtrim's exact VGA colours although
xterm drops COLORTERM, its keyboard protocol (Ctrl+Enter in a field), the shell of key 8 on a
page in xterm's own colours, its frames in single lines from the line-drawing set in a locale
that is not UTF-8; FENOX's Backspace in both settings of xterm's backarrow key, its Ctrl+H and
its Alt keys; and xterm's modes as they were after each program."""
import os
import shlex
import sys

import harness
import xterm

TITLE_ROW = 8
# The menu window: columns 21-60, rows 7-21; its interior starts at (22, 8).
X1, Y1 = 21, 7
VGA = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
BLACK, BLUE, CYAN, RED, GREY, YELLOW, WHITE = 0, 1, 3, 4, 7, 14, 15
XTERM_BACKGROUND = (0xFF, 0xFF, 0xFF)  # a default xterm: black on white
REPORT_MODES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "report_modes.py")
# xterm's backarrow key sending BS (DECBKM set), whatever the tty's erase byte.
BACKARROW_SENDS_BS = ("*backarrowKeyIsErase: false", "*backarrowKey: true")


def q(path):
    return shlex.quote(path)


def report_modes(directory, name):
    return "%s %s %s" % (q(sys.executable), q(REPORT_MODES), q(os.path.join(directory, name)))


def mode_answers(directory, name):
    return harness.wait_for_file(os.path.join(directory, name))


def make_files(work):
    os.makedirs(work)
    for name in ("alpha.txt", "beta.txt", "gamma.txt"):
        with open(os.path.join(work, name), "wb") as f:
            f.write(name.encode())


def check_colour(term, picture, column, row, background, foreground=None):
    bg, fg = term.cell_colours(picture, column, row)
    assert bg == VGA[background], "cell %d,%d: background %s, not VGA %d %s" % (column, row, bg, background, VGA[background])
    if foreground is not None:
        assert fg == VGA[foreground], "cell %d,%d: foreground %s, not VGA %d %s" % (column, row, fg, foreground, VGA[foreground])


def menu_shown(term):
    return lambda p: term.cell_colours(p, X1 + 1, Y1 + 1)[0] == VGA[BLUE]


def check_menu_colours(term, picture):
    check_colour(term, picture, X1, Y1 + 5, RED, YELLOW)         # the frame's side
    check_colour(term, picture, X1 + 1, Y1 + 1, BLUE, WHITE)     # "** Loxtrim..."
    check_colour(term, picture, X1 + 22, Y1 + 3, RED)            # the file name's bar
    check_colour(term, picture, X1 + 5, Y1 + 8, RED)             # a corner's bar
    check_colour(term, picture, X1 - 1, Y1 + 5, BLACK)           # the black page beside it


def define_window_going_back_with_ctrl_enter(term):
    """3 with the corners 9,10 - 15,50 and a cyan background; Ctrl+Enter in the second field
    goes back to the first, so that the first value typed (5) is replaced by 9."""
    term.keys("3")
    term.keys("ctrl+x", "5", "Return")
    term.keys("ctrl+Return")
    for value in ("9", "1 0", "1 5", "5 0"):
        term.keys("ctrl+x", *value.split(), "Return")
    term.keys("Down", "Down", "Down", "Return")
    return term.wait_for_picture(lambda p: term.cell_colours(p, 10, 9)[0] == VGA[CYAN], "the cyan screen window")


def check_colour_chart(term, picture):
    """Chart cell k shows " A1B2C3 " in foreground k div 8 on background k mod 8, from (8, 6)."""
    for k in range(128):
        foreground, background = k // 8, k % 8
        column, row = 8 + 8 * (k % 8), 6 + k // 8
        check_colour(term, picture, column, row, background)
        if foreground != background:
            check_colour(term, picture, column + 1, row, background, foreground)  # the A


def test_loxtrim_and_fenox_in_a_default_xterm(build):
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    make_files(work)
    loxtrim, fenox = q(build.program("loxtrim")), q(build.program("fenox"))
    script = "; ".join([
        report_modes(root, "before-loxtrim"),
        loxtrim,
        report_modes(root, "after-loxtrim"),
        "env -u XTERM_VERSION " + loxtrim,                    # xterm asked at start instead
        "printf '\\033[?1039h'",                              # the user's own Alt setting
        report_modes(root, "before-fenox"),
        fenox + " -?",
        report_modes(root, "after-fenox"),
    ])
    env = {"DOS_DRIVES": "C=" + root, "SHELL": "/bin/sh"}
    with xterm.XServer() as server, xterm.XTerm(server, script, env=env, cwd=work) as term:
        # Loxtrim's menu and colour chart in the exact VGA colours, without COLORTERM.
        picture = term.wait_for_picture(menu_shown(term), "Loxtrim's menu")
        check_menu_colours(term, picture)

        # Key 8: the shell gets a page in xterm's own colours.
        term.keys("8")
        picture = term.wait_for_picture(lambda p: term.cell_colours(p, X1 + 1, Y1 + 1)[0] != VGA[BLUE], "the shell")
        for column, row in ((1, 1), (40, 2), (1, 12), (80, 25)):
            assert term.cell_colours(picture, column, row)[0] == XTERM_BACKGROUND, \
                "cell %d,%d of the shell's page: %s" % (column, row, term.cell_colours(picture, column, row))
        term.type("exit\n")
        term.wait_for_picture(menu_shown(term), "the menu after the shell")

        picture = define_window_going_back_with_ctrl_enter(term)
        check_colour(term, picture, 50, 15, CYAN)
        check_colour(term, picture, 10, 8, BLACK)   # the first value was replaced after Ctrl+Enter
        check_colour(term, picture, 51, 15, BLACK)
        term.keys("F2")
        picture = term.wait_for_picture(lambda p: term.cell_colours(p, 8 + 8 * 7, 6 + 15)[0] == VGA[GREY],
                                        "the colour chart")
        check_colour_chart(term, picture)
        term.keys("x", "F10")
        term.wait_for_picture(menu_shown(term), "the menu after the canvas")
        term.keys("q")
        before, after = mode_answers(root, "before-loxtrim"), mode_answers(root, "after-loxtrim")
        assert after == before, (before, after)

        # Without XTERM_VERSION, xterm's answer to the start-up query gives the same colours.
        picture = term.wait_for_picture(menu_shown(term), "Loxtrim's menu, asked")
        check_menu_colours(term, picture)
        term.keys("q")

        # FENOX: Backspace and Ctrl+H go back; Alt+A is a zero and its scan code.
        log = term.wait_for_log(lambda log: b"C:ALPHA   .TXT" in log and log.endswith(b"[ ]\b\b"), "FENOX's first entry")
        backs = log.count(b"B]ack")
        term.keys("space")
        term.wait_for_log(lambda log: b"C:BETA    .TXT" in log, "the second entry")
        term.keys("BackSpace")
        term.wait_for_log(lambda log: log.count(b"B]ack") == backs + 1, "Back by Backspace")
        term.keys("ctrl+h")
        term.wait_for_log(lambda log: log.count(b"B]ack") == backs + 2, "Back by Ctrl+H")
        before_alt = len(term.log())
        term.keys("alt+a", "i")
        log = term.wait_for_log(lambda log: b"I]nfo" in log[before_alt:], "Info after Alt+A")
        assert log[before_alt:].count(b"] Illegal command") == 2, log[before_alt:]
        term.keys("x")
        term.wait_for_end()
        log = term.log()
    log.decode("utf-8")  # nothing written is invalid UTF-8
    before, after = mode_answers(root, "before-fenox"), mode_answers(root, "after-fenox")
    assert after == before, (before, after)
    assert b"\x1b[?1036;2$y" in after and b"\x1b[?1039;1$y" in after, after


def lines_at_edges(term, picture, column, row):
    """How many lines of a cell's glyph reach each of its edges: left, right, top, bottom."""
    width, height = term.cell_width, term.cell_height
    pixels = term.cell_pixels(picture, column, row)
    _, foreground = term.cell_colours(picture, column, row)

    def runs(edge):
        count, inside = 0, False
        for pixel in edge:
            if pixel == foreground and not inside:
                count += 1
            inside = pixel == foreground
        return count

    def at(x, y):
        return pixels[y * width + x]

    return (runs([at(0, y) for y in range(height)]), runs([at(width - 1, y) for y in range(height)]),
            runs([at(x, 0) for x in range(width)]), runs([at(x, height - 1) for x in range(width)]))


def test_loxtrim_frames_its_menu_with_single_lines_in_a_locale_without_utf8(build):
    root = harness.temporary_directory()
    with xterm.XServer() as server, xterm.XTerm(server, "LC_ALL=C " + q(build.program("loxtrim")), cwd=root) as term:
        picture = term.wait_for_picture(menu_shown(term), "Loxtrim's menu")
        check_menu_colours(term, picture)
        # The double frame's corner, top and side, each a single line to the cell's edges.
        assert lines_at_edges(term, picture, X1, Y1) == (0, 1, 0, 1), lines_at_edges(term, picture, X1, Y1)
        assert lines_at_edges(term, picture, X1 + 5, Y1) == (1, 1, 0, 0), lines_at_edges(term, picture, X1 + 5, Y1)
        assert lines_at_edges(term, picture, X1, Y1 + 5) == (0, 0, 1, 1), lines_at_edges(term, picture, X1, Y1 + 5)
        term.keys("q")
        term.wait_for_end()
        log = term.log()
    assert all(b < 0x80 for b in log), "a byte above 0x7F reached xterm"
    assert b"\x1b(0" in log and log.rfind(b"\x1b(0") < log.rfind(b"\x1b(B"), "xterm is left in the line-drawing set"


def fenox_walk_back(term, expected_backs, *, back_keys):
    for key in back_keys:
        term.keys(key)
        expected_backs += 1
        term.wait_for_log(lambda log: log.count(b"B]ack") == expected_backs, "Back by %s" % key)
    return expected_backs


def test_fenox_backspace_when_xterms_backarrow_key_sends_bs(build):
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    make_files(work)
    fenox = q(build.program("fenox"))
    # The tty's erase byte first left as DEL, then set to BS as it matches the key.
    out = os.path.join(root, "out.txt")
    script = "%s -?; stty erase '^H'; echo erase is BS; %s -?; %s -? > %s" % (fenox, fenox, fenox, q(out))
    with xterm.XServer() as server, \
            xterm.XTerm(server, script, resources=BACKARROW_SENDS_BS, env={"DOS_DRIVES": "C=" + root}, cwd=work) as term:
        term.wait_for_log(lambda log: log.endswith(b"[ ]\b\b"), "FENOX's first entry")
        backs = fenox_walk_back(term, 0, back_keys=("BackSpace", "ctrl+h"))
        term.keys("x")
        term.wait_for_log(lambda log: b"erase is BS" in log and log.endswith(b"[ ]\b\b"), "FENOX again")
        backs = fenox_walk_back(term, backs, back_keys=("BackSpace", "ctrl+h"))
        # With BS as the erase byte, Ctrl+Backspace sends DEL: Ctrl+Backspace (127), no Back.
        term.keys("ctrl+BackSpace", "i")
        log = term.wait_for_log(lambda log: log.endswith(b"[ ]\b\b") and log.rfind(b"I]nfo") > log.rfind(b"B]ack"),
                                "Info after Ctrl+Backspace")
        assert log.count(b"B]ack") == backs, log[-300:]
        term.keys("x")

        # With its output in a file, FENOX still asks the terminal for Alt as Esc (on standard
        # error), and the file gets none of it.
        def written():
            return open(out, "rb").read() if os.path.exists(out) else b""

        term.wait_for_log(lambda log: written().endswith(b"[ ]\b\b"), "FENOX writing to a file")
        term.keys("alt+a", "x")
        term.wait_for_end()
        assert written().count(b"] Illegal command") == 2 and written().endswith(b"X] eXit\n\r"), written()
        assert b"\x1b" not in written(), written()


if __name__ == "__main__":
    harness.main(globals())
