"""FENOX's output on a terminal and redirected: a character from 0x80 up shows on a UTF-8
terminal as its code page 437 glyph, while a file or a pipe gets DOS's bytes; the terminal's
mode sequences never go into redirected output."""
import os
import shlex
import subprocess

import harness
from harness import Terminal

ENTRY = "  1. C:ALPHA   .TXT"


def make_tree():
    root = harness.temporary_directory()
    work = os.path.join(root, "work")
    os.makedirs(work)
    with open(os.path.join(work, "alpha.txt"), "wb") as f:
        f.write(b"alpha")
    return root, work


def test_a_typed_non_ascii_key_is_echoed_as_its_glyph_on_the_terminal(build):
    root, work = make_tree()
    with Terminal([build.program("fenox"), "-?"], env={"DOS_DRIVES": "C=" + root}, cwd=work) as terminal:
        terminal.wait_for_text(ENTRY)
        terminal.send_text("é")
        screen = terminal.wait_for_text("] Illegal command")
        line = [l for l in screen.lines() if "Illegal command" in l][0]
        assert line.rstrip().endswith("[é] Illegal command"), screen
        terminal.send_text("x")
        terminal.wait_for_end()


def test_redirected_output_keeps_dos_bytes(build):
    root, work = make_tree()
    done = subprocess.run([build.program("fenox"), "-?"], input=b"\x82x", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=work, env=dict(os.environ, DOS_DRIVES="C=" + root), timeout=20)
    assert b"[ ]\b\b\x82] Illegal command" in done.stdout, done.stdout
    assert b"\xc3" not in done.stdout, done.stdout


def test_keys_from_the_terminal_with_output_redirected_send_no_mode_sequence_into_the_file(build):
    root, work = make_tree()
    out = os.path.join(root, "out.txt")
    script = "%s -? > %s" % (shlex.quote(build.program("fenox")), shlex.quote(out))
    with Terminal(script, env={"DOS_DRIVES": "C=" + root}, cwd=work) as terminal:
        terminal.wait_until(lambda s: os.path.exists(out) and open(out, "rb").read().endswith(b"[ ]\b\b"),
                            "the first entry")
        terminal.send_text("x")
        assert terminal.wait_for_end() == (0, None)
    with open(out, "rb") as f:
        written = f.read()
    assert b"X] eXit" in written, written
    assert b"\x1b" not in written, written


if __name__ == "__main__":
    harness.main(globals())
