"""Signals in a real terminal. Every signal that ends a program, for each program: the terminal
is back in its normal mode (stty -g before and after), on its main screen with the cursor
shown, and the program ended by the signal; SIGINT, SIGTERM and SIGHUP during Loxtrim's canvas,
a FENOX copy of a large file and a FENOX line input, where an interrupted copy leaves its source
as it was and no file in the target's directory: its hidden new file is removed. Every signal that
stops a program, under a shell with job control: the shell's screen while stopped, and after fg
the keys act as in raw mode again; continued in the background, the program stays off the
terminal, stopped, until fg."""
import hashlib
import os
import shlex
import shutil
import signal
import time

import harness
from harness import Terminal

SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
# The signals that end a program, as the shell names them; and those that stop it.
ENDING = ("TERM", "HUP", "INT", "QUIT", "USR1", "USR2", "ALRM", "RTMIN", "RTMAX")
STOPPING = ("TTIN", "TTOU", "TSTP")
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


def growing_new_file(floppy):
    """The path of the hidden new file a copy writes into B:, once it is there."""
    for name in os.listdir(floppy):
        if name.startswith(".big.dat."):
            return os.path.join(floppy, name)
    return None


def test_a_signal_during_a_copy_leaves_the_source_whole_and_no_new_file(build):
    for number in SIGNALS:
        root = harness.temporary_directory()
        work, floppy, env = fenox_over(root)
        source = os.path.join(work, "big.dat")
        before = make_big_file(source)
        source_time = os.stat(source).st_mtime_ns
        with in_shell([build.program("fenox"), "-?"], root, cwd=work, env=env) as terminal:
            terminal.wait_for_text("C:BIG     .DAT")
            terminal.send_text("cb:")
            terminal.send_keys("Enter")
            terminal.wait_for_text("Copying C:\\WORK\\BIG")
            # The signal comes while the copy's hidden new file is growing.
            deadline = time.monotonic() + 10
            while True:
                growing = growing_new_file(floppy)
                if growing is not None and os.path.exists(growing) and os.path.getsize(growing) >= 16 * MARK:
                    break
                assert time.monotonic() < deadline, "the copy never started:\n%s" % terminal.capture()
                time.sleep(0.005)
            terminal.kill("fenox", number)
            check_terminal_restored(terminal, root, number, "copy, signal %d" % number)
            assert "Done" not in terminal.capture(), "the copy ended before signal %d came" % number
        assert os.path.getsize(source) == BIG_SIZE and os.stat(source).st_mtime_ns == source_time
        assert digest(source) == before, "signal %d damaged the source" % number
        left = sorted(os.listdir(floppy))
        assert left == [], "signal %d left %s" % (number, left)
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


def number_of(name):
    return getattr(signal, "SIG" + name)


class Program:
    """One of the two programs as the signal tables run it: its command, how to tell that it
    waits for a key, a key that acts only in raw mode (and what shows that it acted), the key
    that ends it, and whether it draws on a screen of its own, which must be gone once the
    terminal is given back (a teletype's lines stay)."""

    def __init__(self, name, argv, ready, raw_key, acted, quit_key, own_screen, env=None, cwd=None):
        self.name, self.argv, self.ready, self.raw_key, self.acted = name, argv, ready, raw_key, acted
        self.quit_key, self.own_screen, self.env, self.cwd = quit_key, own_screen, env or {}, cwd

    def command(self):
        return " ".join(shlex.quote(a) for a in self.argv)


def programs(build):
    """Loxtrim, whose 5 answers "File not loaded." in raw mode (a tty in cooked mode would
    echo it and wait for a line), and FENOX, whose space goes on to the next entry at once."""
    root = harness.temporary_directory()
    work, _, env = fenox_over(root)
    for name in ("alpha.txt", "beta.txt"):
        with open(os.path.join(work, name), "wb") as f:
            f.write(name.encode())
    return [
        Program("loxtrim", [build.program("loxtrim")], TITLE, "5", "File not loaded.", "q", True, cwd=root),
        Program("fenox", [build.program("fenox"), "-?"], "C:ALPHA   .TXT", " ", "C:BETA    .TXT", "x", False,
                env=env, cwd=work),
    ]


