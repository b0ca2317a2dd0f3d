"""The terminal's normal mode is back whichever way the screen fixture ends, and a resize
while it runs redraws the page."""
import os
import shlex
import signal
import subprocess

import harness
from harness import Terminal


def run_in_shell(build, directory):
    """The fixture between two `stty -g` in one pane; afterwards the shell reads eight raw
    bytes, so that a test can see how the terminal sends Ctrl+Enter once the fixture is gone."""
    def file(name):
        return os.path.join(directory, name)
    script = "; ".join([
        "ulimit -c 0",
        harness.shell_writes("stty -g", file("before")),
        shlex.quote(build.program("screen_fixture")),
        harness.shell_writes("echo $?", file("status")),
        harness.shell_writes("stty -g", file("after")),
        "stty raw -echo",
        harness.shell_marker("keys"),
        harness.shell_writes("head -c 8", file("keys")),
        "stty \"$(cat %s)\"" % shlex.quote(file("before")),
    ])
    return Terminal(script, cwd=directory)


def check_restored(terminal, directory, status):
    assert harness.wait_for_file(os.path.join(directory, "status")).strip() == str(status).encode()
    before = harness.wait_for_file(os.path.join(directory, "before"))
    after = harness.wait_for_file(os.path.join(directory, "after"))
    assert before == after, (before, after)
    screen = terminal.capture()
    assert "╔" not in screen and "ready" not in screen, "the fixture's page is still shown:\n%s" % screen
    # The keyboard protocols are off again: Ctrl+Enter comes as a plain carriage return, or
    # not at all, instead of as an extended key.
    terminal.wait_for_marker("keys")
    terminal.send_keys("C-Enter")
    terminal.send_text("abcdefgh")
    terminal.wait_for_end()
    assert harness.wait_for_file(os.path.join(directory, "keys")) in (b"\rabcdefg", b"abcdefgh")


def test_normal_mode_is_back_after_a_normal_end(build):
    directory = harness.temporary_directory()
    with run_in_shell(build, directory) as terminal:
        terminal.wait_for_text("ready")
        terminal.send_keys("q")
        check_restored(terminal, directory, 0)


def test_normal_mode_is_back_after_the_program_is_killed(build):
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGSEGV):
        directory = harness.temporary_directory()
        with run_in_shell(build, directory) as terminal:
            terminal.wait_for_text("ready")
            terminal.kill("screen_fixture", number)
            check_restored(terminal, directory, 128 + number)


# Every catchable signal whose default action ends a program, by its name for the shell; the
# real-time signals by the first and the last.
ENDING_SIGNALS = ["HUP", "INT", "QUIT", "ILL", "TRAP", "ABRT", "BUS", "FPE", "USR1", "SEGV", "USR2", "ALRM",
                  "TERM", "STKFLT", "XCPU", "XFSZ", "VTALRM", "PROF", "IO", "PWR", "SYS", "RTMIN", "RTMIN+1",
                  "RTMAX-1", "RTMAX"]
# Python names a few of them otherwise, or not at all.
SIGNAL_NUMBERS = {"IO": signal.SIGIO, "STKFLT": getattr(signal, "SIGSTKFLT", 16), "PWR": getattr(signal, "SIGPWR", 30)}


def signal_number(name):
    if name.startswith("RTMIN") or name.startswith("RTMAX"):
        base = signal.SIGRTMIN if name.startswith("RTMIN") else signal.SIGRTMAX
        return base + int(name[5:] or 0)
    return SIGNAL_NUMBERS.get(name) or getattr(signal, "SIG" + name)


def test_every_signal_that_ends_the_program_gives_the_terminal_back(build):
    directory = harness.temporary_directory()
    d = shlex.quote(directory)
    # One run of the fixture per signal in one shell, each between two `stty -g`.
    script = ("ulimit -c 0; for s in {names}; do stty -g > {d}/before-$s; {p}; echo $? > {d}/status-$s; "
              "stty -g > {d}/after-$s; done; echo all-ended").format(
                  names=" ".join(ENDING_SIGNALS), d=d, p=shlex.quote(build.program("screen_fixture")))
    with Terminal(script) as terminal:
        previous = None
        for name in ENDING_SIGNALS:
            terminal.wait_until(lambda s: "ready" in s and terminal.pids("screen_fixture") not in ([], previous),
                                "the fixture before SIG%s" % name)
            previous = terminal.pids("screen_fixture")
            terminal.kill("screen_fixture", signal_number(name))
        screen = terminal.wait_for_text("all-ended")
        assert "╔" not in screen, "the fixture's page is still shown:\n%s" % screen
    for name in ENDING_SIGNALS:
        with open(os.path.join(directory, "status-" + name)) as f:
            status = f.read().strip()
        assert status == str(128 + signal_number(name)), "SIG%s: the fixture ended with %s" % (name, status)
        with open(os.path.join(directory, "before-" + name)) as f, open(os.path.join(directory, "after-" + name)) as g:
            before, after = f.read(), g.read()
        assert before == after, "SIG%s left the terminal in another mode:\n%s\n%s" % (name, before, after)


