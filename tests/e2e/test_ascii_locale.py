"""Both programs in a locale whose character set is not UTF-8 (LC_ALL=C), in a tmux started in
that locale too: no byte above 0x7F reaches the terminal (the pane's output recorded as the
program writes it), the lines of Loxtrim's frames and of FENOX's echo are drawn with the
terminal's line-drawing set (as tmux's own screen shows it, each line single), every other
glyph as its nearest ASCII character, and the terminal is left in ASCII; `loxtrim --show` to
such a terminal draws so too, and writes HTML and SVG with character references. A UTF-8 locale
gives the UTF-8 glyphs and no switch of character set."""
import os
import re
import shlex

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
# The menu window: columns 21-60, rows 7-21, its frame double.
X1, Y1, X2, Y2 = 21, 7, 60, 21
# What the line-drawing set shows for the characters the programs use.
LINE_DRAWING = {"a": "▒", "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
                "v": "┴", "w": "┬", "x": "│"}
_ESCAPE = re.compile(r"\x1b(?:\[[0-9;:?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[()][0-9A-Za-z])")


def shown_with_line_drawing(capture):
    """tmux's capture (-e) with the characters it drew in the line-drawing set, which it marks
    with SO and SI, as the lines they show; in that set the characters below 0x5F are ASCII's."""
    text, line_drawing, at = [], False, 0
    while at < len(capture):
        match = _ESCAPE.match(capture, at)
        if match:
            text.append(match.group(0))
            at = match.end()
            continue
        c = capture[at]
        if c == "\x0e":
            line_drawing = True
        elif c == "\x0f":
            line_drawing = False
        else:
            text.append(LINE_DRAWING.get(c, "?") if line_drawing and "\x5f" <= c <= "\x7e" else c)
        at += 1
    return "".join(text)


class RecordedTerminal(Terminal):
    """A program in a tmux whose server runs in `locale`, the pane's output recorded from the
    program's first byte: the shell waits for a line before it starts the program."""

    def __init__(self, argv, directory, locale, env=None, cwd=None):
        self.recording = os.path.join(directory, "pane-output")
        settings = dict(env or {}, LC_ALL=locale)
        saved = os.environ.get("LC_ALL")
        os.environ["LC_ALL"] = locale
        try:
            super().__init__("read go; exec " + " ".join(shlex.quote(a) for a in argv), env=settings, cwd=cwd)
            self._tmux("pipe-pane", "-o", "-t", self.target, "cat > %s" % shlex.quote(self.recording))
        finally:
            if saved is None:
                del os.environ["LC_ALL"]
            else:
                os.environ["LC_ALL"] = saved
        self.send_keys("Enter")

    def capture(self):
        text = shown_with_line_drawing(self._tmux("capture-pane", "-p", "-e", "-N", "-t", self.target))
        return harness.parse_capture(text, self.columns, self.rows)

    def written(self):
        with open(self.recording, "rb") as f:
            return f.read()


def check_ascii_only(written, what):
    high = [i for i, b in enumerate(written) if b >= 0x80]
    assert not high, "%s: a byte above 0x7F reached the terminal at %d: %r" % (what, high[0], written[high[0] - 20:high[0] + 20])
    assert b"\x1b(0" in written, "%s: the line-drawing set was never used" % what
    assert written.rfind(b"\x1b(0") < written.rfind(b"\x1b(B"), "%s: the terminal is left in the line-drawing set" % what


def test_loxtrims_menu_is_framed_with_the_line_drawing_set(build):
    directory = harness.temporary_directory()
    with RecordedTerminal([build.program("loxtrim")], directory, "C", cwd=directory) as terminal:
        screen = terminal.wait_for_text(TITLE)
        # The double frame in single lines.
        assert screen.text(Y1)[X1 - 1:X2] == "┌" + "─" * (X2 - X1 - 1) + "┐", screen
        assert screen.text(Y2)[X1 - 1:X2] == "└" + "─" * (X2 - X1 - 1) + "┘", screen
        for row in range(Y1 + 1, Y2):
            assert (screen.cell(X1, row).char, screen.cell(X2, row).char) == ("│", "│"), (row, str(screen))
        # Its colours are still the menu's.
        assert (screen.cell(X1, Y1).fg_pc, screen.cell(X1, Y1).bg_pc) == (14, 4), screen.cell(X1, Y1)
        assert "Select an option :<?>" in screen, screen
        terminal.send_keys("q")
        terminal.wait_for_end()
        check_ascii_only(terminal.written(), "Loxtrim")


