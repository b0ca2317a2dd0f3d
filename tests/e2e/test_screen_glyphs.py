"""The screen fixture's page read back from a real terminal: glyphs and colours."""
import harness
from harness import Terminal

HEX = "0123456789ABCDEF"


def fixture(build, **env):
    return Terminal([build.program("screen_fixture")], env=env)


def test_every_box_drawing_character_and_glyph_reads_back(build):
    with fixture(build) as terminal:
        screen = terminal.wait_for_text("ready")
    assert screen.text(1)[:48] == "│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌░▒▓█▄▌▐▀", screen.text(1)
    assert screen.text(2)[:35] == " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂■\u00a0", screen.text(2)
    assert screen.text(3)[:78] == ("ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
                                   "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²"), screen.text(3)


def test_all_16_by_8_colour_pairs_read_back_in_pc_order(build):
    with fixture(build) as terminal:
        screen = terminal.wait_for_text("ready")
    for background in range(8):
        for foreground in range(16):
            cell = screen.cell(1 + foreground, 5 + background)
            assert cell.char == HEX[foreground], cell
            assert (cell.fg_pc, cell.bg_pc) == (foreground, background), (foreground, background, cell)
            assert not cell.blink
    blinking = screen.cell(1, 13)
    assert (blinking.char, blinking.blink, blinking.fg_pc, blinking.bg_pc) == ("B", True, 14, 1), blinking


def test_truecolour_terminals_get_the_vga_palette(build):
    with fixture(build, COLORTERM="truecolor") as terminal:
        screen = terminal.wait_for_text("ready")
    blue_on_brown = screen.cell(2, 5 + 6)
    assert (blue_on_brown.fg, blue_on_brown.bg) == ("#0000aa", "#aa5500"), blue_on_brown
    for background in range(8):
        for foreground in range(16):
            cell = screen.cell(1 + foreground, 5 + background)
            assert (cell.fg_pc, cell.bg_pc) == (foreground, background), (foreground, background, cell)


def test_the_monochrome_adapter_shows_intensity_underline_and_reverse(build):
    for setting in ({"DOS_DISPLAY": "mono"}, {"NO_COLOR": "1"}):
        with fixture(build, **setting) as terminal:
            screen = terminal.wait_for_text("ready")
        normal = screen.cell(1 + 7, 5)        # 0x07
        underline = screen.cell(1 + 1, 5)     # 0x01
        intense = screen.cell(1 + 15, 5)      # 0x0F
        reverse = screen.cell(1 + 0, 5 + 7)   # 0x70
        black = screen.cell(1 + 0, 5)         # 0x00
        assert (normal.char, normal.fg, normal.bg, normal.bold, normal.underline) == ("7", None, None, False, False), normal
        assert underline.underline and not underline.bold, underline
        assert intense.bold and not intense.underline, intense
        assert reverse.reverse, reverse
        assert black.char == " ", black
        assert all(screen.cell(c, r).fg is None and screen.cell(c, r).bg is None
                   for r in range(1, 26) for c in range(1, 81)), setting


if __name__ == "__main__":
    harness.main(globals())
