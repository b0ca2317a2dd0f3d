"""Runs a program in a real terminal for whole-program tests.

The terminal is tmux on a private socket, in an 80 x 25 window, with extended keys on so that
modified keys reach the program as a terminal sends them. A test types keys by their tmux
names, waits for text or the cursor, and reads the screen back with its colours. A shell script
around a program shows where it stands with shell_marker and writes its files with shell_writes,
so that the test waits for states, never for a time.

A test script holds functions named test_*, each taking the Build, and ends with

    if __name__ == "__main__":
        harness.main(globals())

CTest runs it as `python3 test_x.py --build-dir <build dir>`.
"""

import argparse
import glob
import itertools
import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import unicodedata
from typing import NamedTuple, Optional, Union

# ---- Colours.

# The PC colour of each ANSI colour 0..15 (ANSI counts red, green, blue from bit 0, the PC
# blue, green, red).
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

# The VGA palette of the PC colours 0..15, as the 24-bit colours the renderer sends.
VGA_PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
]

Colour = Union[None, int, str]  # None: the terminal's default; 0..255: palette; "#rrggbb"


def pc_colour(colour: Colour) -> Optional[int]:
    """The PC colour 0..15 that a cell's colour shows, or None for the default colour."""
    if colour is None:
        return None
    if isinstance(colour, int):
        return PC_OF_ANSI[colour] if colour < 16 else None
    return VGA_PALETTE.index(colour) if colour in VGA_PALETTE else None


class Cell(NamedTuple):
    char: str
    fg: Colour = None
    bg: Colour = None
    blink: bool = False
    bold: bool = False
    underline: bool = False
    reverse: bool = False

    @property
    def fg_pc(self) -> Optional[int]:
        return pc_colour(self.fg)

    @property
    def bg_pc(self) -> Optional[int]:
        return pc_colour(self.bg)


class Screen:
    """The cells of a captured screen; columns and rows count from 1."""

    def __init__(self, rows):
        self.rows = rows  # a list of rows, each a list of Cells

    def cell(self, column: int, row: int) -> Cell:
        return self.rows[row - 1][column - 1]

    def text(self, row: int) -> str:
        return "".join(c.char for c in self.rows[row - 1])

    def lines(self):
        return [self.text(r) for r in range(1, len(self.rows) + 1)]

    def find(self, text: str):
        """(column, row) of the first place the text appears, or None."""
        for number, line in enumerate(self.lines(), start=1):
            at = line.find(text)
            if at >= 0:
                return at + 1, number
        return None

    def __contains__(self, text: str) -> bool:
        return self.find(text) is not None

    def __str__(self):
        return "\n".join(line.rstrip() for line in self.lines())


# ---- Reading tmux's capture.

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
# Escape sequences of a capture other than SGR (hyperlinks, for one), which carry no cell.
_OTHER_ESCAPES = re.compile(r"\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b\[[0-9;:?]*[A-Za-ln-z]")


class _Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = self.bg = None
        self.blink = self.bold = self.underline = self.reverse = False

    def apply(self, parameters: str):
        values = [int(p.split(":")[0] or 0) for p in parameters.split(";")] if parameters else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.reset()
            elif v == 1:
                self.bold = True
            elif v == 4:
                self.underline = True
            elif v in (5, 6):
                self.blink = True
            elif v == 7:
                self.reverse = True
            elif v == 22:
                self.bold = False
            elif v == 24:
                self.underline = False
            elif v == 25:
                self.blink = False
            elif v == 27:
                self.reverse = False
            elif 30 <= v <= 37:
                self.fg = v - 30
            elif 90 <= v <= 97:
                self.fg = v - 90 + 8
            elif 40 <= v <= 47:
                self.bg = v - 40
            elif 100 <= v <= 107:
                self.bg = v - 100 + 8
            elif v == 39:
                self.fg = None
            elif v == 49:
                self.bg = None
            elif v in (38, 48) and i + 1 < len(values):
                if values[i + 1] == 5 and i + 2 < len(values):
                    colour = values[i + 2]
                    i += 2
                elif values[i + 1] == 2 and i + 4 < len(values):
                    colour = "#%02x%02x%02x" % tuple(values[i + 2:i + 5])
                    i += 4
                else:
                    colour = None
                    i += 1
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1

    def cell(self, char: str) -> Cell:
        return Cell(char, self.fg, self.bg, self.blink, self.bold, self.underline, self.reverse)


