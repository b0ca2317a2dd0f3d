"""A text pasted into FENOX's terminal is no typing: D, then a bracketed paste of y while FENOX
waits at the question, deletes nothing and leaves the question waiting; the user's own n then
answers it. A paste that holds a ctrl/C, at the command prompt or at a question, neither ends
FENOX nor leaves the rest of the paste to the shell."""
import os
import re
import shlex
import time

import harness
from harness import Terminal

QUESTION = "D]elete file? "
BRACKETED_Y = b"\x1b[200~y\x1b[201~"


def read_bytes(pid):
    """How many bytes the process has read so far."""
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise AssertionError("no rchar for %d" % pid)


def waits_for_input(pid):
    """True while the process sleeps in a poll for its keys."""
    with open("/proc/%d/stat" % pid) as f:
        state = f.read().rsplit(")", 1)[1].split()[0]
    with open("/proc/%d/syscall" % pid) as f:
        call = f.read().split()[0]
    return state == "S" and call in ("7", "271")  # poll, ppoll


def wait_until_read_and_waiting(pid, at_least, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while not (read_bytes(pid) >= at_least and waits_for_input(pid)):
        if time.monotonic() > deadline:
            raise AssertionError("FENOX never %s" % what)
        time.sleep(0.02)


def test_d_then_a_pasted_y_deletes_nothing_and_the_question_still_waits(build):
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "a.txt"), "wb") as f:
        f.write(b"alpha")
    env = {"DOS_DRIVES": "C=" + directory, "DOS_PRINTER": os.path.join(directory, "printer.txt")}
    script = "{} -?; echo \"fenox ended $?\"; sleep 30".format(shlex.quote(build.program("fenox")))
    with Terminal(script, env=env, cwd=directory) as terminal:
        terminal.wait_for_text("C:A       .TXT")
        terminal.send_text("d")
        terminal.wait_for_text(QUESTION)
        (pid,) = terminal.pids("fenox")
        wait_until_read_and_waiting(pid, 0, "waited at the question")
        before = read_bytes(pid)
        terminal._tmux("send-keys", "-t", terminal.target, "-H", *("%02x" % b for b in BRACKETED_Y))
        wait_until_read_and_waiting(pid, before + len(BRACKETED_Y), "read the paste and waited again")
        screen = terminal.capture()
        assert "YES" not in str(screen), screen
        assert os.path.exists(os.path.join(directory, "a.txt")), "the paste deleted the file"
        question_rows = [line for line in screen.lines() if QUESTION in line]
        assert question_rows and question_rows[-1].rstrip().endswith(QUESTION.rstrip()), screen

        terminal.send_text("n")
        terminal.wait_for_text("No  -- deletion aborted")
        assert os.path.exists(os.path.join(directory, "a.txt"))
        terminal.send_text("x")
        terminal.wait_for_text("fenox ended 0")


def paste(terminal, data):
    terminal._tmux("send-keys", "-t", terminal.target, "-H", *("%02x" % b for b in data))


def test_a_paste_holding_ctrl_c_ends_nothing_and_runs_nothing_in_the_shell(build):
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "a.txt"), "wb") as f:
        f.write(b"alpha")
    # What the shell would run if the paste ended FENOX: the rest of it.
    pasted = b"\x1b[200~\x03touch PWNED\r\x03\x1a\x1c\x1b[201~"
    env = {"DOS_DRIVES": "C=" + directory, "DOS_PRINTER": os.path.join(directory, "printer.txt"),
           "PS1": "$ ", "HISTFILE": "/dev/null"}
    with Terminal(["bash", "--norc", "--noprofile", "-i"], env=env, cwd=directory) as terminal:
        terminal.wait_for_text("$")
        terminal.send_text("%s -?; echo \"fenox ended $?\"" % shlex.quote(build.program("fenox")))
        terminal._tmux("send-keys", "-t", terminal.target, "Enter")
        terminal.wait_for_text("C:A       .TXT")
        (pid,) = terminal.pids("fenox")
        for key, waiting in (("", "[ ]"), ("d", QUESTION)):
            if key:
                terminal.send_text(key)
                terminal.wait_for_text(QUESTION)
            wait_until_read_and_waiting(pid, 0, "waited at %r" % waiting)
            before = read_bytes(pid)
            paste(terminal, pasted)
            wait_until_read_and_waiting(pid, before + len(pasted), "read the paste at %r and waited again" % waiting)
            assert terminal.pids("fenox") == [pid], "the paste ended FENOX at %r" % waiting
            screen = terminal.capture()
            assert "^C" not in screen and not re.search(r"fenox ended \d", str(screen)), screen
            assert str(screen).rstrip().endswith(waiting.rstrip()), "FENOX no longer waits there:\n%s" % screen
        terminal.send_text("n")
        terminal.wait_for_text("No  -- deletion aborted")
        terminal.send_text("x")
        terminal.wait_for_text("fenox ended 0")
        terminal.send_text("echo shell-done")
        terminal._tmux("send-keys", "-t", terminal.target, "Enter")
        terminal.wait_for_text("shell-done")
    assert not os.path.exists(os.path.join(directory, "PWNED")), "the shell ran the rest of the paste"
    assert os.path.exists(os.path.join(directory, "a.txt"))


if __name__ == "__main__":
    harness.main(globals())
