"""fenox(1)'s table of the PC keys that act as command letters: the page holds the table that
scripts/fenox-key-table makes from the key definitions, and each key of it, pressed in a real
terminal, runs the command the table gives: its zero is an illegal command, then the command's
letter completes the bracket prompt."""
import importlib.machinery
import importlib.util
import os
import subprocess

import harness
from harness import Terminal

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPO, "scripts", "fenox-key-table")

# tmux's names of the page's keys; the prefixes and Space show no letter of their own.
TMUX_KEYS = {
    "Up": "Up", "Down": "Down", "Right": "Right", "PgUp": "PPage", "PgDn": "NPage", "End": "End",
    "Insert": "IC", "Delete": "DC", "Ctrl+Left": "C-Left", "Ctrl+Right": "C-Right", "Ctrl+End": "C-End",
    "Ctrl+Home": "C-Home", "Ctrl+PgDn": "C-NPage", "Alt+1": "M-1", "Alt+3": "M-3", "Alt+V": "M-v",
}
for number in range(1, 11):
    TMUX_KEYS["F%d" % number] = "F%d" % number
    TMUX_KEYS["Shift+F%d" % number] = "S-F%d" % number
    TMUX_KEYS["Ctrl+F%d" % number] = "C-F%d" % number
    TMUX_KEYS["Alt+F%d" % number] = "M-F%d" % number


def key_table():
    loader = importlib.machinery.SourceFileLoader("fenox_key_table", SCRIPT)
    spec = importlib.util.spec_from_loader("fenox_key_table", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module.rows()


def test_the_manual_page_holds_the_table_the_key_definitions_make(build):
    done = subprocess.run([SCRIPT, "--check"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
    assert done.returncode == 0, done.stdout.decode()


def test_each_key_of_the_table_runs_the_command_of_its_letter(build):
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "alpha.txt"), "w") as f:
        f.write("alpha\n")
    pressed = 0
    for letter, names in key_table():
        if not letter.isalpha() and letter not in "=?/":
            continue
        shown = "[%s]" % letter.upper()
        for name in names:
            if name not in TMUX_KEYS:
                continue
            with Terminal([build.program("fenox"), "-?"], env={"DOS_DRIVES": "C=" + directory},
                          cwd=directory) as terminal:
                terminal.wait_for_text("C:ALPHA   .TXT")
                terminal.send_keys(TMUX_KEYS[name])
                screen = terminal.wait_until(lambda s: "] Illegal command" in str(s) and shown in str(s)
                                             and str(s).index("] Illegal command") < str(s).rindex(shown),
                                             "%s to run %s" % (name, letter.upper()))
                assert "[ ] Illegal command" in screen, (name, str(screen))
            pressed += 1
    assert pressed >= 40, pressed


if __name__ == "__main__":
    harness.main(globals())
