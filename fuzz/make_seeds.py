#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<name>/ (the key decoder's
seeds are kept by hand). Run it again after changing a target's input layout."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- screen_file: one options byte, then a screen file of 90-byte records.

def record(typ, row, col, atr, length, txt, length_byte=None):
    txt = txt.encode("latin-1")
    places = txt[:80].ljust(80, b"\0")
    count = len(txt) if length_byte is None else length_byte
    return struct.pack("<chhhhB", typ.encode(), row, col, atr, length, count) + places


def header(left, right, background, bottom, top, marker="ValidScreenFile"):
    packed = (top & 0xFF) << 8 | (bottom & 0xFF)
    return record("B", left, right, background, struct.unpack("<h", struct.pack("<H", packed))[0], marker)


def screen_file_seeds():
    as_it_stands, shaped, mono = b"\x01", b"\x00", b"\x03"
    typical = header(5, 70, 1, 20, 3) + record("T", 4, 6, 0x1F, 5, "Name:") + record("F", 4, 12, 0x4E, 10, "") + \
        record("X", 6, 6, 0x1F, 3, "old") + record("H", 8, 6, 0x0E, 7, "\xcd" * 7) + record("V", 5, 69, 0x8F, 3, "abc")
    write("screen_file", "typical", as_it_stands + typical)
    write("screen_file", "typical_mono", mono + typical)
    # Everything out of range: the window, rows and columns, lengths, text length bytes, types.
    wild = header(-5, 300, 9, 200, 0) + record("T", 25, 79, 0x1F, 200, "far right", 255) + \
        record("F", -3, -3, 0x4E, -1, "") + record("V", 24, 80, 0x8F, 2, "v" * 80) + \
        record("H", 30, 1, 0x0E, 32767, "x" * 80, 81) + record("Q", 1, 1, 7, 5, "other") + \
        record("V", -32768, 32767, 0x70, 0, "down")
    write("screen_file", "out_of_range", as_it_stands + wild)
    write("screen_file", "out_of_range_shaped", shaped + wild[90:])
    objects = b"".join(record("T", 1 + i % 25, 1 + i % 70, 0x1F, 3, "abc") for i in range(299))
    write("screen_file", "full_table", as_it_stands + header(1, 80, 0, 25, 1) + objects)
    write("screen_file", "too_many", as_it_stands + header(1, 80, 0, 25, 1) + objects + record("T", 1, 1, 7, 1, "z"))
    write("screen_file", "bad_marker", as_it_stands + header(1, 80, 0, 25, 1, "validScreenFile"))
    write("screen_file", "short", as_it_stands + typical[:130])


# ---- file_spec: the current directory to change to, a line feed, then the text to parse.

def file_spec_seeds():
    seeds = {
        "plain": "\n*.*",
        "drive_and_dirs": "\nD:\\SUB\\README.TXT",
        "relative_up": "SUB\n..\\..\\..\\*.TXT",
        "deep": "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\nNAME.EXT",
        "long_dirs": "\nC:\\" + "LONGNAME.EXT\\" * 7 + "X",
        "slashes": "\nE:/../../x/./y.z",
        "drive_letter_only": "\nq:",
        "stars": "\nC:\\SUB\\RE*.T?T",
        "dots": "\n..",
        # Bit 7 cleared turns \xae into '.', so the extension becomes "/..": a name that ends at the root.
        "extension_up": "\xdf./\xae\xae",
    }
    for name, text in seeds.items():
        write("file_spec", name, text.encode("latin-1"))


# ---- field_edit: kind, width, column, row, flags, terminating keys, start value, then keys.

KINDS = "BIRSAULNDXM"


def field_edit_seed(kind, width, col, row, flags, term_keys, value, keys):
    term = bytes([len(term_keys)]) + bytes(term_keys)
    return bytes([KINDS.index(kind), width, col, row, flags]) + term + bytes([len(value)]) + value + keys


