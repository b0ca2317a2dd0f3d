"""Waiting for a key costs no wake-up: Loxtrim's key wait in a field and in a pick list sleeps
until a key comes or the moment the screen is due to go dark, and FENOX's command prompt sleeps
until a key comes, so that over 10 idle seconds no thread of either process is woken; a key
then still answers at once."""
import contextlib
import os
import shlex
import time

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
IDLE_SECONDS = 10


def start_loxtrim(build):
    directory = harness.temporary_directory()
    script = "{}; echo \"loxtrim ended $?\"; sleep 60".format(shlex.quote(build.program("loxtrim")))
    terminal = Terminal(script, cwd=directory)
    terminal.wait_for_text(TITLE)
    return terminal


def in_a_field(terminal):
    terminal.send_text("1")
    terminal.wait_for_text("SCREEN.DAT")  # the Load field, waiting for a key

    def answers():
        terminal.send_keys("C-x")  # empties the field
        terminal.wait_until(lambda s: "SCREEN.DAT" not in s, "the emptied field")
        terminal.send_keys("Escape")
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")
    return answers


def in_a_pick_list(terminal):
    terminal.send_text("3")
    terminal.send_keys("Enter", "Enter", "Enter", "Enter")  # the whole screen
    screen = terminal.wait_for_text("  Black     ")  # the background's pick list
    column, row = screen.find("  Blue      ")
    highlight = screen.cell(column, row - 1).bg_pc

    def answers():
        terminal.send_keys("Down")
        terminal.wait_until(lambda s: s.cell(column, row).bg_pc == highlight, "the bar on Blue")
        terminal.send_keys("Escape")
        terminal.send_text("q")
        terminal.wait_for_text("loxtrim ended 0")
    return answers


def at_fenox_prompt(terminal):
    terminal.wait_for_text("C:ALPHA   .TXT")
    terminal.wait_until(lambda s: s.text(terminal.cursor()[1]).rstrip().endswith("[ ]"), "the command prompt")

    def answers():
        terminal.send_keys("Space")
        terminal.wait_for_text("C:BETA    .TXT")
        terminal.send_text("x")
        assert terminal.wait_for_end() == (0, None)
    return answers


def start_fenox(build):
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    os.makedirs(work)
    for name in ("alpha.txt", "beta.txt"):
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"x")
    return Terminal([build.program("fenox")], env={"DOS_DRIVES": "C=" + root}, cwd=work)


def test_idle_waits_wake_nothing_and_a_key_then_still_answers(build):
    """The three waits side by side, over the same idle seconds."""
    waits = [("a field", start_loxtrim, in_a_field, "loxtrim"),
             ("a pick list", start_loxtrim, in_a_pick_list, "loxtrim"),
             ("FENOX's command prompt", start_fenox, at_fenox_prompt, "fenox")]
    with contextlib.ExitStack() as stack:
        waiting = []
        for what, start, wait, name in waits:
            terminal = stack.enter_context(start(build))
            answers = wait(terminal)
            (pid,) = terminal.pids(name)
            waiting.append((what, pid, answers))
        before = [harness.thread_switches(pid) for _, pid, _ in waiting]
        time.sleep(IDLE_SECONDS)  # the measure itself: what the idle seconds cost
        woken = [harness.wake_ups_since(pid, was) for (_, pid, _), was in zip(waiting, before)]
        for (what, _, answers), count in zip(waiting, woken):
            assert count == 0, "%d wake-ups in %d idle seconds in %s" % (count, IDLE_SECONDS, what)
            answers()


if __name__ == "__main__":
    harness.main(globals())
