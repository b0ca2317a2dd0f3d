"""The toolkit fixture in a real terminal: two framed windows, a field and a pick list, with
their frames, colours and the field's cursor cell as a person sees them."""
import harness
from harness import Terminal

# Window 1: (5, 3)-(60, 14), double frame in white on blue, blue inside.
# The field: screen columns 13..24 of row 6, black on light grey; its cursor cell blinks.
# Window 2: (40, 6)-(51, 10), single frame in white on red, items in rows 7..9.
FIELD_COLUMN, FIELD_ROW, FIELD_WIDTH = 13, 6, 12


def colours(cell):
    return cell.fg_pc, cell.bg_pc


def field_text(screen):
    return screen.text(FIELD_ROW)[FIELD_COLUMN - 1:FIELD_COLUMN - 1 + FIELD_WIDTH]


def start(build):
    terminal = Terminal([build.program("toolkit_fixture")])
    screen = terminal.wait_for_text("Toolkit fixture")
    return terminal, screen


def test_the_first_window_shows_its_double_frame_in_its_colours(build):
    terminal, screen = start(build)
    with terminal:
        corners = [screen.cell(5, 3).char, screen.cell(60, 3).char, screen.cell(5, 14).char, screen.cell(60, 14).char]
        assert corners == ["╔", "╗", "╚", "╝"], (corners, str(screen))
        assert screen.text(3)[5:59] == "═" * 54, screen.text(3)
        assert screen.cell(5, 8).char == "║" and screen.cell(60, 8).char == "║", str(screen)
        assert colours(screen.cell(5, 3)) == (15, 1), screen.cell(5, 3)
        assert screen.cell(30, 10).bg_pc == 1, screen.cell(30, 10)   # the interior is blue
        assert screen.cell(4, 3).bg_pc in (None, 0), screen.cell(4, 3)  # outside it is not
        assert screen.text(4)[6:21] == "Toolkit fixture", screen.text(4)


def test_the_field_shows_its_fill_and_a_blinking_cursor_cell_that_moves_with_typing(build):
    terminal, screen = start(build)
    with terminal:
        screen = terminal.wait_until(lambda s: field_text(s) == "_" * FIELD_WIDTH, "the empty field")
        cursor = screen.cell(FIELD_COLUMN, FIELD_ROW)
        assert cursor.blink and colours(cursor) == (0, 7), cursor
        following = screen.cell(FIELD_COLUMN + 1, FIELD_ROW)
        assert not following.blink and colours(following) == (0, 7), following

        terminal.send_text("Ada")
        screen = terminal.wait_until(lambda s: field_text(s).startswith("Ada_"), "the typed name")
        assert screen.cell(FIELD_COLUMN + 3, FIELD_ROW).blink, screen.cell(FIELD_COLUMN + 3, FIELD_ROW)
        assert not screen.cell(FIELD_COLUMN, FIELD_ROW).blink, screen.cell(FIELD_COLUMN, FIELD_ROW)


def test_the_pick_list_opens_over_the_window_and_gives_back_what_lay_under_it(build):
    terminal, screen = start(build)
    with terminal:
        terminal.wait_until(lambda s: field_text(s) == "_" * FIELD_WIDTH, "the empty field")
        terminal.send_text("Ada")
        terminal.send_keys("Enter")
        screen = terminal.wait_for_text("Red")
        assert field_text(screen) == "Ada" + " " * (FIELD_WIDTH - 3), screen.text(FIELD_ROW)
        assert not any(screen.cell(c, FIELD_ROW).blink for c in range(FIELD_COLUMN, FIELD_COLUMN + FIELD_WIDTH))
        corners = [screen.cell(40, 6).char, screen.cell(51, 6).char, screen.cell(40, 10).char, screen.cell(51, 10).char]
        assert corners == ["┌", "┐", "└", "┘"], (corners, str(screen))
        assert colours(screen.cell(40, 6)) == (15, 4), screen.cell(40, 6)
        assert all(colours(screen.cell(c, 7)) == (0, 7) for c in range(41, 51)), "the bar covers the row"
        assert colours(screen.cell(41, 8)) == (7, 0), screen.cell(41, 8)

        terminal.send_keys("Down")
        screen = terminal.wait_until(lambda s: colours(s.cell(41, 8)) == (0, 7), "the bar on Green")
        assert colours(screen.cell(41, 7)) == (7, 0), screen.cell(41, 7)
        terminal.send_keys("Down", "Down", "Up", "Enter")  # no wrap-around below Blue

        screen = terminal.wait_for_text("Colour:")
        assert "Name: Ada  Colour: Green" in screen, str(screen)
        assert screen.cell(40, 6).char == " " and screen.cell(40, 6).bg_pc == 1, screen.cell(40, 6)
        assert screen.cell(51, 10).char == " " and screen.cell(51, 10).bg_pc == 1, screen.cell(51, 10)

        terminal.send_keys("x")
        status, _ = terminal.wait_for_end()
        assert status in (0, None), status  # tmux can mark the pane dead before it has the status


if __name__ == "__main__":
    harness.main(globals())