def _add_cells(cells, style, text):
    for ch in text:
        if ch == "\x1b":
            continue
        cells.append(style.cell(ch))
        if unicodedata.east_asian_width(ch) in ("W", "F"):
            cells.append(style.cell(""))  # the second cell of a wide character


def parse_capture(text: str, columns: int, rows: int) -> Screen:
    """Cells from the output of `capture-pane -p -e -N` (the style carries across lines)."""
    style = _Style()
    screen_rows = []
    for line in text.split("\n")[:rows]:
        line = _OTHER_ESCAPES.sub("", line)
        cells = []
        at = 0
        for match in _SGR.finditer(line):
            _add_cells(cells, style, line[at:match.start()])
            style.apply(match.group(1))
            at = match.end()
        _add_cells(cells, style, line[at:])
        cells += [Cell(" ")] * (columns - len(cells))
        screen_rows.append(cells[:columns])
    while len(screen_rows) < rows:
        screen_rows.append([Cell(" ")] * columns)
    return Screen(screen_rows)


# ---- The terminal.

_sockets = itertools.count()


class Terminal:
    """A program running in a private tmux server.

    command: a list of arguments (run directly) or a string (run by /bin/sh -c).
    env: settings for the program; a value of None removes the variable. NO_COLOR, DOS_DISPLAY
        and COLORTERM are removed unless given, so that a test sees the same colours anywhere,
        and LC_ALL is C.UTF-8 unless given, so that it sees the same glyphs.
    extended_keys: tmux's option: "on" forwards modified keys in their extended forms once the
        program asks for them (as the screen programs do), "always" forwards them anyway.
    """

    def __init__(self, command, *, env=None, cwd=None, columns=80, rows=25,
                 extended_keys="on", term="screen"):
        self.columns, self.rows = columns, rows
        self.socket = "e2e-%d-%d-%d" % (os.getpid(), next(_sockets), int(time.time() * 1000) % 100000)
        self.target = "e2e:0.0"
        settings = {"NO_COLOR": None, "DOS_DISPLAY": None, "COLORTERM": None, "TMUX": None, "LC_ALL": "C.UTF-8"}
        settings.update(env or {})
        argv = ["env"]
        argv += ["-u%s" % name for name, value in settings.items() if value is None]
        argv += ["%s=%s" % (name, value) for name, value in settings.items() if value is not None]
        self._status_directory = tempfile.mkdtemp(prefix="e2e-status-")
        self._status_file = os.path.join(self._status_directory, "status")
        argv += [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_status.py"),
                 self._status_file]
        argv += ["/bin/sh", "-c", command] if isinstance(command, str) else list(command)
        self._tmux(
            "-f", "/dev/null", "start-server", ";",
            "set-option", "-g", "default-terminal", term, ";",
            "set-option", "-g", "status", "off", ";",
            "set-option", "-g", "remain-on-exit", "on", ";",
            "set-option", "-g", "escape-time", "0", ";",
            "set-option", "-g", "extended-keys", extended_keys, ";",
            "set-option", "-sa", "terminal-features", ",*:extkeys", ";",
            "new-session", "-d", "-s", "e2e", "-x", str(columns), "-y", str(rows),
            "-c", cwd or os.getcwd(), " ".join(shlex.quote(a) for a in argv))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self._status_directory, ignore_errors=True)

    def _tmux(self, *arguments) -> str:
        done = subprocess.run(["tmux", "-L", self.socket] + list(arguments),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if done.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(arguments[:3]), done.stderr.decode().strip()))
        return done.stdout.decode("utf-8", "replace")

    # -- Keys.

    def send_keys(self, *keys, pause=0.02):
        """Types keys by their tmux names ("a", "Enter", "C-Enter", "M-x", "F1", "S-F1", "Up",
        "BTab", "Escape"...), one at a time. After an Escape the harness waits past the
        program's Esc timeout, so that it is read as the Esc key and not as Alt."""
        for key in keys:
            self._tmux("send-keys", "-t", self.target, key)
            time.sleep(0.15 if key == "Escape" else pause)

    def send_text(self, text: str):
        """Types the characters of `text` as they are."""
        self._tmux("send-keys", "-l", "-t", self.target, text)

    # -- The screen.

    def capture(self) -> Screen:
        text = self._tmux("capture-pane", "-p", "-e", "-N", "-t", self.target)
        return parse_capture(text, self.columns, self.rows)

    def wait_until(self, condition, what: str, timeout=10.0) -> Screen:
        """Captures the screen until condition(screen) holds; fails showing the last screen."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.capture()
            if condition(screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; the screen shows:\n%s" % (what, screen))
            time.sleep(0.05)

    def wait_for_text(self, text: str, timeout=10.0) -> Screen:
        return self.wait_until(lambda s: text in s, repr(text), timeout)

    def cursor(self):
        """(column, row) of the terminal's cursor, counted from 1."""
        column, row = self._pane("#{cursor_x} #{cursor_y}").split()
        return int(column) + 1, int(row) + 1

    def wait_for_cursor(self, column: int, row: int, timeout=10.0):
        """Waits until the cursor stands at (column, row): the program has handled the keys
        that move it there and waits for the next."""
        deadline = time.monotonic() + timeout
        while self.cursor() != (column, row):
            if time.monotonic() > deadline:
                raise AssertionError("the cursor stays at %s, not at %s; the screen shows:\n%s"
                                     % (self.cursor(), (column, row), self.capture()))
            time.sleep(0.02)

    def wait_for_marker(self, name: str, timeout=10.0) -> Screen:
        """Waits until the shell has printed the marker of shell_marker(name)."""
        return self.wait_for_text(_MARKER % name, timeout)

    # -- The program.

    def _pane(self, format_: str) -> str:
        return self._tmux("display-message", "-p", "-t", self.target, format_).strip()

    def has_ended(self) -> bool:
        return self._pane("#{pane_dead}") == "1"

    def wait_for_end(self, timeout=10.0):
        """Waits until the pane's command has ended; returns (exit status, signal number)."""
        deadline = time.monotonic() + timeout
        while not self.has_ended():
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end; the screen shows:\n%s" % self.capture())
            time.sleep(0.05)
        # The wrapper around the program writes how it ended just before the pane dies.
        try:
            with open(self._status_file) as f:
                ended = f.read().split()
        except FileNotFoundError:
            return (None, None)
        if ended and ended[0] == "signal":
            return (None, int(ended[1]))
        return (int(ended[0]) if ended else None, None)

    def pane_pid(self) -> int:
        """The pane's own process: the wrapper that waits for the program."""
        return int(self._pane("#{pane_pid}"))

    def pids(self, name: str):
        """The processes under the pane (the pane's own included) whose name is `name`."""
        found = []
        pending = [self.pane_pid()]
        while pending:
            pid = pending.pop()
            if _process_name(pid) == name[:15]:
                found.append(pid)
            pending.extend(_children(pid))
        return found

    def kill(self, name: str, number=signal.SIGTERM):
        """Sends a signal to the processes under the pane named `name`."""
        pids = self.pids(name)
        if not pids:
            raise AssertionError("no process named %s runs in the terminal" % name)
        for pid in pids:
            os.kill(pid, number)


