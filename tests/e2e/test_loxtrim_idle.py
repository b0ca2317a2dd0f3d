"""Waiting for a key costs no wake-up: Loxtrim's key wait in a field and in a pick list sleeps
until a key comes or the moment the screen is due to go dark, and FENOX's command prompt sleeps
until a key comes, so that over 10 idle seconds no thread of either process is woken; a key
then still answers at once."""
import os
import shlex
import time

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
IDLE_SECONDS = 10


def wake_ups_while_idle(terminal, name):
    """The wake-ups of the named process's threads over IDLE_SECONDS with no key typed."""
    (pid,) = terminal.pids(name)
    before = harness.thread_switches(pid)
    time.sleep(IDLE_SECONDS)  # the measure itself: what the idle seconds cost
    return harness.wake_ups_since(pid, before)


def start_loxtrim(build):
    directory = harness.temporary_directory()
    script = "{}; echo \"loxtrim ended $?\"; sleep 60".format(shlex.quote(build.program("loxtrim")))
    terminal = Terminal(script, cwd=directory)
    terminal.wait_for_text(TITLE)
    return terminal


def test_an_idle_field_wakes_nothing_and_a_key_still_answers(build):
    with start_loxtrim(build) as terminal:
        terminal.send_text("1")
        terminal.wait_for_text("SCREEN.DAT")  # the Load field, waiting for a key
        woken = wake_ups_while_idle(terminal, "loxtrim")
        assert woken == 0, "%d wake-ups in %d idle seconds in a field" % (woken, IDLE_SECONDS)
        terminal.send_keys("C-x")  # empties the field
        terminal.wait_until(lambda s: "SCREEN.DAT" not in s, "the emptied field")
        terminal.send_keys("Escape")
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")


def test_an_idle_pick_list_wakes_nothing_and_a_key_still_answers(build):
    with start_loxtrim(build) as terminal:
        terminal.send_text("3")
        terminal.send_keys("Enter", "Enter", "Enter", "Enter")  # the whole screen
        screen = terminal.wait_for_text("  Black     ")  # the background's pick list
        column, row = screen.find("  Blue      ")
        highlight = screen.cell(column, row - 1).bg_pc
        woken = wake_ups_while_idle(terminal, "loxtrim")
        assert woken == 0, "%d wake-ups in %d idle seconds in a pick list" % (woken, IDLE_SECONDS)
        terminal.send_keys("Down")
        terminal.wait_until(lambda s: s.cell(column, row).bg_pc == highlight, "the bar on Blue")
        terminal.send_keys("Escape")
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")


def test_fenox_idle_at_its_command_prompt_wakes_nothing_and_a_key_still_answers(build):
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    os.makedirs(work)
    for name in ("alpha.txt", "beta.txt"):
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"x")
    with Terminal([build.program("fenox")], env={"DOS_DRIVES": "C=" + root}, cwd=work) as terminal:
        terminal.wait_for_text("C:ALPHA   .TXT")
        terminal.wait_until(lambda s: s.text(terminal.cursor()[1]).rstrip().endswith("[ ]"), "the command prompt")
        woken = wake_ups_while_idle(terminal, "fenox")
        assert woken == 0, "%d wake-ups in %d idle seconds at the command prompt" % (woken, IDLE_SECONDS)
        terminal.send_keys("Space")
        terminal.wait_for_text("C:BETA    .TXT")
        terminal.send_text("x")
        assert terminal.wait_for_end() == (0, None)


if __name__ == "__main__":
    harness.main(globals())
