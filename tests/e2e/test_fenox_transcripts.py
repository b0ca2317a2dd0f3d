"""FENOX run as a user runs it, with keys piped in: its standard output, byte for byte, over a
directory tree of known files, with the drives mapped by DOS_DRIVES.

The free space on a drive is what the host has, so its two figures are replaced by a
placeholder before the comparison.

CTest runs it as `python3 test_fenox_transcripts.py --build-dir <build dir>`.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

FREE = re.compile(rb"-- -?\d+ bytes free \(-?\d+K\)")
FREE_PLACEHOLDER = b"-- <free> bytes free (<free>K)"


def out(text):
    """What the program's string output writes for `text`: each line end as LF then CR."""
    return text.replace("\n", "\n\r")


def typed(line):
    """A line typed at a prompt: its echo, DOS's CR, then CR LF."""
    return line + "\r\r\n"


PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fenox", "pages")


def page(name):
    """A fixed page from tests/fenox/pages, as the console writes it."""
    with open(os.path.join(PAGES, name), newline="") as text:
        return out(text.read())


TITLE = page("title.txt")
MAIN_PAGE = page("main_help.txt")
MINUS_PAGE = page("minus_help.txt")
PLUS_PAGE = page("plus_help.txt")
CHOICES = page("sort_choices.txt")

PROMPT = "[ ]\b\b"
EXIT = out("X] eXit\n")
BACKWARDS = out("     -------------Backwards------------\n")
FOREWARDS = out("     -------------Forewards------------\n")


def totals(files, size, kilobytes, path=None):
    text = "\n\t%d files, using %d bytes (%dK)  -- <free> bytes free (<free>K)\n" % (files, size, kilobytes)
    if path is not None:
        text += "\t\tPath = '%s'\n" % path
    return out(text + "\n")


# The sample directory C:\WORK, in name order: (line, size in bytes).
SAMPLE = [
    "C:BIG     .BIN 04-Jul-1990    10K :",
    "C:QUARTE~1.DOC 30-Nov-1986     1K :",
    "C:README  .TXT 05-Mar-1985     3K :",
    "C:SRC     .    02-Jan-1987  <Dir> :",
    "C:ZERO    .DAT 29-Feb-1984     1K :",
]
SAMPLE_TOTALS = totals(5, 13501, 15, "C:\\WORK\\")


def line(index, rest):
    return "%3d. %s" % (index + 1, rest)


def at(place, index=None):
    """The sample entry of name-order place `place` shown at `index`, with its prompt."""
    return line(place if index is None else index, SAMPLE[place]) + PROMPT


def set_time(path, year, month, day, hour=0, minute=0, second=0):
    stamp = time.mktime((year, month, day, hour, minute, second, 0, 0, -1))
    os.utime(path, (stamp, stamp))


