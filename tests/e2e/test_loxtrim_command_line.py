"""Loxtrim run from a shell or a build with arguments: --make and --show print nothing but what
they make and name every failure on one line of standard error; --help, --version and a bad
command line; `loxtrim SCREEN.DAT` opening the designer on the file in a real terminal."""
import os
import pty
import select
import shlex
import signal
import struct
import subprocess
import termios
import time

import harness
from harness import Terminal

RECORD_BYTES = 90
TITLE = "** Loxtrim V1.3 Vistaform Utility **"


def record(typ, row, col, atr, length, text):
    body = typ.encode("ascii") + struct.pack("<hhhh", row, col, atr, length)
    return body + bytes([len(text)]) + text.ljust(80, b"\0")


def screen_file():
    """A screen window at columns 21-60, rows 7-21 in blue, with a text, a field and a frame line."""
    header = b"B" + struct.pack("<hhh", 21, 60, 1) + bytes([21, 7]) + bytes([15]) + b"ValidScreenFile"
    return (header.ljust(RECORD_BYTES, b"\0") + record("T", 9, 23, 0x1F, 12, b"Hello there!")
            + record("F", 11, 23, 0x4E, 8, b"") + record("H", 7, 21, 0x4E, 40, b"\xcd" * 40))


def run(build, *arguments, cwd, env=None, stdout=subprocess.PIPE):
    settings = dict(os.environ)
    for name in ("NO_COLOR", "DOS_DISPLAY", "COLORTERM"):
        settings.pop(name, None)
    settings.update(env or {})
    return subprocess.run([build.program("loxtrim")] + list(arguments), cwd=cwd, env=settings,
                          stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, timeout=30)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_help_version_and_a_bad_command_line(build):
    directory = harness.temporary_directory()
    done = run(build, "--help", cwd=directory)
    assert done.returncode == 0 and done.stderr == b"", done
    text = done.stdout.decode()
    for option in ("--make", "--output", "--procedure", "--overlay", "--show", "--format", "--version"):
        assert option in text, option
    assert run(build, "-h", cwd=directory).stdout == done.stdout
    for option in ("--version", "-V"):
        done = run(build, option, cwd=directory)
        assert (done.returncode, done.stdout, done.stderr) == (0, b"loxtrim 1.3\n", b""), done
    for arguments, reason in ((["--bogus"], "unknown option --bogus"), (["--make"], "--make needs a screen file"),
                              (["--show", "x.dat", "--format", "gif"], "--format takes text, ansi, html or svg")):
        done = run(build, *arguments, cwd=directory)
        assert done.returncode == 2 and done.stdout == b"", (arguments, done)
        assert done.stderr.decode() == "loxtrim: %s\nTry 'loxtrim --help' for more information.\n" % reason, done
    assert os.listdir(directory) == []


def test_make_writes_the_include_file_beside_the_screen_file_and_keeps_an_old_one_on_failure(build):
    directory = harness.temporary_directory()
    write(os.path.join(directory, "SCREEN.DAT"), screen_file())
    done = run(build, "--make", "SCREEN.DAT", cwd=directory)
    assert (done.returncode, done.stdout, done.stderr) == (0, b"", b""), done
    include = read(os.path.join(directory, "SCREEN.INC"))
    assert include.startswith(b"Procedure SCREEN;\r\n") and include.endswith(b"End; {SCREEN}\r\n"), include[:60]
    assert b"\n" not in include.replace(b"\r\n", b""), "every line ends in CR LF"
    assert b"(Typ:'T';Col:2;Row:2;Atr:31;Len:12;Txt:'Hello there!')," in include, include

    write(os.path.join(directory, "BROKEN.DAT"), b"B" * 45)
    write(os.path.join(directory, "BROKEN.INC"), b"old")
    done = run(build, "--make", "BROKEN.DAT", cwd=directory)
    assert done.returncode == 1 and done.stdout == b"", done
    assert done.stderr == b"loxtrim: BROKEN.DAT: not a valid screen file\n", done.stderr
    assert read(os.path.join(directory, "BROKEN.INC")) == b"old"

    done = run(build, "--make", "SCREEN.DAT", "--output", "no/such/dir/X.INC", cwd=directory)
    assert done.returncode == 1, done
    assert done.stderr == b"loxtrim: no/such/dir/X.INC: cannot be written: No such file or directory\n", done.stderr
    assert sorted(os.listdir(directory)) == ["BROKEN.DAT", "BROKEN.INC", "SCREEN.DAT", "SCREEN.INC"]


