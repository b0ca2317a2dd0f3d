"""Loxtrim's typical road in a real terminal: 3 sets a cyan screen window, the canvas shows it,
the cursor moves, F1 places a text through the store dialog, F2 shows the colour chart, F10
returns to the menu, B saves, and the saved file loaded in a new run shows the same screen."""
import os

import harness
from harness import Terminal

TITLE = "** Loxtrim V1.3 Vistaform Utility **"
BLACK, BLUE, CYAN, YELLOW, WHITE = 0, 1, 3, 14, 15
# The screen window: rows 5-15, columns 10-50.
TOP, LEFT, BOTTOM, RIGHT = 5, 10, 15, 50


def colours(cell):
    return cell.fg_pc, cell.bg_pc


def start(build, directory):
    terminal = Terminal([build.program("loxtrim")], cwd=directory)
    terminal.wait_for_text(TITLE)
    return terminal


def cells(screen):
    return [[(c.char, c.fg_pc, c.bg_pc, c.blink) for c in row] for row in screen.rows]


def define_cyan_window(terminal):
    terminal.send_text("3")
    for value in (TOP, LEFT, BOTTOM, RIGHT):
        terminal.send_keys("C-x")
        terminal.send_text(str(value))
        terminal.send_keys("Enter")
    terminal.send_keys("Down", "Down", "Down", "Enter")
    return terminal.wait_until(lambda s: s.cell(LEFT, TOP).bg_pc == CYAN and TITLE not in s, "the empty screen window")


def place_hello(terminal):
    """Hello in yellow on blue at (12, 6), through the store dialog."""
    terminal.send_keys("Right", "Right", "Down", "F1")
    terminal.wait_for_text("Field Text :")
    terminal.send_keys("Enter")                      # Text
    terminal.send_keys("Down", "Enter")              # Blue
    terminal.send_keys(*(["Down"] * 14 + ["Enter"]))  # Yellow
    terminal.send_keys("Enter")                      # not blinking
    terminal.send_keys("C-x")
    terminal.send_text("5")
    terminal.send_keys("Enter")
    terminal.send_text("Hello")                      # fills the field and ends it
    terminal.wait_for_text("Store field? (Y/N): ")
    terminal.send_text("y")
    return terminal.wait_until(lambda s: s.text(6)[11:16] == "Hello" and "Field Text :" not in s, "Hello placed")


def test_the_typical_road_from_a_new_screen_to_a_reloaded_file(build):
    directory = harness.temporary_directory()
    with start(build, directory) as terminal:
        screen = define_cyan_window(terminal)
        assert colours(screen.cell(RIGHT, BOTTOM)) == (WHITE, CYAN), screen.cell(RIGHT, BOTTOM)
        assert screen.cell(RIGHT + 1, BOTTOM).bg_pc in (None, BLACK), screen.cell(RIGHT + 1, BOTTOM)
        assert screen.cell(LEFT, TOP - 1).bg_pc in (None, BLACK), screen.cell(LEFT, TOP - 1)
        assert screen.text(1).strip() == "", "an otherwise black screen"

        canvas = place_hello(terminal)
        assert colours(canvas.cell(12, 6)) == (YELLOW, BLUE), canvas.cell(12, 6)
        assert colours(canvas.cell(17, 6)) == (WHITE, CYAN), "the window goes on after the text"

        terminal.send_keys("F2")
        screen = terminal.wait_for_text("A1B2C3")
        assert screen.cell(6, 4).char == "╔", str(screen)
        terminal.send_keys("x")
        screen = terminal.wait_until(lambda s: "A1B2C3" not in s, "the chart closed")
        assert cells(screen) == cells(canvas), "the canvas is back as it was"

        terminal.send_keys("F10")
        terminal.wait_for_text(TITLE)
        terminal.send_text("B")
        terminal.send_keys("Enter")
        path = os.path.join(directory, "SCREEN.DAT")
        terminal.wait_until(lambda s: os.path.exists(path) and os.path.getsize(path) == 180, "the saved file")
        terminal.send_text("q")
        terminal.wait_for_end()

    with start(build, directory) as terminal:
        terminal.send_text("1")
        terminal.send_keys("Enter")
        screen = terminal.wait_until(lambda s: s.text(6)[11:16] == "Hello" and TITLE not in s, "the loaded screen")
        assert cells(screen) == cells(canvas), "the reloaded file shows the same screen:\n%s" % screen


def test_f1_on_a_placed_text_asks_and_r_removes_it(build):
    directory = harness.temporary_directory()
    with start(build, directory) as terminal:
        define_cyan_window(terminal)
        place_hello(terminal)
        terminal.send_keys("Right", "F1")
        terminal.wait_for_text("Fields overlap. Replace current field? (Y/N/O/R): ?")
        terminal.send_text("r")
        screen = terminal.wait_until(lambda s: "Hello" not in s and "Field Text :" not in s, "the text removed")
        assert colours(screen.cell(12, 6)) == (WHITE, CYAN), screen.cell(12, 6)


def settled(terminal, screen):
    """The screen once two captures in a row agree, so that no update is half read."""
    while True:
        again = terminal.capture()
        if cells(again) == cells(screen):
            return again
        screen = again


def road_screens(build, colorterm):
    """The screens of the typical road, each as it settles, with COLORTERM as given."""
    directory = harness.temporary_directory()
    screens = []
    with Terminal([build.program("loxtrim")], cwd=directory, env={"COLORTERM": colorterm}) as terminal:
        screens.append(settled(terminal, terminal.wait_for_text(TITLE)))
        screens.append(settled(terminal, define_cyan_window(terminal)))
        screens.append(settled(terminal, place_hello(terminal)))
        terminal.send_keys("F2")
        screens.append(settled(terminal, terminal.wait_for_text("A1B2C3")))
        terminal.send_keys("x")
        screens.append(settled(terminal, terminal.wait_until(lambda s: "A1B2C3" not in s, "the chart closed")))
        terminal.send_keys("F10")
        screens.append(settled(terminal, terminal.wait_for_text(TITLE)))
        terminal.send_text("q")
        terminal.wait_for_end()
    return screens


def test_24_bit_colour_shows_the_cells_of_16_colours_at_every_step(build):
    # 24-bit colour sends its changes in other bytes (rewritten runs, relative moves, resets).
    ansi = road_screens(build, None)
    true = road_screens(build, "truecolor")
    assert any(isinstance(c.fg, str) for row in true[1].rows for c in row), "no 24-bit colour was sent"
    for step, (expected, shown) in enumerate(zip(ansi, true)):
        assert cells(shown) == cells(expected), "step %d differs:\n%s" % (step, shown)


if __name__ == "__main__":
    harness.main(globals())
