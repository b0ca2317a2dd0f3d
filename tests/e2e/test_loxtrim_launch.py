"""Leaving Loxtrim for another program and coming back: key 8 runs a shell until exit (or EXIT in
any letter case in bash and dash), key 7 without TURBO.EXE says so, and E starts the editor with
the include file just written."""
import os
import stat
import struct

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
# The menu window's frame corner; its message line is interior row 2.
X1, Y1 = 21, 7
BLACK, GREY = 0, 7
SHELL_PROMPT = "shell-for-loxtrim$ "


def message_line(screen):
    return screen.text(Y1 + 2)[X1:X1 + 38].rstrip()


def screen_file(text):
    """A screen file of one text object at column 12, row 6, in a screen window of the whole
    screen."""
    header = b"B" + struct.pack("<hhh", 1, 80, 1) + bytes([25, 1]) + bytes([15]) + b"ValidScreenFile"
    body = b"T" + struct.pack("<hhhh", 6, 12, 0x1F, len(text)) + bytes([len(text)]) + text.ljust(80, b"\0")
    return header.ljust(90, b"\0") + body


def start(build, directory):
    with open(os.path.join(directory, "SCREEN.DAT"), "wb") as f:
        f.write(screen_file(b"Keep me"))
    return Terminal([build.program("loxtrim")], cwd=directory,
                    env={"SHELL": "/bin/sh", "PS1": SHELL_PROMPT, "ENV": None})


def load_design(terminal):
    terminal.wait_for_text(TITLE)
    terminal.send_text("1")
    terminal.send_keys("Enter")
    terminal.wait_until(lambda s: "Keep me" in s and TITLE not in s, "the design on the canvas")
    terminal.send_keys("F10")
    terminal.wait_for_text(TITLE)


def wait_for_message(terminal, text):
    return terminal.wait_until(lambda s: message_line(s) == text, "the message %r" % text)


def test_key_8_and_exit_come_back_with_success_and_the_design_unchanged(build):
    directory = harness.temporary_directory()
    with start(build, directory) as terminal:
        load_design(terminal)
        terminal.send_text("8")
        screen = terminal.wait_for_text(SHELL_PROMPT)
        # The shell starts on the cleared screen below the lines written for it.
        assert screen.text(1).rstrip() == "Type 'EXIT' to return to Loxtrim.", str(screen)
        assert screen.text(2).strip() == "" and screen.text(3).strip() == "", str(screen)
        assert screen.text(4).startswith(SHELL_PROMPT), str(screen)
        terminal.send_text("exit")
        terminal.send_keys("Enter")
        screen = wait_for_message(terminal, "Success")
        assert TITLE in screen, str(screen)
        terminal.send_text("6")  # back on the canvas: the design is still there
        screen = terminal.wait_until(lambda s: TITLE not in s, "the canvas")
        assert screen.text(6)[11:18] == "Keep me", str(screen)
        terminal.send_keys("F10")
        terminal.wait_for_text(TITLE)
        terminal.send_text("q")
        assert terminal.wait_for_end() == (0, None)


def test_exit_in_capitals_ends_bash_and_dash_which_still_read_the_users_own_start_up_files(build):
    home = harness.temporary_directory()
    with open(os.path.join(home, ".bashrc"), "w") as f:
        f.write("PS1='bashrc-prompt$ '\n")
    with open(os.path.join(home, "my shrc"), "w") as f:
        f.write("PS1='shrc-prompt$ '\n")
    shells = [
        # bash reads ~/.bashrc; EXIT comes as an exported function.
        ({"SHELL": "/bin/bash", "HOME": home, "ENV": None, "PS1": None}, "bashrc-prompt$ ", "", "EXIT"),
        # dash reads the file ENV names, after the shell has expanded it; ENV is the user's again.
        ({"SHELL": "/bin/dash", "HOME": home, "ENV": "$HOME/my shrc", "PS1": None}, "shrc-prompt$ ",
         "$HOME/my shrc", "Exit"),
        ({"SHELL": "/bin/sh", "HOME": home, "ENV": None, "PS1": SHELL_PROMPT}, SHELL_PROMPT, "", "eXiT"),
    ]
    for settings, prompt, user_env, exit_word in shells:
        directory = harness.temporary_directory()
        with Terminal([build.program("loxtrim")], cwd=directory, env=settings) as terminal:
            terminal.wait_for_text(TITLE)
            terminal.send_text("8")
            terminal.wait_until(lambda s: s.text(4).startswith(prompt), "the prompt %r" % prompt)
            terminal.send_text('echo "[$ENV]"')
            terminal.send_keys("Enter")
            terminal.wait_until(lambda s: s.text(5).rstrip() == "[%s]" % user_env, "ENV as the user set it")
            terminal.send_text(exit_word)
            terminal.send_keys("Enter")
            screen = wait_for_message(terminal, "Success")
            assert TITLE in screen, (settings["SHELL"], str(screen))
            terminal.send_text("q")
            assert terminal.wait_for_end() == (0, None), settings["SHELL"]


