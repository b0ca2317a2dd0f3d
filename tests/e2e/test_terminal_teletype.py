"""The teletype mode of the terminal backend, and keys from a pipe, with the fixture's
--teletype mode; and a program that waits for keys while it watches the clock, woken by
nothing but a key (--watch-clock)."""
import os
import shlex
import signal
import time

import harness
from harness import Terminal


def key_lines(screen):
    return [line.strip() for line in screen.lines() if line.startswith("#")]


def wait_for_lines(terminal, expected):
    return terminal.wait_until(lambda s: key_lines(s) == expected, repr(expected))


def test_teletype_keys_arrive_without_echo_and_flow_control_and_signal_keys_are_keys(build):
    """ctrl/S and ctrl/Q, and ctrl/C, ctrl/Z and ctrl/\\, which the terminal would turn into
    signals, reach the program as keys (DOS decides what a ctrl/C does)."""
    directory = harness.temporary_directory()
    script = "trap 'echo shell-interrupted' INT; {p} --teletype; echo status $?; sleep 30".format(
        p=shlex.quote(build.program("screen_fixture")))
    with Terminal(script, cwd=directory) as terminal:
        terminal.wait_for_text("ready")
        terminal.send_keys("C-s", "C-q", "a", "Enter", "C-z", "C-\\", "C-c", "F1")
        screen = wait_for_lines(terminal, ["#1 19,0,4", "#2 17,0,4", "#3 97,0,0", "#4 13,0,0",
                                           "#5 26,0,4", "#6 28,0,4", "#7 3,0,4", "#8 0,59,0"])
        assert screen.lines()[0].rstrip() == "ready", screen  # nothing echoed
        terminal.send_keys("q")
        screen = terminal.wait_for_text("status 0")
        assert "shell-interrupted" not in screen, screen


def test_piped_keys_are_read_as_bytes_and_the_end_of_input_ends_the_program_as_ctrl_c(build):
    script = "printf 'a\\033[A' | {p} --teletype; echo status $?".format(p=shlex.quote(build.program("screen_fixture")))
    with Terminal(script) as terminal:
        terminal.wait_for_end()
        screen = terminal.capture()
    assert key_lines(screen) == ["#1 97,0,0", "#2 27,0,0", "#3 91,0,0", "#4 65,0,0"], screen
    assert "status %d" % (128 + signal.SIGINT) in screen, screen


def test_a_program_waiting_for_a_key_while_it_watches_the_clock_sleeps(build):
    with Terminal([build.program("screen_fixture"), "--watch-clock"]) as terminal:
        terminal.wait_for_text("ready")
        pid = terminal.pids("screen_fixture")[0]
        before = harness.thread_switches(pid)
        time.sleep(2)  # the measure itself: what 2 idle seconds cost
        woken = harness.wake_ups_since(pid, before)
        assert woken == 0, "the waiting program was woken %d times in 2 s" % woken
        terminal.send_keys("F1")
        terminal.wait_until(lambda s: "#1 0,59,0" in s, "F1 at once", timeout=2)


if __name__ == "__main__":
    harness.main(globals())
