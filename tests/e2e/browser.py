"""Headless Chromium for the tests that look at a picture as a person does: one start of the
browser takes a screenshot of a local page, and png.py reads its pixels back."""
import os
import shutil
import subprocess
import tempfile

import png

# Nothing is fetched, synced or updated, and every run starts from a fresh profile.
_QUIET = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1"]


def chromium():
    """The browser's program; fails when it is not installed."""
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise AssertionError("the test needs Chromium: install it (apt-get install chromium fonts-dejavu-core)")


def screenshot(page, width, height, *, reduced_motion=False):
    """The pixels of the local HTML file `page` in a window of width x height CSS pixels."""
    work = tempfile.mkdtemp(prefix="e2e-browser-")
    try:
        out = os.path.join(work, "shot.png")
        arguments = [chromium()] + _QUIET + ["--user-data-dir=" + os.path.join(work, "profile"),
                                             "--window-size=%d,%d" % (width, height), "--screenshot=" + out]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        if reduced_motion:
            arguments.append("--force-prefers-reduced-motion")
        arguments.append("file://" + os.path.abspath(page))
        done = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if done.returncode != 0 or not os.path.exists(out):
            raise AssertionError("chromium made no screenshot (status %d): %s"
                                 % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
        return png.read(out)
    finally:
        shutil.rmtree(work, ignore_errors=True)
