"""Host names, paths and settings in both programs' messages on standard error are quoted as
coreutils quotes them in its shell-escape style, held side by side with what `ls
--quoting-style=shell-escape` prints for the same names, in the C locale and in a UTF-8 one:
plain names stay plain, names with blanks or shell characters are quoted, and control bytes and
bytes that are not UTF-8 (in the C locale, every byte past ASCII) are escaped, so that no name
writes a control sequence to the terminal."""
import os
import shutil
import subprocess

import harness

NAMES = [
    b"notes.txt", b"Quarterly Report 2024.docx", b"it's here", b"a$b", b"#first", b"caf\xc3\xa9.dat",
    b"caf\xe9.dat", b"\x1b]2;owned\x07", b"a\x1b[31mred", b"new\nline", b"tab\there", b"\xc2\x9b6n",
    b"it's\x1bx", b"{",
]
# Names that hold a single quote and end in an escaped byte, which ls of coreutils 9.1 quotes
# with a stray '' in front, or wrongly ('\033''ab'\''c'$'\033' for ESC ab'c ESC): the programs'
# quoting is held to what bash reads back instead.
QUIRKS = [b"it's\x1b", b"\x1bab'c\x1b", b"a b'\x1b"]
LOCALES = ("C", "C.UTF-8")


def ls_quoted(directory, name, locale):
    """The name as ls quotes it in the locale."""
    ls = shutil.which("ls")
    assert ls, "the test needs ls (coreutils)"
    done = subprocess.run([ls, "-d", "--quoting-style=shell-escape", name], cwd=directory, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL=locale), timeout=30)
    assert done.returncode == 0, done
    return done.stdout.rstrip(b"\n")


def read_back(quoted):
    """What bash makes of the quoted name as a word."""
    done = subprocess.run(["bash", "-c", b"printf %s " + quoted], stdout=subprocess.PIPE, timeout=30)
    assert done.returncode == 0, (quoted, done)
    return done.stdout


def run(build, program, arguments, cwd, locale, env=None):
    settings = {k: v for k, v in os.environ.items() if k not in ("DOS_DRIVES", "DOS_PRINTER")}
    settings.update(env or {}, LC_ALL=locale)
    return subprocess.run([build.program(program)] + arguments, cwd=cwd, env=settings, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)


def test_loxtrim_names_a_file_it_cannot_read_as_ls_quotes_it(build):
    directory = harness.temporary_directory()
    prefix, suffix = b"loxtrim: ", b": not a valid screen file\n"
    for name in NAMES + QUIRKS:
        with open(os.path.join(directory.encode(), name), "wb") as f:
            f.write(b"not a screen file")
        for locale in LOCALES:
            for mode in ("--show", "--make"):
                done = run(build, "loxtrim", [mode, os.fsdecode(name)], directory, locale)
                assert (done.returncode, done.stdout) == (1, b""), (name, locale, mode, done)
                assert done.stderr.startswith(prefix) and done.stderr.endswith(suffix), (name, done.stderr)
                quoted = done.stderr[len(prefix):-len(suffix)]
                assert read_back(quoted) == name, (name, locale, quoted)
                if name not in QUIRKS:
                    assert quoted == ls_quoted(directory, name, locale), (name, locale, mode, quoted)
                if locale == "C":
                    assert max(done.stderr) < 0x80, (name, done.stderr)


def test_both_programs_name_a_drive_directory_that_is_no_directory_as_ls_quotes_it(build):
    directory = harness.temporary_directory()
    for name in NAMES:
        if b";" in name:
            continue  # the setting's separator
        path = os.path.join(directory.encode(), name)
        with open(path, "wb") as f:
            f.write(b"a file, no directory")
        for locale in LOCALES:
            for program in ("fenox", "loxtrim"):
                done = run(build, program, [], directory, locale, env={"DOS_DRIVES": b"C=" + path})
                expected = (program.encode() + b": DOS_DRIVES: drive C: " + ls_quoted(directory, path, locale) +
                            b" is not an existing directory\n")
                assert (done.returncode, done.stderr) == (1, expected), (name, locale, program, done)


def test_fenox_names_a_printer_it_cannot_write_as_ls_quotes_it(build):
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "here.txt"), "w") as f:
        f.write("here")
    for name in (b"printer out", b"prn\x1b[2J"):
        printer = os.path.join(directory.encode(), name)
        os.mkdir(printer)  # a directory: no printer file can be opened there
        for locale in LOCALES:
            settings = {k: v for k, v in os.environ.items() if k != "DOS_DRIVES"}
            settings.update(LC_ALL=locale, DOS_DRIVES="C=" + directory, DOS_PRINTER=printer)
            # The help page to the printer too, then X.
            done = subprocess.run([build.program("fenox"), "-?"], cwd=directory, env=settings, input=b"@?x",
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
            expected = (b"fenox: the printer (" + ls_quoted(directory, printer, locale) +
                        b") cannot be written: Is a directory; printing is off for the rest of the run\n")
            assert (done.returncode, done.stderr) == (0, expected), (name, locale, done)


if __name__ == "__main__":
    harness.main(globals())
