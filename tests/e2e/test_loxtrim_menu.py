"""Loxtrim's main menu as a user sees it in an 80 x 25 terminal, its message line, and Q giving
the terminal back as it was."""
import os
import shlex

import harness
from harness import Terminal

# The menu window: columns 21-60, rows 7-21; its interior starts at (22, 8).
X1, Y1, X2, Y2 = 21, 7, 60, 21
TITLE = "** Loxtrim V1.3 Vistaform Utility **"
YELLOW, RED, WHITE, BLUE, BLACK, GREY = 14, 4, 15, 1, 0, 7


def colours(cell):
    return cell.fg_pc, cell.bg_pc


def interior(screen, column, row, count):
    """Text of the menu's interior row `row` from interior column `column`."""
    return screen.text(Y1 + row)[X1 + column - 1:X1 + column - 1 + count]


def start_in_shell(build, directory):
    """loxtrim started from a shell that has written a line first, and reports its status."""
    script = "printf 'shell line before loxtrim\\n'; {program}; echo \"loxtrim ended $?\"; sleep 30".format(
        program=shlex.quote(build.program("loxtrim")))
    return Terminal(script, cwd=directory)


def test_the_menu_window_its_texts_and_its_six_bars(build):
    directory = harness.temporary_directory()
    with start_in_shell(build, directory) as terminal:
        # The page comes row by row: the window's last corner is the last cell drawn.
        screen = terminal.wait_until(lambda s: TITLE in s and s.cell(X2, Y2).char == "╝", "the whole menu")
        corners = [screen.cell(X1, Y1).char, screen.cell(X2, Y1).char, screen.cell(X1, Y2).char,
                   screen.cell(X2, Y2).char]
        assert corners == ["╔", "╗", "╚", "╝"], str(screen)
        assert screen.text(Y1)[X1:X2 - 1] == "═" * (X2 - X1 - 1), screen.text(Y1)
        assert colours(screen.cell(X1, Y1)) == (YELLOW, RED), screen.cell(X1, Y1)
        assert interior(screen, 1, 1, len(TITLE)) == TITLE, str(screen)
        assert colours(screen.cell(X1 + 1, Y1 + 1)) == (WHITE, BLUE), screen.cell(X1 + 1, Y1 + 1)
        assert interior(screen, 1, 13, 21) == "Select an option :<?>", str(screen)
        assert interior(screen, 1, 12, 30) == "Q) Exit              E) RAZevi", str(screen)
        for column, row, width in ((22, 3, 14), (22, 4, 14), (5, 8, 2), (10, 8, 2), (18, 8, 2), (22, 8, 2)):
            for i in range(width):
                cell = screen.cell(X1 + column + i, Y1 + row)
                assert cell.bg_pc == RED, ("bar", column, row, cell)
            assert screen.cell(X1 + column + width, Y1 + row).bg_pc == BLUE, ("bar ends", column, row)
        assert screen.cell(X1 - 1, Y1 + 5).bg_pc in (None, BLACK), screen.cell(X1 - 1, Y1 + 5)


def test_a_save_without_a_design_says_file_not_loaded_in_black_on_grey(build):
    directory = harness.temporary_directory()
    with start_in_shell(build, directory) as terminal:
        terminal.wait_for_text(TITLE)
        terminal.send_text("2")
        screen = terminal.wait_until(lambda s: interior(s, 1, 2, 16) == "File not loaded.", "the message")
        assert colours(screen.cell(X1 + 1, Y1 + 2)) == (BLACK, GREY), screen.cell(X1 + 1, Y1 + 2)
        assert screen.cell(X2 - 1, Y1 + 2).bg_pc == GREY, "the message line is cleared to the frame"
        terminal.send_text("9")
        screen = terminal.wait_for_text("Select an option :<?>")
        assert interior(screen, 1, 2, 16) == "File not loaded.", "9 leaves the message alone"


def test_q_ends_loxtrim_and_gives_the_shell_screen_back(build):
    directory = harness.temporary_directory()
    with start_in_shell(build, directory) as terminal:
        terminal.wait_for_text(TITLE)
        terminal.send_text("q")
        screen = terminal.wait_for_text("loxtrim ended 0")
        assert "shell line before loxtrim" in screen, str(screen)
        assert TITLE not in screen, str(screen)
        assert "╔" not in screen, str(screen)
        assert not os.listdir(directory), "nothing is written by looking at the menu"


if __name__ == "__main__":
    harness.main(globals())