def thread_switches(pid: int):
    """The context switches of every thread of a process, by thread id: each time a thread
    slept and was woken again (voluntary), or was put aside while it ran (involuntary)."""
    counts = {}
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            with open(status) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue  # the thread ended meanwhile
        tid = int(status.split("/")[4])
        counts[tid] = int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])
    if not counts:
        raise AssertionError("process %d has no threads to read" % pid)
    return counts


def wake_ups_since(pid: int, before) -> int:
    """The context switches of the process's threads since thread_switches gave `before`; a
    thread that started meanwhile counts all of its own."""
    return sum(count - before.get(tid, 0) for tid, count in thread_switches(pid).items())


def _process_name(pid: int) -> str:
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return ""


def _children(pid: int):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            children.append(int(entry))
    return children


# ---- The shell around a program.

_MARKER = "<e2e: %s>"


def shell_marker(name: str) -> str:
    """A shell command that prints a marker; put it where the shell is ready for the test's
    next step (after an `stty`, before a read) and wait for it with Terminal.wait_for_marker."""
    # CR LF, so that the marker stands on a line of its own in raw mode too.
    return "printf '\\r\\n%%s\\r\\n' %s" % shlex.quote(_MARKER % name)


def shell_writes(command: str, path: str) -> str:
    """A shell command that writes the output of `command` to `path` under a temporary name
    and then renames it, so that wait_for_file never reads the file half written."""
    part = shlex.quote(path + ".part")
    return "{command} > {part}; mv -f {part} {path}".format(command=command, part=part, path=shlex.quote(path))


