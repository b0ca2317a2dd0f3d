"""SIGINT, SIGTERM and SIGHUP in a real terminal, during Loxtrim's canvas, during a FENOX copy
of a large file and during a FENOX line input: the terminal is back in its normal mode (stty -g
before and after), the program ends by the signal, and an interrupted copy leaves its source
as it was and at most a partial target that holds the source's first bytes."""
import hashlib
import os
import shlex
import shutil
import signal
import time

import harness
from harness import Terminal

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
TITLE = "** Loxtrim V1.3 Vistaform Utility **"
# Large enough that a copy takes seconds; sparse, so that only its marked blocks take room.
BIG_SIZE = 1_900_000_000
MARK = 65536


def in_shell(argv, directory, **options):
    """The program between two `stty -g` of the terminal, its status written in between."""
    script = "; ".join([
        harness.shell_writes("stty -g", os.path.join(directory, "before")),
        " ".join(shlex.quote(a) for a in argv),
        harness.shell_writes("echo $?", os.path.join(directory, "status")),
        harness.shell_writes("stty -g", os.path.join(directory, "after")),
    ])
    return Terminal(script, **options)


def check_terminal_restored(terminal, directory, number, what):
    status = harness.wait_for_file(os.path.join(directory, "status")).strip()
    assert status == str(128 + number).encode(), "%s: ended with %s, not by signal %d" % (what, status, number)
    before = harness.wait_for_file(os.path.join(directory, "before"))
    after = harness.wait_for_file(os.path.join(directory, "after"))
    assert before == after, "%s: the terminal was left in another mode:\n%s\n%s" % (what, before, after)
    terminal.wait_for_end()


def digest(path):
    """A digest of the file's contents, blocks of zeros left out, read only where the file
    holds data: the sparse source is read in a moment, whatever the size it shows."""
    h = hashlib.sha1()
    with open(path, "rb") as f:
        size = os.fstat(f.fileno()).st_size
        h.update(b"size %d;" % size)
        offset = 0  # the blocks before it are read
        while offset < size:
            try:
                data = os.lseek(f.fileno(), offset, os.SEEK_DATA)
            except OSError:  # only a hole is left
                break
            end = os.lseek(f.fileno(), data, os.SEEK_HOLE)
            f.seek(data - data % MARK)
            while f.tell() < end:
                at = f.tell()
                block = f.read(MARK)
                if block.rstrip(b"\0"):
                    h.update(b"%d:" % at + block)
            offset = f.tell()
    return h.hexdigest()


def make_big_file(path):
    """A sparse file with random blocks at its start, middle and end; its digest."""
    with open(path, "wb") as f:
        f.truncate(BIG_SIZE)
        for offset in (0, BIG_SIZE // 2, BIG_SIZE - MARK):
            f.seek(offset)
            f.write(os.urandom(MARK))
    return digest(path)


def is_prefix_of(part, whole):
    """The file `part` holds the first bytes of `whole`, and no more than it."""
    with open(part, "rb") as p, open(whole, "rb") as w:
        while True:
            block = p.read(1 << 22)
            if not block:
                return True
            if w.read(len(block)) != block:
                return False


def fenox_over(root):
    work, floppy = os.path.join(root, "work"), os.path.join(root, "floppy")
    os.makedirs(work)
    os.makedirs(floppy)
    return work, floppy, {"DOS_DRIVES": "C=%s;B=%s" % (root, floppy)}


def test_a_signal_in_the_canvas_gives_the_terminal_back(build):
    for number in SIGNALS:
        directory = harness.temporary_directory()
        with in_shell([build.program("loxtrim")], directory, cwd=directory) as terminal:
            terminal.wait_for_text(TITLE)
            # Define a screen with the offered corners and a black background.
            terminal.send_text("3")
            terminal.send_keys("Enter", "Enter", "Enter", "Enter", "Enter")
            terminal.wait_until(lambda s: TITLE not in s, "the canvas")
            # The signal comes while the canvas waits for a key, its cursor moved from (1, 1).
            terminal.send_keys("Right", "Down")
            terminal.wait_for_cursor(2, 2)
            terminal.kill("loxtrim", number)
            check_terminal_restored(terminal, directory, number, "canvas, signal %d" % number)
            screen = terminal.capture()
            assert all(cell.bg is None for row in screen.rows for cell in row), \
                "the canvas is still shown after signal %d:\n%s" % (number, screen)


def test_a_signal_during_a_copy_leaves_the_source_whole_and_at_most_a_partial_target(build):
    for number in SIGNALS:
        root = harness.temporary_directory()
        work, floppy, env = fenox_over(root)
        source = os.path.join(work, "big.dat")
        before = make_big_file(source)
        source_time = os.stat(source).st_mtime_ns
        target = os.path.join(floppy, "BIG.DAT")
        with in_shell([build.program("fenox"), "-?"], root, cwd=work, env=env) as terminal:
            terminal.wait_for_text("C:BIG     .DAT")
            terminal.send_text("cb:")
            terminal.send_keys("Enter")
            terminal.wait_for_text("Copying C:\\WORK\\BIG")
            # The signal comes while the target is growing.
            deadline = time.monotonic() + 10
            while not (os.path.exists(target) and os.path.getsize(target) >= 16 * MARK):
                assert time.monotonic() < deadline, "the copy never started:\n%s" % terminal.capture()
                time.sleep(0.005)
            terminal.kill("fenox", number)
            check_terminal_restored(terminal, root, number, "copy, signal %d" % number)
            assert "Done" not in terminal.capture(), "the copy ended before signal %d came" % number
        assert os.path.getsize(source) == BIG_SIZE and os.stat(source).st_mtime_ns == source_time
        assert digest(source) == before, "signal %d damaged the source" % number
        left = sorted(os.listdir(floppy))
        assert left in ([], ["BIG.DAT"]), "signal %d left %s" % (number, left)
        if left:
            assert is_prefix_of(target, source), "signal %d left a target that is not the source's start" % number
        shutil.rmtree(root, ignore_errors=True)


def test_a_signal_during_a_line_input_gives_the_terminal_back(build):
    for number in SIGNALS:
        root = harness.temporary_directory()
        work, _, env = fenox_over(root)
        with open(os.path.join(work, "notes.txt"), "wb") as f:
            f.write(b"notes")
        with in_shell([build.program("fenox"), "-?"], root, cwd=work, env=env) as terminal:
            terminal.wait_for_text("C:NOTES   .TXT")
            terminal.send_text("c")
            terminal.wait_for_text("C]opy to drive -> ")
            terminal.send_text("b:")
            terminal.wait_for_text("C]opy to drive -> b:")
            terminal.kill("fenox", number)
            check_terminal_restored(terminal, root, number, "line input, signal %d" % number)
        assert os.listdir(os.path.join(root, "floppy")) == [], "nothing was copied"


if __name__ == "__main__":
    harness.main(globals())
