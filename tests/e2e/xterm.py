"""Runs a program in a real xterm on a virtual X display, for whole-program tests of what an
X terminal does differently from tmux: its own colours, its keys, its modes.

The X server is Xvfb; keys are real X key events (xdotool, through the XTEST extension, to the
focused xterm window); what the window shows is read from a screenshot (xwd) pixel by pixel,
and what the program wrote from xterm's own log of its output.
"""

import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

TOOLS = {"Xvfb": "xvfb", "xterm": "xterm", "xdotool": "xdotool", "xwd": "x11-apps"}


def missing_tools():
    """The Debian packages of the tools that are not installed."""
    return sorted({package for tool, package in TOOLS.items() if shutil.which(tool) is None})


def _deadline_passed(deadline, what, shown=""):
    if time.monotonic() > deadline:
        raise AssertionError("timed out waiting for %s%s" % (what, shown))


class XServer:
    """An Xvfb server on a display number it chooses itself."""

    def __init__(self):
        missing = missing_tools()
        if missing:
            raise AssertionError("the xterm tests need these Debian packages: %s" % " ".join(missing))
        read_end, write_end = os.pipe()
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            _deadline_passed(deadline, "Xvfb to start")
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Picture:
    """A screenshot of a window: pixels as (red, green, blue), x and y from 0."""

    def __init__(self, width, height, rows, border=0):
        self.width, self.height, self._rows, self.border = width, height, rows, border

    def pixel(self, x, y):
        return self._rows[y][x]

    def region(self, x, y, width, height):
        return [self._rows[j][i] for j in range(y, y + height) for i in range(x, x + width)]

    def save_png(self, path):
        """Writes the picture as a PNG file, for a person to look at."""
        raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self._rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_xwd(data: bytes) -> Picture:
    """A Picture from an xwd file of a 24- or 32-bit TrueColor window."""
    header = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = header[0], header[2], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, ncolors = header[14], header[15], header[16], header[19]
    border = header[24]  # the picture holds the window's border around its inside
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise AssertionError("unexpected xwd picture: format %d, %d bits" % (pixmap_format, bits_per_pixel))
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(m, shift(m)) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        row = []
        for x in range(0, width * step, step):
            value = int.from_bytes(line[x:x + step], order)
            row.append(tuple((value & m) >> s for m, s in shifts))
        rows.append(row)
    return Picture(width, height, rows, border)


class XTerm:
    """An xterm of 80 x 25 cells running `script` under /bin/sh; the window stays open after
    the script until the test closes it.

    resources: extra X resources ("*backarrowKey: true"). env: settings for the shell; a value
    of None removes the variable. COLORTERM is removed (xterm removes it too) and so are the
    variables of an outer xterm or tmux, so that the programs see this xterm alone.
    """

    COLUMNS, ROWS = 80, 25
    END = "xterm-script-ended"

    def __init__(self, server, script, *, resources=(), env=None, cwd=None):
        self._directory = tempfile.mkdtemp(prefix="e2e-xterm-")
        self.log_path = os.path.join(self._directory, "log")
        settings = dict(os.environ)
        for name in ("COLORTERM", "XTERM_VERSION", "TMUX", "NO_COLOR", "DOS_DISPLAY", "WINDOWID"):
            settings.pop(name, None)
        settings.update({"DISPLAY": server.display, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        for name, value in (env or {}).items():
            if value is None:
                settings.pop(name, None)
            else:
                settings[name] = value
        argv = ["xterm", "-geometry", "80x25+0+0", "-b", "0", "+sb", "-u8", "-fn", "fixed",
                "-l", "-lf", self.log_path]
        for resource in resources:
            argv += ["-xrm", resource]
        argv += ["-e", "/bin/sh", "-c", "%s; printf '\\n%s\\n'; exec sleep 600" % (script, self.END)]
        self._process = subprocess.Popen(argv, env=settings, cwd=cwd, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, start_new_session=True)
        self._env = {"DISPLAY": server.display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        found = self._xdotool("search", "--sync", "--onlyvisible", "--pid", str(self._process.pid))
        self.window = found.split()[0]
        self._xdotool("windowfocus", "--sync", self.window)
        picture = self.screenshot()
        self.cell_width = (picture.width - 2 * picture.border) // self.COLUMNS
        self.cell_height = (picture.height - 2 * picture.border) // self.ROWS

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGTERM)
            self._process.wait(timeout=10)
        shutil.rmtree(self._directory, ignore_errors=True)

    def _xdotool(self, *arguments) -> str:
        done = subprocess.run(["xdotool"] + list(arguments), env=self._env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)
        if done.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(arguments), done.stderr.decode().strip()))
        return done.stdout.decode()

    # -- Keys.

    def keys(self, *names, delay=20):
        """Presses keys by their X names ("a", "BackSpace", "ctrl+h", "alt+a", "ctrl+Return"),
        as real key events in the focused window. After an Escape the program's Esc timeout
        passes before the next key, so that it is read as the Esc key and not as Alt."""
        batch = []
        for name in names:
            batch.append(name)
            if name == "Escape":
                self._xdotool("key", "--window", self.window, "--delay", str(delay), *batch)
                batch = []
                time.sleep(0.15)
        if batch:
            self._xdotool("key", "--window", self.window, "--delay", str(delay), *batch)

    def type(self, text):
        self._xdotool("type", "--window", self.window, "--delay", "20", text)

    # -- What the window shows and what the program wrote.

    def screenshot(self) -> Picture:
        done = subprocess.run(["xwd", "-silent", "-id", self.window], env=self._env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        if done.returncode != 0:
            raise AssertionError("xwd could not take a picture of the xterm window")
        return read_xwd(done.stdout)

    def cell_pixels(self, picture, column, row):
        """The pixels of the cell at column, row (from 1)."""
        return picture.region(picture.border + (column - 1) * self.cell_width,
                              picture.border + (row - 1) * self.cell_height, self.cell_width, self.cell_height)

    def cell_colours(self, picture, column, row):
        """(background, foreground) of a cell: the colour most of its pixels have, and the
        other colour its glyph is drawn in (None for a cell without a glyph)."""
        counts = {}
        for p in self.cell_pixels(picture, column, row):
            counts[p] = counts.get(p, 0) + 1
        ranked = sorted(counts, key=counts.get, reverse=True)
        return ranked[0], (ranked[1] if len(ranked) > 1 else None)

    def wait_for_picture(self, condition, what, timeout=15.0):
        """Takes screenshots until condition(picture) holds."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.screenshot()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                path = os.path.join(tempfile.gettempdir(), "e2e-xterm-%d.png" % os.getpid())
                picture.save_png(path)
                raise AssertionError("timed out waiting for %s; the window is in %s" % (what, path))
            time.sleep(0.05)

    def log(self) -> bytes:
        """Everything the programs in the xterm have written to it so far."""
        try:
            with open(self.log_path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def wait_for_log(self, condition, what, timeout=15.0) -> bytes:
        deadline = time.monotonic() + timeout
        while True:
            log = self.log()
            if condition(log):
                return log
            _deadline_passed(deadline, what, "; the program wrote:\n%r" % log[-600:])
            time.sleep(0.05)

    def wait_for_end(self, timeout=15.0):
        """Waits until the script has ended."""
        self.wait_for_log(lambda log: self.END.encode() in log, "the end of the script", timeout)
