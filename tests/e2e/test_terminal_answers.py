"""Loxtrim's first screen does not wait for the terminal: in a pseudo-terminal played by the
test, the menu is drawn while the questions are still unanswered; the settings that decide the
colours leave only the cursor's style asked; answers that come late, among keys, are never
taken as keys, and a late answer that the terminal shows 24-bit colour draws the page again,
once, in the VGA palette; the cursor style the terminal told is put back at the end, and the
terminal's default only where it told none."""
import fcntl
import os
import select
import struct
import subprocess
import termios
import time

import harness

TITLE = b"** Loxtrim V1.3 Vistaform Utility **"
PROMPT = b"Select an option :<"
ASK_CURSOR = b"\x1bP$q q\x1b\\"
ASK_COLOUR = b"\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m"
ASK_ATTRIBUTES = b"\x1b[c"
# xterm's answers: its cursor style (2, a steady block), the 24-bit colour kept, its attributes.
CURSOR_STYLE = b"\x1bP1$r2 q\x1b\\"
TRUE_COLOUR = b"\x1bP1$r0;38:2::1:2:3m\x1b\\"
ATTRIBUTES = b"\x1b[?64;1;2;6;9;15;22c"
BLUE_24_BIT = b"48;2;0;0;170"
LEAVE = b"\x1b[?1049l"


class PlayedTerminal:
    """Loxtrim on an 80 x 25 pseudo-terminal whose other end is the test: what Loxtrim writes
    collects in `output`; what the test writes is what the terminal sends."""

    def __init__(self, build, env):
        self.directory = harness.temporary_directory()
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        settings = {k: v for k, v in os.environ.items()
                    if k not in ("COLORTERM", "DOS_DISPLAY", "NO_COLOR", "XTERM_VERSION", "TMUX")}
        settings.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"})
        settings.update(env)
        settings = {k: v for k, v in settings.items() if v is not None}

        def own_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen([build.program("loxtrim")], stdin=slave, stdout=slave, stderr=slave,
                                        cwd=self.directory, env=settings, start_new_session=True,
                                        preexec_fn=own_terminal)
        os.close(slave)
        self.master = master
        self.output = b""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)

    def send(self, data: bytes):
        os.write(self.master, data)

    def read_until(self, condition, what, timeout=10.0):
        """Reads what Loxtrim writes until condition(output) holds."""
        deadline = time.monotonic() + timeout
        while not condition(self.output):
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("timed out waiting for %s; Loxtrim wrote %r" % (what, self.output[-600:]))
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    data = os.read(self.master, 65536)
                except OSError:  # the program has ended and closed the terminal
                    data = b""
                if not data:
                    raise AssertionError("Loxtrim ended while waiting for %s; it wrote %r" % (what, self.output[-600:]))
                self.output += data

    def read_to_end(self):
        """Reads until Loxtrim closes the terminal; its exit status."""
        while True:
            ready, _, _ = select.select([self.master], [], [], 10)
            assert ready, "Loxtrim did not end; it wrote %r" % self.output[-600:]
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            if not data:
                break
            self.output += data
        return self.process.wait(timeout=10)

    def menu_drawn(self, start=0):
        return lambda output: TITLE in output[start:] and PROMPT in output[start:]


def test_the_menu_is_drawn_before_the_terminal_answers_and_without_an_answer_stays_in_16_colours(build):
    with PlayedTerminal(build, {}) as terminal:
        terminal.read_until(terminal.menu_drawn(), "the menu, with nothing answered")
        asked = terminal.output[:terminal.output.find(TITLE)]
        assert ASK_CURSOR in asked and ASK_COLOUR in asked and asked.rfind(ASK_ATTRIBUTES) > asked.rfind(ASK_COLOUR), asked
        assert b"38;2;" not in terminal.output.replace(ASK_COLOUR, b""), "24-bit colour without the terminal's word"
        terminal.send(b"q")
        assert terminal.read_to_end() == 0
        # The program shaped the cursor and the terminal never told its own: its default.
        ending = terminal.output[terminal.output.rfind(b"Select"):]
        assert b"\x1b[0 q" in ending and ending.find(b"\x1b[0 q") < ending.find(LEAVE), ending


def test_a_late_answer_among_keys_is_no_key_and_redraws_the_page_once_in_24_bit(build):
    with PlayedTerminal(build, {}) as terminal:
        terminal.read_until(terminal.menu_drawn(), "the menu")
        # A key, then the answers, late.
        start = len(terminal.output)
        terminal.send(b"5" + CURSOR_STYLE + TRUE_COLOUR)
        terminal.read_until(lambda o: b"File not loaded." in o[start:] and redrawn_in_24_bit(o[start:]),
                            "the message and the page in 24-bit colour")
        assert terminal.output[start:].count(b"\x1b[2J") == 1, "drawn again once: %r" % terminal.output[start:]
        # The last answer before a key: a leaked byte of it (its 1) would open the load dialog,
        # and the q after it would not end the program.
        terminal.send(ATTRIBUTES + b"q")
        assert terminal.read_to_end() == 0
        ending = terminal.output[terminal.output.rfind(PROMPT):]
        assert b"\x1b[2 q" in ending and ending.find(b"\x1b[2 q") < ending.find(LEAVE), "the told style: %r" % ending
        assert b"\x1b[0 q" not in ending, ending


def redrawn_in_24_bit(output):
    at = output.find(BLUE_24_BIT)
    return at >= 0 and PROMPT in output[at:]


def test_an_answer_that_comes_at_once_gives_24_bit_colour_and_the_cursor_style(build):
    with PlayedTerminal(build, {}) as terminal:
        terminal.read_until(lambda o: ASK_ATTRIBUTES in o, "the questions")
        terminal.send(CURSOR_STYLE + TRUE_COLOUR + ATTRIBUTES)
        terminal.read_until(redrawn_in_24_bit, "the menu in 24-bit colour")
        terminal.send(b"5")
        terminal.read_until(lambda o: b"File not loaded." in o, "the message")
        terminal.send(b"q")
        assert terminal.read_to_end() == 0
        assert b"\x1b[2 q" in terminal.output[terminal.output.rfind(b"File not loaded."):]


def test_what_the_settings_decide_is_not_asked(build):
    rows = [
        ({"COLORTERM": "truecolor"}, [ASK_CURSOR], True),
        ({"DOS_DISPLAY": "ansi"}, [ASK_CURSOR], False),
        ({"DOS_DISPLAY": "mono"}, [ASK_CURSOR], False),
        ({"TERM": "xterm-direct"}, [ASK_CURSOR], True),
        ({"TERM": "linux"}, [], False),  # the Linux console: nothing to ask
    ]
    for env, asked, true_colour in rows:
        with PlayedTerminal(build, env) as terminal:
            terminal.read_until(terminal.menu_drawn(), "the menu with %s" % env)
            before = terminal.output[:terminal.output.find(TITLE)]
            for question in (ASK_CURSOR, ASK_COLOUR):
                assert (question in before) == (question in asked), (env, question, before)
            assert (ASK_ATTRIBUTES in before) == bool(asked), (env, before)
            assert (b"38;2;" in terminal.output) == true_colour, env
            terminal.send(b"q")
            assert terminal.read_to_end() == 0, env


if __name__ == "__main__":
    harness.main(globals())
