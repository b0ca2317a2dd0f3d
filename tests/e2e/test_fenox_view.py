"""FENOX's View in a real terminal: a long file scrolls by, one key pauses it, another resumes
it, and carriage return ends it with the entry's prompt shown again."""
import os
import re
import shlex
import time

import harness
from harness import Terminal

LINES = 100000
ENTRY = re.compile(r"^  1\. C:LONG    \.TXT .*:\[ \]")
SHOWN = re.compile(r"^Line (\d{6}) of a long file$")


def make_long_file():
    root = harness.temporary_directory()
    with open(os.path.join(root, "long.txt"), "wb") as f:
        f.write(b"".join(b"Line %06d of a long file\r\n" % i for i in range(1, LINES + 1)))
    return root


def last_line_shown(screen):
    """The number of the last file line on the screen, or 0."""
    numbers = [int(m.group(1)) for m in (SHOWN.match(line.rstrip()) for line in screen.lines()) if m]
    return numbers[-1] if numbers else 0


def wait_until_still(terminal, seconds=0.6, timeout=10.0):
    """Waits until the screen stays the same for `seconds`; returns it."""
    deadline = time.monotonic() + timeout
    before = terminal.capture()
    while True:
        time.sleep(seconds)
        now = terminal.capture()
        if now.lines() == before.lines():
            return now
        if time.monotonic() > deadline:
            raise AssertionError("the screen never stood still; it shows:\n%s" % now)
        before = now


def begins_a_file_line(text):
    """True for a line of the file, whole or cut anywhere by the key that ended the view."""
    return text != "" and "Line 000000 of a long file".startswith(re.sub(r"\d", "0", text))


def prompt_rows(screen):
    return [line for line in screen.lines() if ENTRY.match(line)]


def test_a_long_view_pauses_at_a_key_resumes_at_another_and_ends_at_carriage_return(build):
    root = make_long_file()
    env = {"DOS_DRIVES": "C=" + root, "DOS_PRINTER": os.path.join(root, "printer.txt")}
    # The shell reports the exit code on the screen.
    script = "{} -?; echo \"fenox ended $?\"; sleep 30".format(shlex.quote(build.program("fenox")))
    with Terminal(script, env=env, cwd=root) as terminal:
        terminal.wait_until(lambda s: prompt_rows(s), "the entry's prompt")
        terminal.send_text("v")
        terminal.wait_until(lambda s: last_line_shown(s) > 0, "the file's lines")

        terminal.send_text("p")
        paused = wait_until_still(terminal)
        stopped_at = last_line_shown(paused)
        assert 0 < stopped_at < LINES, paused
        assert not prompt_rows(paused), "the view ended instead of pausing:\n%s" % paused

        terminal.send_text("c")
        terminal.wait_until(lambda s: last_line_shown(s) > stopped_at + 50, "the view going on")

        terminal.send_keys("Enter")
        ended = terminal.wait_until(lambda s: prompt_rows(s), "the entry's prompt after the view")
        lines = [line.rstrip() for line in ended.lines()]
        at = lines.index(prompt_rows(ended)[-1].rstrip())
        # The view's closing line end leaves an empty line above the prompt, and the last file
        # line (whole or cut where the key came) above that, or above one more empty line.
        assert lines[at - 1] == "", ended
        assert begins_a_file_line(lines[at - 2]) or (lines[at - 2] == "" and begins_a_file_line(lines[at - 3])), ended
        assert last_line_shown(ended) < LINES, "the view ran to the end instead of stopping:\n%s" % ended

        terminal.send_text("x")
        terminal.wait_for_text("fenox ended 0")


if __name__ == "__main__":
    harness.main(globals())