def test_key_7_without_turbo_exe_says_so_in_black_on_light_grey(build):
    directory = harness.temporary_directory()
    with start(build, directory) as terminal:
        terminal.wait_for_text(TITLE)
        terminal.send_text("7")
        screen = wait_for_message(terminal, "TURBO.EXE not found")
        cell = screen.cell(X1 + 1, Y1 + 2)
        assert (cell.fg_pc, cell.bg_pc) == (BLACK, GREY), cell
        assert screen.cell(X1 + 38, Y1 + 2).bg_pc == GREY, "the line is cleared to the frame"


# Writes the number of its arguments, the arguments and the first line of the file named, one
# run a line, where it is started.
RAZEVI = """#!/bin/sh
first=
[ $# -gt 0 ] && first=$(head -n 1 "$1" | tr -d '\\r')
printf '%s:%s:%s\\n' "$#" "$*" "$first" >> razevi-runs.txt
"""


def make_procedures(terminal, overwrite, name=None):
    terminal.send_text("4")
    terminal.wait_for_text("Include file name :")
    if name is not None:
        terminal.send_keys("C-x")
        terminal.send_text(name)
    terminal.send_keys("Enter")
    if overwrite:
        terminal.wait_for_text("Overwrite file? (Y/N)")
        terminal.send_text("y")
    terminal.wait_for_text("Procedure name :")
    terminal.send_text("Demo")
    terminal.send_keys("Enter")
    terminal.wait_for_text("Overlay? :")
    terminal.send_text("n")
    terminal.wait_for_text("Overlay? : N")


def editor_runs(directory):
    path = os.path.join(directory, "razevi-runs.txt")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def run_editor(terminal, directory, runs):
    terminal.send_text("E")
    terminal.wait_until(lambda s: len(editor_runs(directory)) == runs and message_line(s) == "Success",
                        "run %d of the editor" % runs)


def test_e_after_make_procedures_opens_the_include_file_and_then_none(build):
    directory = harness.temporary_directory()
    os.mkdir(os.path.join(directory, "sub"))
    editor = os.path.join(directory, "RAZEVI.COM")
    with open(editor, "w") as f:
        f.write(RAZEVI)
    os.chmod(editor, os.stat(editor).st_mode | stat.S_IXUSR)
    with start(build, directory) as terminal:
        load_design(terminal)
        make_procedures(terminal, overwrite=False)
        run_editor(terminal, directory, 1)
        run_editor(terminal, directory, 2)
        make_procedures(terminal, overwrite=True)
        terminal.send_text("7")  # clears what the editor would open
        wait_for_message(terminal, "TURBO.EXE not found")
        run_editor(terminal, directory, 3)
        make_procedures(terminal, overwrite=False, name="sub\\y.inc")
        run_editor(terminal, directory, 4)
        terminal.send_text("q")
        terminal.wait_for_end()
    # The editor, a host program, gets the host path of the file, which it can open.
    here = os.path.realpath(directory)
    assert editor_runs(directory) == [
        "1:%s/SCREEN.INC:Procedure Demo;" % here, "0::", "0::",
        "1:%s/sub/y.inc:Procedure Demo;" % here], editor_runs(directory)
    with open(os.path.join(directory, "SCREEN.INC"), "rb") as f:
        assert f.read().startswith(b"Procedure Demo;\r\n")


if __name__ == "__main__":
    harness.main(globals())