def test_every_ending_signal_gives_each_program_the_terminal_back(build):
    for program in programs(build):
        directory = harness.temporary_directory()
        d = shlex.quote(directory)
        # One run per signal in one shell, each between two `stty -g`; after each the shell
        # shows a marker and waits for a line, so that the test sees the terminal in between.
        script = ("for s in {names}; do printf '\033[H\033[2J'; stty -g > {d}/before-$s; {p}; echo $? > {d}/status-$s; "
                  "stty -g > {d}/after-$s; printf 'ended-%s\r\n' $s; read line; done; echo all-ended").format(
                      names=" ".join(ENDING), d=d, p=program.command())
        with Terminal(script, env=program.env, cwd=program.cwd) as terminal:
            previous = None
            for name in ENDING:
                terminal.wait_until(lambda s: program.ready in s and terminal.pids(program.name) not in ([], previous),
                                    "%s before SIG%s" % (program.name, name))
                previous = terminal.pids(program.name)
                terminal.kill(program.name, number_of(name))
                screen = terminal.wait_for_text("ended-" + name)
                what = "%s, SIG%s" % (program.name, name)
                assert terminal._pane("#{alternate_on} #{cursor_flag}") == "0 1", \
                    "%s: the alternate screen or the hidden cursor is left:\n%s" % (what, screen)
                assert not (program.own_screen and program.ready in screen), \
                    "%s: the program's screen is left:\n%s" % (what, screen)
                terminal.send_keys("Enter")
            terminal.wait_for_text("all-ended")
        for name in ENDING:
            what = "%s, SIG%s" % (program.name, name)
            with open(os.path.join(directory, "status-" + name)) as f:
                assert f.read().strip() == str(128 + number_of(name)), "%s: not ended by the signal" % what
            with open(os.path.join(directory, "before-" + name)) as f, open(os.path.join(directory, "after-" + name)) as g:
                before, after = f.read(), g.read()
            assert before == after, "%s left the terminal in another mode:\n%s\n%s" % (what, before, after)


def job_shell(program):
    """An interactive bash with job control, which reports a job's stop at once (set -b)."""
    terminal = Terminal(["bash", "--norc", "--noprofile", "-i"], env=dict(program.env, PS1="$ ", HISTFILE="/dev/null"),
                        cwd=program.cwd)
    terminal.wait_for_text("$")
    terminal.send_text("set -b")
    terminal.send_keys("Enter")
    return terminal


def run_command(terminal, command):
    terminal.send_text(command)
    terminal.send_keys("Enter")


def check_stopped(terminal, program, stops, what):
    """The shell has reported the program's stop number `stops`, on its own screen."""
    screen = terminal.wait_until(lambda s: str(s).count("Stopped") >= stops, "%s stopped" % what)
    assert not (program.own_screen and program.ready in screen), "%s: the program's screen is left:\n%s" % (what, screen)
    assert terminal._pane("#{alternate_on} #{cursor_flag}") == "0 1", "%s: the alternate screen or the hidden cursor is left" % what
    return screen


def check_raw_after_fg(terminal, program, what):
    """After fg, ctrl/C is a key for Loxtrim, and the program's raw key acts at once."""
    run_command(terminal, "fg")
    if program.name == "loxtrim":
        terminal.wait_for_text(program.ready)
        terminal.send_keys("C-c")
    terminal.send_text(program.raw_key)
    terminal.wait_for_text(program.acted)
    assert terminal.pids(program.name), "%s ended after fg" % what


def test_a_stopping_signal_gives_the_terminal_back_and_fg_takes_it_again(build):
    for program in programs(build):
        for name in STOPPING:
            what = "%s, SIG%s" % (program.name, name)
            directory = harness.temporary_directory()
            with job_shell(program) as terminal:
                run_command(terminal, "stty -g > %s/before; %s; stty -g > %s/after"
                            % (shlex.quote(directory), program.command(), shlex.quote(directory)))
                terminal.wait_for_text(program.ready)
                terminal.kill(program.name, number_of(name))
                check_stopped(terminal, program, 1, what)
                check_raw_after_fg(terminal, program, what)
                terminal.send_text(program.quit_key)
                after = harness.wait_for_file(os.path.join(directory, "after"))
                assert after == harness.wait_for_file(os.path.join(directory, "before")), what


def process_state(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def test_in_the_background_the_program_stays_off_the_terminal_until_fg(build):
    program = programs(build)[0]
    with job_shell(program) as terminal:
        # Continued in the background after a stop.
        run_command(terminal, program.command())
        terminal.wait_for_text(program.ready)
        [pid] = terminal.pids(program.name)
        terminal.kill(program.name, signal.SIGTSTP)
        check_stopped(terminal, program, 1, "stopped")
        run_command(terminal, "bg")
        check_stopped(terminal, program, 2, "continued in the background")
        assert process_state(pid) == "T", "waiting in the background means stopped, not running"
        run_command(terminal, "echo still-the-shell")
        screen = terminal.wait_for_text("still-the-shell")
        assert program.ready not in screen, screen
        check_raw_after_fg(terminal, program, "fg after bg")
        terminal.send_text(program.quit_key)
        terminal.wait_until(lambda s: not terminal.pids(program.name), "the end")
        # Started in the background.
        run_command(terminal, "clear; %s &" % program.command())
        check_stopped(terminal, program, 1, "started in the background")
        check_raw_after_fg(terminal, program, "fg after a start in the background")
        terminal.send_text(program.quit_key)
        terminal.wait_until(lambda s: not terminal.pids(program.name), "the end")


if __name__ == "__main__":
    harness.main(globals())