def field_edit_seeds():
    esc, enter = 27, 13
    ext = lambda scan: bytes([0, scan])
    ctrl = lambda code: bytes([0, 0, code])
    write("field_edit", "text_typed", field_edit_seed("S", 14, 22, 3, 0, [esc], b"SCREEN.DAT", b"\x18NEW.DAT\r"))
    write("field_edit", "text_edits", field_edit_seed("S", 8, 10, 5, 1, [esc, 72, 80, 10, 11], b"ab ",
                                                       b"\t" + ext(15) + ext(79) + ext(71) + b"\x7f\x07xyz" + ext(82) +
                                                       b"q\x15\x0c" + ext(115) + ext(116) + b"\x05\x1b"))
    write("field_edit", "int_bounds", field_edit_seed("I", 5, 30, 10, 4, [esc, 72, 80], b"\x07\x00",
                                                       b"\x1870000\r\x181 2\r\x181234\r"))
    write("field_edit", "real", field_edit_seed("R", 12, 1, 1, 0, [esc], b"\x00\x00\x00\x00\x00\x00\xf8\x3f",
                                                 b"\x181.5E3\r"))
    write("field_edit", "byte", field_edit_seed("B", 3, 70, 25, 0, [], b"\xff", b"\x18300\r\x1812\r"))
    write("field_edit", "upper_ctrl_enter", field_edit_seed("U", 10, 40, 12, 0, [esc], b"abc", b"xyz" + ctrl(enter)))
    write("field_edit", "long_value", field_edit_seed("X", 5, 1, 20, 1, [esc, 80], b"a" * 60,
                                                       ext(82) + b"bbbb" + ext(79) + b"c\t\r"))
    write("field_edit", "mask_abandon", field_edit_seed("M", 80, 1, 2, 8, [esc, 72], b"", b"0123" + ext(72)))
    write("field_edit", "blanks_tab", field_edit_seed("S", 6, 5, 5, 0, [esc], b"   ", b"\t\t\x04\x04q\r"))


# ---- fenox_loop: a byte that chooses the command line, then keys.

def fenox_loop_seeds():
    during = b"\xff"  # the next key is pressed while FENOX works
    seeds = {
        "walk": b"\x00   bb\x08 ?x",
        "tag_and_copy": b"\x00tt tcd:\rmd:v\ra-t x",
        "copy_stopped": b"\x00 cd:\r" + during + b" tt " + during + b"x",
        "wildcards": b"\x01w*.TXT\r-w*.*\r+w\rtu-q+q x",
        "erase_rename": b"\x00rNEW.TXT\rdy e\rny x",
        "view_and_lists": b"\x02v\rh\rn-n+n-ochk.lst\ry+q f x",
        "dirs_and_specs": b"\x00zSUB\rz..\rlD:*.*\rjR\rsd=\x1b x",
        "protected_copy": b"\x03ttpd:\\\rcD:NEW.TXT:V\ry x",
        "full_disk": b"\x08   tmb:\rcb:\r-ob:list.txt\rx",
        "piped": b"\x10tmb:v\rrx.txt\rx",
        "case_twins": b"\x00jT~1\r-cT.TXT:V\ry+oT~1.TXT\ryx",
        "shared_stems": b"\x00jLONGRE~3\rteunx",
        "onto_aliases_and_specials": b"\x06tpc:\ry wP*.*\rmc:\rr*\rLONGRE~?.TXT\r*.OLD\ryyax",
        "into_a_closed_directory": b"\x00-cCLOSED\\L.TXT\ry -cCLOSED\\PLAIN.TXT:V\ry tmCLOSED\ry-oCLOSED\\L.TXT\ryx",
        # LONGRE~1.TXT is another long name on B: than on C:.
        "copies_keep_their_names": b"\x00wLONGRE~1.TXT\rmb:\rpb:\ryjLONGRE~2\rcb:v\rx",
    }
    for name, keys in seeds.items():
        write("fenox_loop", name, keys)


# ---- loxtrim_menu: a byte of options, then keys typed ahead.

def loxtrim_menu_seeds():
    ext = lambda scan: bytes([0, scan])
    f1, f2, f10, up, down, left, right = ext(59), ext(60), ext(68), ext(72), ext(80), ext(75), ext(77)
    clear = b"\x18"
    store_hello = b"\r" + down + b"\r" + down * 14 + b"\r\r" + clear + b"5\rHelloy"
    seeds = {
        "define_and_place": b"\x00" + b"3\r\r\r\r\r" + right + right + down + f1 + store_hello + f10 +
                            b"B\r4\ryDemo\rnQ",
        "load_and_replace": b"\x00" + b"1\r" + right + f1 + b"r" + down + f1 + b"y" + store_hello + f10 +
                            b"6" + f2 + b"x" + f10 + b"Q",
        "load_wild": b"\x00" + b"1" + clear + b"WILD.DAT\r" + up + left + f1 + b"o" + store_hello + f10 + b"4\r\x1bQ",
        "launches": b"\x00" + b"78E" + b"1\r" + f10 + b"4\ryDemo\ryEQ",
        "full_disk": b"\x02" + b"1\r" + f10 + b"B\r2\r4\ryDemo\rnQ",
        "monochrome": b"\x01" + b"3\r\r\r\r" + f1 + store_hello + f2 + b" " + f10 + b"5yQ",
    }
    for name, keys in seeds.items():
        write("loxtrim_menu", name, keys)


if __name__ == "__main__":
    screen_file_seeds()
    file_spec_seeds()
    field_edit_seeds()
    fenox_loop_seeds()
    loxtrim_menu_seeds()