def test_show_prints_text_into_a_pipe_colours_on_request_and_fails_on_a_full_disk(build):
    directory = harness.temporary_directory()
    write(os.path.join(directory, "SCREEN.DAT"), screen_file())
    done = run(build, "--show", "SCREEN.DAT", cwd=directory)
    assert done.returncode == 0 and done.stderr == b"", done
    lines = done.stdout.decode().split("\n")
    assert len(lines) == 26 and lines[-1] == "", lines
    assert lines[6] == " " * 20 + "═" * 40, lines[6]
    assert lines[8] == " " * 22 + "Hello there!", lines[8]
    assert "\x1b" not in done.stdout.decode()

    coloured = run(build, "--show", "SCREEN.DAT", "--format", "ansi", cwd=directory, env={"COLORTERM": "truecolor"})
    screen = harness.parse_capture(coloured.stdout.decode(), 80, 25)
    hello = screen.cell(23, 9)
    assert (hello.char, hello.fg_pc, hello.bg_pc) == ("H", 15, 1), hello
    assert screen.cell(23, 9).fg == "#ffffff", "the exact VGA colour"
    mono = run(build, "--show", "SCREEN.DAT", "--format", "ansi", cwd=directory, env={"NO_COLOR": "1"})
    assert "38;" not in mono.stdout.decode() and "[4" not in mono.stdout.decode(), mono.stdout[:200]
    assert harness.parse_capture(mono.stdout.decode(), 80, 25).text(9)[22:34] == "Hello there!"

    with open("/dev/full", "wb") as full:
        done = run(build, "--show", "SCREEN.DAT", cwd=directory, stdout=full)
    assert done.returncode == 74, done
    assert done.stderr == b"loxtrim: cannot write to standard output: No space left on device\n", done.stderr


def test_a_closed_pipe_ends_every_mode_that_writes_with_one_line_and_status_74(build):
    """As FENOX ends at a lost output: no death by SIGPIPE (status 141), no word lost."""
    directory = harness.temporary_directory()
    write(os.path.join(directory, "SCREEN.DAT"), screen_file())
    for arguments in (["--show", "SCREEN.DAT"], ["--show", "SCREEN.DAT", "--format", "svg"], ["--help"],
                      ["--version"]):
        reader, writer = os.pipe()
        os.close(reader)  # the reader is gone before the first byte
        try:
            done = run(build, *arguments, cwd=directory, stdout=writer)
        finally:
            os.close(writer)
        assert done.returncode == 74, (arguments, done)
        assert done.stderr == b"loxtrim: cannot write to standard output: Broken pipe\n", (arguments, done.stderr)


def blocked_in_write(pid):
    """Whether the process waits in a write to its standard output."""
    with open("/proc/%d/syscall" % pid) as f:
        fields = f.read().split()
    return len(fields) > 1 and fields[0] == "1" and int(fields[1], 16) == 1


def test_a_picture_cut_off_by_a_signal_leaves_the_terminal_in_ascii_and_its_own_colours(build):
    """--show to a terminal in the C locale that has stopped its output (XOFF): a TERM while the
    picture waits still sends what takes the terminal out of the line-drawing set and its colours,
    and the signal ends the program."""
    directory = harness.temporary_directory()
    write(os.path.join(directory, "SCREEN.DAT"), screen_file())
    for format_, restore in (("text", b"\x1b(B"), ("ansi", b"\x1b[0m\x1b(B")):
        master, slave = pty.openpty()
        modes = termios.tcgetattr(slave)
        modes[0] |= termios.IXON
        termios.tcsetattr(slave, termios.TCSANOW, modes)
        os.write(master, b"\x13")  # XOFF: the terminal takes no more output
        settings = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "DOS_DISPLAY", "COLORTERM")}
        settings["LC_ALL"] = "C"
        program = subprocess.Popen([build.program("loxtrim"), "--show", "SCREEN.DAT", "--format", format_],
                                   cwd=directory, env=settings, stdin=subprocess.DEVNULL, stdout=slave,
                                   stderr=subprocess.PIPE)
        os.close(slave)
        try:
            deadline = time.monotonic() + 10
            while not blocked_in_write(program.pid):
                assert program.poll() is None and time.monotonic() < deadline, "the picture never waited"
            program.send_signal(signal.SIGTERM)
            os.write(master, b"\x11")  # XON
            assert program.wait(timeout=10) == -signal.SIGTERM
        finally:
            if program.poll() is None:
                program.kill()
        shown = b""
        while select.select([master], [], [], 5)[0]:
            try:
                piece = os.read(master, 4096)
            except OSError:
                break
            if not piece:
                break
            shown += piece
        os.close(master)
        assert shown.endswith(restore), (format_, shown[-40:])
        assert max(shown) < 0x80, format_


def test_a_named_screen_file_opens_the_designer_on_it_and_f10_leads_to_the_menu(build):
    directory = harness.temporary_directory()
    write(os.path.join(directory, "SCREEN.DAT"), screen_file())
    script = "{} SCREEN.DAT; echo \"loxtrim ended $?\"; sleep 30".format(shlex.quote(build.program("loxtrim")))
    with Terminal(script, cwd=directory) as terminal:
        screen = terminal.wait_for_text("Hello there!")
        assert screen.find("Hello there!") == (23, 9), str(screen)
        assert screen.cell(30, 15).bg_pc == 1, "the screen window's blue"
        assert TITLE not in screen
        terminal.send_keys("F10")
        terminal.wait_for_text(TITLE)
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")


def test_a_screen_file_that_does_not_load_stops_before_the_terminal_is_touched(build):
    directory = harness.temporary_directory()
    write(os.path.join(directory, "BAD.DAT"), b"nothing of a screen file")
    for name, reason in (("BAD.DAT", "not a valid screen file"), ("NONE.DAT", "No such file or directory")):
        done = run(build, name, cwd=directory)
        assert (done.returncode, done.stdout) == (1, b""), done
        assert done.stderr == ("loxtrim: %s: %s\n" % (name, reason)).encode(), done.stderr


if __name__ == "__main__":
    harness.main(globals())
