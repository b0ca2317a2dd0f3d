"""FENOX's long work in a real terminal shows how far it is: after half a second a checksum of a
large file and a verified copy show their share done and their speed after what the line says,
and take it away again before the next words, so that the finished screen holds exactly the
lines it would without it, also where the copy's line is longer than the terminal is wide.

CTest runs it as `python3 test_fenox_progress.py --build-dir <build dir>`.
"""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Terminal, main  # noqa: E402

# Sparse: the file takes no room on the disk, and reading it is quick, its checksum is not.
CHECKED_SIZE = 3 << 30
COPIED_SIZE = 1 << 30


def sparse_file(path, size):
    with open(path, "wb") as f:
        f.truncate(size)
        f.write(b"start")


def type_slowly(terminal, text):
    """Types a line in pieces, each once the one before is echoed: the PC's keyboard buffer holds
    15 keys, and keys typed past it are lost, as on a PC."""
    for at in range(0, len(text), 8):
        terminal.send_text(text[at:at + 8])
        # The echo may wrap at the right edge: the rows are read as one.
        terminal.wait_until(lambda s: text[:at + 8] in "".join(s.lines()), repr(text[:at + 8]))


def wait_for_progress(terminal):
    return terminal.wait_until(lambda s: "MiB/s" in str(s) and "%" in str(s), "the progress line", timeout=30)


def run_fenox(build, root, keys_before):
    env = {"DOS_DRIVES": "C=%s/c;B=%s/b" % (root, root), "DOS_PRINTER": os.devnull}
    script = "%s -? ; echo ended" % shlex.quote(build.program("fenox"))
    terminal = Terminal(script, env=env, cwd=os.path.join(root, "c"))
    terminal.wait_for_text(":[ ]")
    terminal.send_text(keys_before)
    return terminal


def test_a_long_checksum_shows_how_far_it_is_and_leaves_its_line_as_it_would_be(build):
    root = harness.temporary_directory()
    os.makedirs(os.path.join(root, "c"))
    os.makedirs(os.path.join(root, "b"))
    sparse_file(os.path.join(root, "c", "big.dat"), CHECKED_SIZE)
    with run_fenox(build, root, "n") as terminal:
        shown = wait_for_progress(terminal)
        row = [line for line in shown.lines() if "MiB/s" in line]
        assert len(row) == 1 and row[0].startswith("  1. C:BIG     .DAT"), shown
        done = terminal.wait_for_text(" chars", timeout=60)
        lines = [line.rstrip() for line in done.lines() if "chars" in line]
        assert len(lines) == 1, done
        assert "MiB/s" not in str(done) and "%" not in lines[0], "the progress stays on the screen:\n%s" % done
        assert lines[0].endswith("2147483647 chars") and "CRC = " in lines[0], lines[0]
        terminal.send_text("x")
        terminal.wait_for_end()


def test_a_long_verified_copy_on_a_wrapped_line_shows_how_far_it_is_and_leaves_its_lines(build):
    root = harness.temporary_directory()
    # A target directory whose path makes the copy's second line longer than 80 columns.
    deep = "B:\\" + "\\".join(["SUBDIR%02d" % i for i in range(7)]) + "\\"
    os.makedirs(os.path.join(root, "c"))
    os.makedirs(os.path.join(root, "b", *["SUBDIR%02d" % i for i in range(7)]))
    sparse_file(os.path.join(root, "c", "big.dat"), COPIED_SIZE)
    with run_fenox(build, root, "c") as terminal:
        terminal.wait_for_text("to drive ->")
        type_slowly(terminal, deep + ":V")
        terminal.send_keys("Enter")
        wait_for_progress(terminal)
        done = terminal.wait_for_text("  Done", timeout=120)
        text = [line.rstrip() for line in done.lines()]
        at = next(i for i, line in enumerate(text) if line.startswith("Copying C:\\BIG"))
        target = "     -> " + deep + "BIG     .DAT :  Verifying  Done"
        # The second line of the copy wraps at 80 columns: its rows hold it exactly.
        assert text[at + 1].ljust(80) + text[at + 2] == target, "\n".join(text[at:at + 4])
        assert "MiB/s" not in str(done), "the progress stays on the screen:\n%s" % done
        terminal.send_text("x")
        terminal.wait_for_end()
    os.remove(os.path.join(root, "b", *["SUBDIR%02d" % i for i in range(7)], "big.dat"))


if __name__ == "__main__":
    main(globals())