def test_every_glyph_shows_as_a_single_line_a_shade_or_an_ascii_character(build):
    """The screen fixture's page of every glyph (tests/e2e/fixtures/screen_fixture.cpp)."""
    directory = harness.temporary_directory()
    with RecordedTerminal([build.program("screen_fixture")], directory, "C") as terminal:
        screen = terminal.wait_for_text("ready")
        terminal.send_keys("q")
        terminal.wait_for_end()
        check_ascii_only(terminal.written(), "the screen fixture")
    # Codes 179-218, then the shades 176-178 and the blocks 219-223.
    assert screen.text(1)[:48] == "│┤┤┤┐┐┤│┐┘┘┘┐└┴┬├─┼├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼┘┌▒▒▒▒▒▒▒▒", screen.text(1)
    # Codes 0-31, 127, 254, 255; then 128-175 and 224-253.
    assert screen.text(2)[:35] == " oo****o#o#oodd*><|!PS-|^v><L-^v^# ", screen.text(2)
    assert screen.text(3)[:78] == "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>aBGpSsutFOOd8fen=+><||/~o..vn2", screen.text(3)


def test_a_utf8_locale_gets_the_glyphs_and_no_switch(build):
    directory = harness.temporary_directory()
    with RecordedTerminal([build.program("loxtrim")], directory, "C.UTF-8", cwd=directory) as terminal:
        screen = terminal.wait_for_text(TITLE)
        assert screen.text(Y1)[X1 - 1:X2] == "╔" + "═" * (X2 - X1 - 1) + "╗", screen
        terminal.send_keys("q")
        terminal.wait_for_end()
        written = terminal.written()
    assert "╔═".encode() in written
    assert b"\x1b(" not in written, "a UTF-8 terminal needs no switch of character set"


def test_fenox_echoes_lines_and_letters_in_ascii(build):
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    os.makedirs(work)
    with open(os.path.join(work, "alpha.txt"), "wb") as f:
        f.write(b"alpha")
    env = {"DOS_DRIVES": "C=" + root}
    with RecordedTerminal([build.program("fenox"), "-?"], root, "C", env=env, cwd=work) as terminal:
        terminal.wait_for_text("C:ALPHA   .TXT")
        # A typed key that code page 437 has is echoed as its nearest ASCII character...
        terminal.send_text("é")
        terminal.wait_for_text("[e] Illegal command")
        # ... and a line typed at a prompt with its lines in the line-drawing set.
        terminal.send_text("c")
        terminal.wait_for_text("C]opy to drive -> ")
        terminal.send_text("╔═╗é║")
        screen = terminal.wait_for_text("C]opy to drive -> ┌─┐e│")
        # Esc abandons the line (DOS's line input starts a new one), an empty line the copy.
        terminal.send_keys("Escape")
        terminal.wait_for_text("C]opy to drive -> ┌─┐e│\\")
        terminal.send_keys("Enter")
        terminal.wait_until(lambda s: str(s).count("C:ALPHA   .TXT") >= 3, "the entry again")
        terminal.send_text("x")
        terminal.wait_for_end()
        check_ascii_only(terminal.written(), "FENOX")
    assert "Illegal" in str(screen)


REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MENU_SCREEN = os.path.join(REPO, "examples", "MENU.DAT")


def show(build, locale, *arguments):
    """What `loxtrim --show` of the menu's screen file wrote to a terminal in the locale, and the
    terminal's screen after it."""
    directory = harness.temporary_directory()
    env = {"NO_COLOR": None, "DOS_DISPLAY": None, "COLORTERM": None}
    command = [build.program("loxtrim"), "--show", MENU_SCREEN] + list(arguments)
    with RecordedTerminal(command, directory, locale, env=env, cwd=directory) as terminal:
        terminal.wait_for_end()
        return terminal.written(), terminal.capture()


def test_show_on_an_ascii_terminal_draws_with_the_line_drawing_set_and_ends_in_ascii(build):
    for arguments in ([], ["--format", "text"], ["--format", "ansi"]):
        written, screen = show(build, "C", *arguments)
        check_ascii_only(written, "loxtrim --show %s" % " ".join(arguments))
        assert not re.search(rb"[\x80-\x9f]", written)
        top = screen.find("┌" + "─" * (X2 - X1 - 1) + "┐")
        assert top is not None and top[0] == X1, (arguments, str(screen))
        assert TITLE in screen, (arguments, str(screen))


def test_show_of_html_or_svg_on_an_ascii_terminal_writes_character_references(build):
    html, _ = show(build, "C", "--format", "html")
    assert max(html) < 0x80, "html"
    assert b"&#x2550;" in html, "the menu's double line as a character reference"
    svg, _ = show(build, "C", "--format", "svg")
    assert max(svg) < 0x80, "svg"


def test_show_on_a_utf8_terminal_writes_the_glyphs_without_a_switch(build):
    written, screen = show(build, "C.UTF-8")
    assert "╔═".encode() in written and b"\x1b(" not in written
    assert TITLE in screen, str(screen)


if __name__ == "__main__":
    harness.main(globals())
