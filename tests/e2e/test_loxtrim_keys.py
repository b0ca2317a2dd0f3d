"""Loxtrim's keys in a real terminal: a pasted text comes whole into a field, however long,
and keys typed while the terminal is smaller than 80 x 25 wait until it is large enough and then
act on the menu; the notice names Ctrl+Q, which ends Loxtrim once the user says yes."""
import os
import shlex

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
# The menu window's interior starts at (22, 8).
X1, Y1 = 21, 7
OFFER = "Please enlarge the terminal to 80 x 25 (now 80 x 24). Ctrl+Q ends Loxtrim."
QUESTION = "End Loxtrim? A design not saved is lost. (Y/N)"


def interior(screen, column, row, count):
    return screen.text(Y1 + row)[X1 + column - 1:X1 + column - 1 + count]


def start(build, directory, rows=25):
    """loxtrim in a shell that reports how it ended and then keeps the pane."""
    script = "{program}; echo \"loxtrim ended $?\"; sleep 30".format(program=shlex.quote(build.program("loxtrim")))
    return Terminal(script, cwd=directory, rows=rows)


def resize(terminal, rows):
    terminal._tmux("resize-window", "-t", "e2e", "-x", "80", "-y", str(rows))
    terminal.rows = rows


def paste(terminal, text):
    """Pastes `text` as a terminal does, bracketed when the program asked for it."""
    terminal._tmux("set-buffer", "-b", "e2e", text)
    terminal._tmux("paste-buffer", "-p", "-b", "e2e", "-t", terminal.target)


def test_a_pasted_name_replaces_the_offered_one_and_a_long_text_comes_whole(build):
    directory = harness.temporary_directory()
    with start(build, directory) as terminal:
        terminal.wait_for_text(TITLE)
        # The Load field offers SCREEN.DAT; typed over it, A.DAT would leave "A.DATN.DAT".
        terminal.send_text("1")
        terminal.wait_until(lambda s: interior(s, 22, 3, 10) == "SCREEN.DAT", "the Load field")
        paste(terminal, "A.DAT\n")
        terminal.wait_until(lambda s: interior(s, 22, 3, 14) == "A.DAT_________", "the pasted name")
        terminal.send_keys("Escape")
        # A text of 60 characters into a field of 60: typed at once, most would find the key
        # buffer full; pasted, all come, and filling the field does not end it.
        terminal.send_text("3")
        for value in (5, 10, 15, 69):
            terminal.send_keys("C-x")
            terminal.send_text(str(value))
            terminal.send_keys("Enter")
        terminal.send_keys("Enter")
        terminal.wait_until(lambda s: TITLE not in s, "the canvas")
        terminal.send_keys("F1")
        terminal.wait_for_text("Field Text :")
        terminal.send_keys("Enter", "Enter")                # a text on black
        terminal.send_keys(*(["Down"] * 15 + ["Enter"]))    # in white
        terminal.send_keys("Enter", "Enter")                # steady, 60 cells
        text = "".join(chr(ord("A") + i % 26) for i in range(60))
        paste(terminal, text)
        terminal.wait_until(lambda s: s.text(3)[1:61] == text, "the whole text in the field")
        terminal.send_keys("Enter")
        terminal.wait_for_text("Store field? (Y/N): ")
        terminal.send_text("y")
        terminal.wait_until(lambda s: s.text(5)[9:69] == text and "Field Text :" not in s, "the text placed")


def test_keys_typed_in_a_small_terminal_wait_and_then_act_on_the_menu(build):
    directory = harness.temporary_directory()
    with start(build, directory, rows=24) as terminal:
        terminal.wait_for_text(OFFER)
        terminal.send_text("3")
        resize(terminal, 25)
        screen = terminal.wait_until(lambda s: interior(s, 1, 13, 21) == "Select an option :<3>", "3 taken")
        assert TITLE in screen and "Please enlarge" not in screen, str(screen)
        # Made small again, q waits too: a question asked after it comes first, and N keeps
        # Loxtrim; once the terminal is large again q ends it.
        resize(terminal, 24)
        terminal.send_keys("Escape")
        terminal.wait_for_text(OFFER)
        terminal.send_text("q")
        terminal.send_keys("C-q")
        terminal.wait_for_text(QUESTION)
        terminal.send_text("n")
        terminal.wait_for_text(OFFER)
        assert not terminal.has_ended()
        resize(terminal, 25)
        terminal.wait_for_text("loxtrim ended 0")


def test_ctrl_q_and_yes_on_the_notice_end_loxtrim_with_the_terminal_restored(build):
    directory = harness.temporary_directory()
    d = shlex.quote(directory)
    script = ("stty -g > {d}/before; {p}; echo $? > {d}/status; stty -g > {d}/after; sleep 30"
              ).format(d=d, p=shlex.quote(build.program("loxtrim")))
    with Terminal(script, cwd=directory, rows=24) as terminal:
        terminal.wait_for_text(OFFER)
        terminal.send_keys("C-q")
        terminal.wait_for_text(QUESTION)
        terminal.send_text("y")
        status = os.path.join(directory, "status")
        terminal.wait_until(lambda s: os.path.exists(os.path.join(directory, "after")), "Loxtrim's end")
        screen = terminal.capture()
        assert "Please enlarge" not in screen, str(screen)
    with open(status) as f:
        assert f.read().strip() == "0"
    with open(os.path.join(directory, "before")) as f, open(os.path.join(directory, "after")) as g:
        assert f.read() == g.read()


if __name__ == "__main__":
    harness.main(globals())
