"""FENOX in a real terminal: a walk through a directory with the terminal's own keys, arrow
keys included (an extended key reaches the loop as a zero and its scan code, two keys)."""
import os
import time

import harness
from harness import Terminal


def make_file(path, size, when):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"x" * size)
    stamp = time.mktime(when + (0, 0, -1))
    os.utime(path, (stamp, stamp))


def make_tree():
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    make_file(os.path.join(work, "alpha.txt"), 1500, (1991, 5, 17, 10, 30, 0))
    make_file(os.path.join(work, "beta.dat"), 20, (1992, 6, 18, 11, 45, 0))
    make_file(os.path.join(work, "A long name.text"), 3000, (1993, 7, 19, 12, 0, 0))
    return root, work


FIRST = "  1. C:ALONGN~1.TEX 19-Jul-1993     3K :"
SECOND = "  2. C:ALPHA   .TXT 17-May-1991     2K :"
THIRD = "  3. C:BETA    .DAT 18-Jun-1992     1K :"


def rows(screen):
    return [line.rstrip() for line in screen.lines()]


def follows(lines, expected):
    """True when the lines hold `expected` one after the other."""
    return any(lines[i:i + len(expected)] == expected for i in range(len(lines)))


def test_walk_with_the_terminals_keys(build):
    root, work = make_tree()
    with Terminal([build.program("fenox"), "-?"], env={"DOS_DRIVES": "C=" + root}, cwd=work) as terminal:
        terminal.wait_for_text(FIRST + "[ ]")
        screen = terminal.capture()
        assert "FENOX version 2.15" in screen, screen
        assert "3 files, using 4520 bytes (6K)" in screen, screen
        assert "Path = 'C:\\WORK\\'" in screen, screen

        terminal.send_keys("Space")
        terminal.wait_for_text(SECOND + "[ ]")
        terminal.send_keys("Enter")
        terminal.wait_for_text(THIRD + "[ ]")
        # Past the last entry: an empty line, then the first entry.
        terminal.send_keys("Space")
        terminal.wait_until(lambda s: follows(rows(s), [THIRD + "[ ]", "", FIRST + "[ ]"]), "the wrap to the first entry")

        # Left arrow: a zero (an illegal command, echoed as a blank) and its scan code 'K'.
        terminal.send_keys("Left")
        terminal.wait_for_text(FIRST + "[K] Illegal command")
        screen = terminal.capture()
        assert FIRST + "[ ] Illegal command" in screen, screen
        # End: a zero and 'O', which wants a prefix.
        terminal.send_keys("End")
        terminal.wait_for_text(FIRST + "[O] Illegal command")

        # Back from the first entry: an empty line, the direction banner and the last entry.
        terminal.send_keys("b")
        screen = terminal.wait_for_text("-------------Backwards------------")
        terminal.wait_for_text(THIRD + "[ ]")
        assert FIRST + "[B]ack" in terminal.capture()
        # The terminal's Backspace key goes back too.
        terminal.send_keys("BSpace")
        terminal.wait_for_text(THIRD + "[B]ack")
        terminal.wait_for_text(SECOND + "[ ]")
        terminal.send_keys("Space")
        terminal.wait_for_text("-------------Forewards------------")
        terminal.wait_for_text(THIRD + "[ ]")

        terminal.send_keys("i")
        terminal.wait_for_text(THIRD + "[I]nfo:      20 bytes  Time = 11:45")
        terminal.send_keys("x")
        terminal.wait_for_text("[X] eXit")
        status, signal_number = terminal.wait_for_end()
        assert (status, signal_number) == (0, None), (status, signal_number)


if __name__ == "__main__":
    harness.main(globals())
