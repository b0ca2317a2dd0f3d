"""A DOS_DRIVES that does not parse stops either program at start, in a real terminal, with one
line that names the program, the setting and what is wrong, and status 1; the terminal is left
as it was. FENOX, whose file specs name the drives A to P, stops the same way at a setting
that maps none of them, and takes one that maps letters beyond P beside them; Loxtrim takes
every letter. An empty setting keeps the default drive C:.

CTest runs it as `python3 test_drive_setting.py --build-dir <build dir>`.
"""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Terminal, main, temporary_directory  # noqa: E402

BAD_SETTINGS = [
    # (setting, what the message says), the directory's place written as {d}; the setting's
    # words quoted as the shell would need them, control bytes escaped
    ("C:{d}", "DOS_DRIVES: C:{d} is not LETTER=DIRECTORY"),
    ("C={d};", "DOS_DRIVES: an empty entry (entries are LETTER=DIRECTORY joined by ';')"),
    ("C=", "DOS_DRIVES: drive C: has no directory"),
    ("CC={d}", "DOS_DRIVES: CC in 'CC={d}' is not a drive letter"),
    ("=;;", "DOS_DRIVES: '' in '=' is not a drive letter"),
    ("C={d}/missing", "DOS_DRIVES: drive C: {d}/missing is not an existing directory"),
    ("C={d}/no such folder", "DOS_DRIVES: drive C: '{d}/no such folder' is not an existing directory"),
    ("C={d}/\x1b]2:owned\x07", "DOS_DRIVES: drive C: '{d}/'$'\\033'']2:owned'$'\\a' is not an existing directory"),
    ("C={d};c={d}", "DOS_DRIVES: drive C: is given twice"),
]

NO_DRIVE_FROM_A_TO_P = [
    ("Q={d}", "DOS_DRIVES: maps no drive from A to P, the drives this program can use"),
    ("Z={d};Q={d}", "DOS_DRIVES: maps no drive from A to P, the drives this program can use"),
]


def check_refused(build, program, arguments, settings=BAD_SETTINGS):
    directory = temporary_directory()
    for setting, message in settings:
        setting, message = setting.format(d=directory), message.format(d=directory)
        # The shell shows the program's status and whether the terminal's modes are as before,
        # then waits, so that the screen can be read before the pane goes.
        command = ("modes=$(stty -g); %s; echo \"status $?\"; [ \"$(stty -g)\" = \"$modes\" ] || echo changed; "
                   "read line") % " ".join(shlex.quote(word) for word in [build.program(program)] + arguments)
        with Terminal(command, env={"DOS_DRIVES": setting}, cwd=directory) as terminal:
            # The message, however the terminal wrapped it, then the status, and nothing else.
            screen = terminal.wait_until(lambda s: "status" in str(s), "%s to end" % program)
            lines = [line for line in screen.lines() if line.strip()]  # each the terminal's width
            assert lines[-1].rstrip() == "status 1", "%s with %r shows:\n%s" % (program, setting, screen)
            assert "".join(lines[:-1]).rstrip() == "%s: %s" % (program, message), \
                "%s with %r shows:\n%s" % (program, setting, screen)
            terminal.send_keys("Enter")
            terminal.wait_for_end()


def test_fenox_stops_at_a_drive_setting_that_does_not_parse(build):
    check_refused(build, "fenox", ["-?"])


def test_fenox_stops_at_a_drive_setting_that_maps_no_drive_from_a_to_p(build):
    check_refused(build, "fenox", ["-?"], NO_DRIVE_FROM_A_TO_P)


def test_fenox_takes_letters_beyond_p_beside_a_drive_it_can_name(build):
    directory = temporary_directory()
    with open(os.path.join(directory, "here.txt"), "w") as f:
        f.write("here")
    setting = "Q={d};C={d};Z=/".format(d=directory)
    with Terminal([build.program("fenox"), "-?"], env={"DOS_DRIVES": setting}, cwd=directory) as terminal:
        terminal.wait_for_text("C:HERE    .TXT")
        terminal.send_keys("x")
        assert terminal.wait_for_end() == (0, None)


def test_loxtrim_takes_a_drive_beyond_p(build):
    directory = temporary_directory()
    with Terminal([build.program("loxtrim")], env={"DOS_DRIVES": "Q=" + directory}, cwd=directory) as terminal:
        terminal.wait_for_text("Select an option")
        terminal.send_text("q")
        assert terminal.wait_for_end() == (0, None)


def test_loxtrim_stops_at_a_drive_setting_that_does_not_parse(build):
    check_refused(build, "loxtrim", [])


def test_an_empty_setting_keeps_drive_c(build):
    directory = temporary_directory()
    with open(os.path.join(directory, "here.txt"), "w") as f:
        f.write("here")
    with Terminal([build.program("fenox"), "-?"], env={"DOS_DRIVES": ""}, cwd=directory) as terminal:
        terminal.wait_for_text("HERE    .TXT")
        terminal.send_keys("x")
        assert terminal.wait_for_end() == (0, None)


if __name__ == "__main__":
    main(globals())
