"""Keys typed in a real terminal reach the screen fixture with the PC's codes and shift state."""
import harness
from harness import Terminal

# tmux key name -> "ascii,scan,shift" as the fixture shows them.
KEYS = [
    ("C-Enter", "10,0,4"),
    ("C-Left", "0,115,4"),
    ("C-Right", "0,116,4"),
    ("M-x", "0,45,8"),
    ("F1", "0,59,0"),
    ("S-F1", "0,84,2"),
    ("C-F1", "0,94,4"),
    ("M-F1", "0,104,8"),
    ("F10", "0,68,0"),
    ("S-F10", "0,93,2"),
    ("Up", "0,72,0"),
    ("Down", "0,80,0"),
    ("Left", "0,75,0"),
    ("Right", "0,77,0"),
    ("Home", "0,71,0"),
    ("End", "0,79,0"),
    ("C-Home", "0,119,4"),
    ("C-End", "0,117,4"),
    ("PageUp", "0,73,0"),
    ("PageDown", "0,81,0"),
    ("C-PageUp", "0,132,4"),
    ("C-PageDown", "0,118,4"),
    ("IC", "0,82,0"),
    ("DC", "0,83,0"),
    ("Enter", "13,0,0"),
    ("Tab", "9,0,0"),
    ("BTab", "0,15,2"),
    ("C-Tab", "9,0,4"),
    ("BSpace", "8,0,0"),
    ("C-BSpace", "127,0,4"),
    ("Escape", "27,0,0"),
    ("C-a", "1,0,4"),
    ("C-c", "3,0,4"),
    ("C-s", "19,0,4"),
    ("M-1", "0,120,8"),
    ("M-=", "0,131,8"),
    ("a", "97,0,0"),
]


def shown(terminal, number, codes):
    line = "#%d %s" % (number, codes)
    return terminal.wait_until(lambda s: any(l.strip() == line for l in s.lines()), repr(line))


def test_each_key_arrives_with_its_codes_and_modifiers(build):
    with Terminal([build.program("screen_fixture")]) as terminal:
        terminal.wait_for_text("ready")
        for number, (key, codes) in enumerate(KEYS, start=1):
            terminal.send_keys(key)
            shown(terminal, number, codes)


def test_a_non_ascii_character_arrives_as_its_code_page_437_code(build):
    with Terminal([build.program("screen_fixture")]) as terminal:
        terminal.wait_for_text("ready")
        terminal.send_text("é")
        shown(terminal, 1, "130,0,0")
        terminal.send_text("½")
        shown(terminal, 2, "171,0,0")


if __name__ == "__main__":
    harness.main(globals())