def make_file(path, contents, when=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(contents)
    if when:
        set_time(path, *when)


class Tree:
    """C: with the sample directory WORK, B: with one file, and the printer file."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="fenox-e2e-")
        c = os.path.join(self.root, "c")
        work = os.path.join(c, "work")
        make_file(os.path.join(work, "big.bin"), b"b" * 10000, (1990, 7, 4, 23, 59, 58))
        make_file(os.path.join(work, "Quarterly Report.doc"), b"q" * 500, (1986, 11, 30, 9, 15))
        make_file(os.path.join(work, "readme.txt"), b"r" * 3000, (1985, 3, 5, 14, 7))
        make_file(os.path.join(work, "zero.dat"), b"z", (1984, 2, 29))
        make_file(os.path.join(work, ".profile"), b"hidden")
        make_file(os.path.join(work, "src", "main.c"), b"m" * 100, (1988, 8, 8, 8, 8, 8))
        set_time(os.path.join(work, "src"), 1987, 1, 2, 3, 4)
        os.makedirs(os.path.join(c, "void"))
        make_file(os.path.join(self.root, "floppy", "disk.txt"), b"d" * 2048, (2000, 1, 1, 12))
        for i in range(385):
            make_file(os.path.join(c, "many", "f%03d.dat" % i), b"x")
        self.work = work
        self.printer = os.path.join(self.root, "printer.txt")
        self.drives = "B=%s;C=%s" % (os.path.join(self.root, "floppy"), c)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def run(build_dir, tree, arguments, keys, cwd=None):
    """Runs fenox with `keys` piped in; returns (exit code, standard output with the free
    space replaced)."""
    env = dict(os.environ, DOS_DRIVES=tree.drives, DOS_PRINTER=tree.printer)
    done = subprocess.run([os.path.join(build_dir, "fenox")] + arguments, input=keys.encode("latin-1"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd or tree.work, env=env,
                          timeout=30)
    return done.returncode, FREE.sub(FREE_PLACEHOLDER, done.stdout)


def expect(build_dir, tree, arguments, keys, expected, code=0, cwd=None):
    status, output = run(build_dir, tree, arguments, keys, cwd)
    wanted = expected.encode("latin-1")
    if output != wanted:
        at_byte = next((i for i, (a, b) in enumerate(zip(output, wanted)) if a != b), min(len(output), len(wanted)))
        raise AssertionError("output differs at byte %d:\n got      %r\n expected %r" %
                             (at_byte, output[max(0, at_byte - 60):at_byte + 60],
                              wanted[max(0, at_byte - 60):at_byte + 60]))
    assert status == code, "exit code %d, expected %d" % (status, code)


# ---- The runs.

def test_no_arguments_shows_the_banner_help_and_first_entry_and_x_ends_with_0(build_dir, tree):
    expect(build_dir, tree, [], "x", TITLE + MAIN_PAGE + SAMPLE_TOTALS + at(0) + EXIT)


def test_the_walk_forwards_and_backwards_with_its_direction_banners(build_dir, tree):
    keys = " \r" + "b" + "\b" + "B" + " " + "    " + "b" + "x"
    expected = (TITLE + SAMPLE_TOTALS +
                at(0) + out("\n") + at(1) + out("\n") + at(2) + out("B]ack\n") +
                BACKWARDS + at(1) + out("B]ack\n") + at(0) + out("B]ack\n\n") + at(4) + out("\n\n") +
                FOREWARDS + at(0) + out("\n") + at(1) + out("\n") + at(2) + out("\n") + at(3) + out("\n") +
                at(4) + out("B]ack\n") + BACKWARDS + at(3) + EXIT)
    expect(build_dir, tree, ["-?"], keys, expected)


def test_refused_keys_say_why(build_dir, tree):
    keys = "k" + "-+" + "   " + "t" + "-n" + "\x01" + "o" + "x"
    expected = (TITLE + SAMPLE_TOTALS +
                at(0) + out("K] Illegal command\n") +
                at(0) + out("- ]\b\b+] \aIllegal option with switch\n") +
                at(0) + out("\n") + at(1) + out("\n") + at(2) + out("\n") +
                at(3) + out("T] \aIllegal option for subdirectory\n") +
                at(3) + out("- ]\b\bN] \aIllegal option for subdirectory\n") +
                at(3) + out(" ] Illegal command\n") + at(3) + out("O] Illegal command\n") + at(3) + EXIT)
    expect(build_dir, tree, ["-?"], keys, expected)


def test_help_pages_and_the_printer_copy(build_dir, tree):
    if os.path.exists(tree.printer):
        os.remove(tree.printer)
    banner = TITLE + MAIN_PAGE + SAMPLE_TOTALS
    keys = "-?" + "+/" + "@?" + "x"
    expected = (TITLE + SAMPLE_TOTALS +
                at(0) + out("- ]\b\b?\n") + TITLE + MINUS_PAGE + SAMPLE_TOTALS +
                at(0) + out("+ ]\b\b?\n") + TITLE + PLUS_PAGE + SAMPLE_TOTALS +
                at(0) + out("@ ]\b\b?\n") + banner + at(0) + EXIT)
    expect(build_dir, tree, ["-?"], keys, expected)
    with open(tree.printer, "rb") as f:
        assert FREE.sub(FREE_PLACEHOLDER, f.read()) == banner.encode("latin-1")


def test_the_sort_dialog_and_its_orders(build_dir, tree):
    keys = "s" + "x\n" + "-d\n" + "sext\n" + "s\n" + "x"
    by_date_inverted = [0, 3, 1, 2, 4]
    by_extension = [3, 0, 4, 1, 2]
    expected = (TITLE + SAMPLE_TOTALS +
                at(0) + "S]ort order -> " + typed("x") + CHOICES + "S]ort order -> " + typed("-d") +
                at(by_date_inverted[0], 0) + "S]ort order -> " + typed("ext") +
                at(by_extension[0], 0) + "S]ort order -> " + typed("") + at(by_extension[0], 0) + EXIT)
    expect(build_dir, tree, ["-?"], keys, expected)


def test_size_order_and_inverted_size_order_from_the_switches(build_dir, tree):
    for switch, places in (("-s", [3, 4, 1, 2, 0]), ("--S", [0, 2, 1, 4, 3])):
        walk = "".join(at(place, index) + out("\n") for index, place in enumerate(places)) + out("\n")
        expect(build_dir, tree, ["-?", switch], "     x", TITLE + SAMPLE_TOTALS + walk + at(places[0], 0) + EXIT)


def test_two_menu_switches_show_the_help_page_again(build_dir, tree):
    expect(build_dir, tree, ["-?", "-?"], "x", TITLE + MAIN_PAGE + SAMPLE_TOTALS + at(0) + EXIT)


def test_a_directory_on_the_command_line(build_dir, tree):
    expect(build_dir, tree, ["-?", "src"], "x",
           TITLE + totals(1, 100, 1, "C:\\WORK\\SRC\\") + line(0, "C:MAIN    .C   08-Aug-1988     1K :") + PROMPT +
           EXIT)


def test_drive_b_mapped_by_dos_drives(build_dir, tree):
    for spec in ("b:", "b"):
        expect(build_dir, tree, ["-?", spec], "x",
               TITLE + totals(1, 2048, 2, "B:\\") + line(0, "B:DISK    .TXT 01-Jan-2000     2K :") + PROMPT + EXIT)


def test_a_word_that_names_no_switch_is_the_spec(build_dir, tree):
    expect(build_dir, tree, ["-?", "-x"], "x",
           out("Path 'C:\\WORK\\-X\\' does not exist or empty.\nUsing default directory on specified drive.\n") +
           TITLE + SAMPLE_TOTALS + at(0) + EXIT)


def test_a_spec_that_is_not_valid_ends_with_1(build_dir, tree):
    expect(build_dir, tree, ["q:foo"], "", out("File name string 'q:foo\\*.*' is not a valid file string\n"), code=1)
    expect(build_dir, tree, ["-?", "h:"], "", out("File name string 'h:*.*' is not a valid file string\n"), code=1)


def test_an_empty_directory_and_the_commands_without_a_file(build_dir, tree):
    cwd = os.path.join(tree.root, "c", "void")
    expect(build_dir, tree, ["-?"], "t-c x", TITLE + totals(0, 0, 0, "C:\\VOID\\") +
           "No files. " + PROMPT + out("T] No file\n") +
           "No files. " + PROMPT + out("- ]\b\bC] No file\n") +
           "No files. " + PROMPT + out("\n\n") + "No files. " + PROMPT + EXIT, cwd=cwd)


def test_three_hundred_eighty_five_entries_stop_at_384(build_dir, tree):
    cwd = os.path.join(tree.root, "c", "many")
    status, output = run(build_dir, tree, ["-?"], "bx", cwd)
    assert status == 0, status
    head = (out("Too many files.  Terminating search.\n") + TITLE + totals(384, 384, 384, "C:\\MANY\\")).encode()
    assert output.startswith(head), output[:400]
    rest = output[len(head):].decode("latin-1")
    assert rest.startswith("  1. C:F000    .DAT "), rest
    # Back from the first entry shows the 384th; the 385th name is not in the table.
    assert out("B]ack\n\n") + BACKWARDS + "384. C:F383    .DAT " in rest, rest
    assert "F384" not in rest, rest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("tests", nargs="*")
    arguments = parser.parse_args()
    build_dir = os.path.abspath(arguments.build_dir)
    if not os.path.exists(os.path.join(build_dir, "fenox")):
        print("fenox is not built in %s" % build_dir, file=sys.stderr)
        sys.exit(1)
    tests = [(name, f) for name, f in globals().items() if name.startswith("test_") and callable(f)]
    if arguments.tests:
        tests = [(name, f) for name, f in tests if name in arguments.tests]
    tree = Tree()
    failed = []
    try:
        for name, test in tests:
            try:
                test(build_dir, tree)
                print("PASS %s" % name)
            except Exception:
                failed.append(name)
                print("FAIL %s" % name)
                traceback.print_exc()
    finally:
        tree.remove()
    print("%d of %d passed" % (len(tests) - len(failed), len(tests)))
    sys.exit(1 if failed or not tests else 0)


if __name__ == "__main__":
    main()