def test_a_broken_pipe_signal_leaves_the_program_running(build):
    """SIGPIPE is ignored: a write to a pipe whose reader has gone fails instead."""
    with Terminal([build.program("screen_fixture")]) as terminal:
        terminal.wait_for_text("ready")
        terminal.kill("screen_fixture", signal.SIGPIPE)
        terminal.send_keys("a")
        terminal.wait_for_text("#1 97,0,0")
        terminal.send_keys("q")
        assert terminal.wait_for_end() == (0, None)


def test_another_program_gets_the_terminal_in_normal_mode_on_the_page_and_the_page_comes_back(build):
    directory = harness.temporary_directory()
    d = shlex.quote(directory)
    script = "stty -g > {d}/before; {p}".format(d=d, p=shlex.quote(build.program("screen_fixture")))
    with Terminal(script, env={"FIXTURE_DIR": directory}) as terminal:
        terminal.wait_for_text("ready")
        terminal.send_keys("r")
        screen = terminal.wait_for_text("in-child")
        # The other program starts on the screen as the program left it.
        assert "╔" in screen, "the page is gone:\n%s" % screen
        terminal.send_text("echoed")
        terminal.wait_for_text("echoed")  # the line discipline echoes again
        terminal.send_keys("Enter")
        screen = terminal.wait_for_text("#1 ran")
        assert screen.text(1).startswith("│┤╡╢"), screen
        assert "in-child" not in screen
        # The keyboard protocols are on again.
        terminal.send_keys("C-Enter")
        terminal.wait_for_text("#2 10,0,4")
    assert harness.wait_for_file(os.path.join(directory, "child")) == harness.wait_for_file(os.path.join(directory, "before"))


def test_a_stopped_program_gives_the_terminal_back_until_it_continues(build):
    """Stopped from outside under a shell with job control: the shell's screen while stopped,
    the page and the keyboard protocols again after fg."""
    with Terminal(["bash", "--norc", "--noprofile", "-i"], env={"PS1": "$ ", "HISTFILE": "/dev/null"}) as terminal:
        terminal.wait_for_text("$")
        terminal.send_text(shlex.quote(build.program("screen_fixture")))
        terminal.send_keys("Enter")
        terminal.wait_for_text("ready")
        terminal.kill("screen_fixture", signal.SIGTSTP)
        screen = terminal.wait_for_text("Stopped")
        assert "ready" not in screen, screen
        assert terminal._pane("#{alternate_on}") == "0"
        terminal.send_text("fg")
        terminal.send_keys("Enter")
        screen = terminal.wait_for_text("ready")
        assert screen.text(1).startswith("│┤╡╢"), screen
        terminal.send_keys("C-Enter")
        terminal.wait_for_text("#1 10,0,4")
        terminal.send_keys("q")
        terminal.wait_until(lambda s: not terminal.pids("screen_fixture"), "the fixture's end")


def test_bracketed_paste_is_off_again_however_the_program_ends(build):
    """After the program a text pasted into the shell comes as typed, without the brackets that
    the program asked the terminal for."""
    for mode, end in (("", "q"), ("", signal.SIGTERM), ("--teletype", "q"), ("--teletype", signal.SIGHUP)):
        directory = harness.temporary_directory()
        script = "; ".join([
            harness.shell_writes("stty -g", os.path.join(directory, "before")),
            shlex.quote(build.program("screen_fixture")) + (" " + mode if mode else ""),
            "stty raw -echo",
            harness.shell_marker("paste"),
            harness.shell_writes("head -c 6", os.path.join(directory, "pasted")),
            "stty \"$(cat %s)\"" % shlex.quote(os.path.join(directory, "before")),
            "sleep 30",
        ])
        with Terminal(script, cwd=directory) as terminal:
            terminal.wait_for_text("ready")
            if end == "q":
                terminal.send_keys("q")
            else:
                terminal.kill("screen_fixture", end)
            terminal.wait_until(lambda s: not terminal.pids("screen_fixture"), "the program's end")
            terminal.wait_for_marker("paste")
            terminal._tmux("set-buffer", "-b", "e2e", "pasted")
            terminal._tmux("paste-buffer", "-p", "-b", "e2e", "-t", terminal.target)
            assert harness.wait_for_file(os.path.join(directory, "pasted")) == b"pasted", (mode, end)


def test_the_screen_mode_refuses_to_run_without_a_terminal(build):
    done = subprocess.run([build.program("screen_fixture")], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
    assert done.returncode == 1, done
    assert done.stdout == b"", done
    assert done.stderr == b"screen_fixture: this program needs a terminal on its standard input and output\n", done


def test_a_small_terminal_shows_a_notice_and_a_resize_redraws_the_page(build):
    with Terminal([build.program("screen_fixture")]) as terminal:
        terminal.wait_for_text("ready")
        terminal._tmux("resize-window", "-t", "e2e", "-x", "70", "-y", "20")
        terminal.wait_for_text("Please enlarge the terminal")
        terminal._tmux("resize-window", "-t", "e2e", "-x", "80", "-y", "25")
        screen = terminal.wait_for_text("ready")
        assert screen.text(1).startswith("│┤╡╢"), screen
        assert "Please enlarge" not in screen


if __name__ == "__main__":
    harness.main(globals())
