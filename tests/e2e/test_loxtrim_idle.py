"""Loxtrim waiting in a field costs no CPU: its key wait sleeps until a key comes or the clock's
next second is due, so that over 30 idle seconds its process uses no clock tick; a key then
still answers at once."""
import os
import shlex
import time

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
IDLE_SECONDS = 30


def cpu_ticks(pid):
    """User and system clock ticks the process has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def test_an_idle_field_uses_no_cpu_and_a_key_still_answers(build):
    directory = harness.temporary_directory()
    script = "{}; echo \"loxtrim ended $?\"; sleep 60".format(shlex.quote(build.program("loxtrim")))
    with Terminal(script, cwd=directory) as terminal:
        terminal.wait_for_text(TITLE)
        terminal.send_text("1")
        terminal.wait_for_text("SCREEN.DAT")  # the Load field, waiting for a key
        (pid,) = terminal.pids("loxtrim")
        before = cpu_ticks(pid)
        time.sleep(IDLE_SECONDS)  # the measure itself: what 30 idle seconds cost
        used = cpu_ticks(pid) - before
        assert used == 0, "%d clock ticks used in %d idle seconds" % (used, IDLE_SECONDS)
        terminal.send_keys("Escape")
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")


if __name__ == "__main__":
    harness.main(globals())