def wait_for_file(path: str, timeout=15.0) -> bytes:
    """The contents of a file once it exists (written by shell_writes, or renamed into place
    by the program)."""
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise AssertionError("%s never appeared" % path)
        time.sleep(0.02)
    with open(path, "rb") as f:
        return f.read()


def read_until(stream, text: bytes, seen: bytes = b"", timeout=30.0) -> bytes:
    """What a program's output pipe `stream` has given, after `seen`, up to and with `text`
    at least; fails when `text` does not come within `timeout` seconds or the output ends."""
    deadline = time.monotonic() + timeout
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise AssertionError("%r never came; the output ends:\n%r" % (text, seen[-400:]))
        chunk = os.read(stream.fileno(), 65536)
        if not chunk:
            raise AssertionError("the output ended before %r; it was:\n%r" % (text, seen[-400:]))
        seen += chunk
    return seen


# ---- Running a test script.

class Build:
    """The build directory that CTest passes."""

    def __init__(self, directory: str):
        self.directory = os.path.abspath(directory)

    def program(self, name: str) -> str:
        path = os.path.join(self.directory, name)
        if not os.path.exists(path):
            raise AssertionError("%s is not built in %s" % (name, self.directory))
        return path


def temporary_directory() -> str:
    """A fresh directory for a test's files, removed when the script ends."""
    path = tempfile.mkdtemp(prefix="e2e-")
    _temporary.append(path)
    return path


_temporary = []


def main(namespace):
    """Runs every test_* function of the script with the Build; exits 1 when one fails."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("tests", nargs="*", help="names of the tests to run (all by default)")
    arguments = parser.parse_args()
    if shutil.which("tmux") is None:
        print("The e2e tests need tmux: install it (apt-get install tmux).", file=sys.stderr)
        sys.exit(1)
    build = Build(arguments.build_dir)
    tests = [(name, f) for name, f in namespace.items() if name.startswith("test_") and callable(f)]
    if arguments.tests:
        tests = [(name, f) for name, f in tests if name in arguments.tests]
    failed = []
    for name, test in tests:
        started = time.monotonic()
        try:
            test(build)
            print("PASS %s (%.1f s)" % (name, time.monotonic() - started))
        except Exception:
            failed.append(name)
            print("FAIL %s" % name)
            traceback.print_exc()
    for path in _temporary:
        shutil.rmtree(path, ignore_errors=True)
    print("%d of %d passed" % (len(tests) - len(failed), len(tests)))
    sys.exit(1 if failed or not tests else 0)
