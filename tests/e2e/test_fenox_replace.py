"""FENOX in a real terminal replaces only what the user named: a copy onto a link in a directory
the user may not write is refused and the file the link leads to, outside every drive, stays as
it was; a copy onto a plain file there is written in place. Run as root, FENOX runs as the user
nobody, since root writes through a directory's mode.

A start-up directory that no longer exists stops either program before the terminal is touched,
wherever the drives or the printer would start there.

CTest runs it as `python3 test_fenox_replace.py --build-dir <build dir>`.
"""

import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Terminal, main, temporary_directory  # noqa: E402


def as_user_without_privilege(argv):
    """The command as the user nobody when the test runs as root, else as it is."""
    if os.geteuid() != 0:
        return argv
    return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + argv


def wait_after(terminal, marker, text):
    """Waits until `text` shows after the last `marker` on the screen."""
    def shown(screen):
        whole = str(screen)
        return marker in whole and text in whole[whole.rfind(marker):]
    return terminal.wait_until(shown, "%r after %r" % (text, marker))


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def test_a_copy_onto_a_link_in_a_directory_the_user_may_not_write_changes_nothing(build):
    root = temporary_directory()
    os.chmod(root, 0o755)
    for folder in ("c", "d", "outside"):
        os.mkdir(os.path.join(root, folder))
    write(os.path.join(root, "c", "src.txt"), "SRC\n")
    write(os.path.join(root, "outside", "precious.txt"), "PRECIOUS\n")
    write(os.path.join(root, "d", "plain.txt"), "OLD\n")
    os.chmod(os.path.join(root, "d", "plain.txt"), 0o666)
    os.symlink("../outside/precious.txt", os.path.join(root, "d", "L.TXT"))
    os.chmod(os.path.join(root, "outside", "precious.txt"), 0o666)
    os.chmod(os.path.join(root, "d"), 0o555)
    env = {"DOS_DRIVES": "C=%s/c;D=%s/d" % (root, root), "DOS_PRINTER": os.devnull}
    command = as_user_without_privilege([build.program("fenox"), "-?", "C:\\SRC.TXT"])
    with Terminal(command, env=env, cwd=root) as terminal:
        terminal.wait_for_text("SRC     .TXT")
        terminal.send_keys("-", "c")
        terminal.wait_for_text("to file ->")
        terminal.send_text("D:\\L.TXT")
        terminal.send_keys("Enter")
        terminal.wait_for_text("Delete (Y/N)")
        terminal.send_text("y")
        terminal.wait_for_text("Error opening output file 'D:\\L       .TXT'")
        # A plain file there, which the user may write, is written in place, as cp does.
        terminal.send_keys("-", "c")
        wait_after(terminal, "Error opening output file", "to file ->")
        terminal.send_text("D:\\PLAIN.TXT")
        terminal.send_keys("Enter")
        wait_after(terminal, "Error opening output file", "PLAIN   .TXT    (")
        terminal.send_text("y")
        wait_after(terminal, "PLAIN   .TXT    (", "Done")
        terminal.send_text("x")
        assert terminal.wait_for_end() == (0, None)
    assert read(os.path.join(root, "outside", "precious.txt")) == "PRECIOUS\n"
    assert os.readlink(os.path.join(root, "d", "L.TXT")) == "../outside/precious.txt"
    assert read(os.path.join(root, "d", "plain.txt")) == "SRC\n"
    assert sorted(os.listdir(os.path.join(root, "d"))) == ["L.TXT", "plain.txt"]
    os.chmod(os.path.join(root, "d"), 0o755)


GONE_CASES = [
    # (program, arguments, settings, the line on standard error after "program: ")
    ("fenox", ["-?"], {"DOS_DRIVES": None},
     "the directory this program was started in no longer exists, and drive C: would start there "
     "(set DOS_DRIVES to absolute directories)"),
    ("loxtrim", [], {"DOS_DRIVES": None},
     "the directory this program was started in no longer exists, and drive C: would start there "
     "(set DOS_DRIVES to absolute directories)"),
    ("fenox", ["-?"], {"DOS_DRIVES": "C=."},
     "DOS_DRIVES: drive C: . is relative to the directory this program was started in, which no longer "
     "exists"),
    ("fenox", ["-?"], {"DOS_DRIVES": "C={root}", "DOS_PRINTER": None},
     "the printer's file PRN.TXT would be in the directory this program was started in, which no "
     "longer exists (set DOS_PRINTER)"),
]


def test_a_start_up_directory_that_is_gone_stops_the_programs(build):
    for program, arguments, settings, message in GONE_CASES:
        root = temporary_directory()
        gone = os.path.join(root, "gone")
        env = {name: None if value is None else value.format(root=root) for name, value in settings.items()}
        exports = " ".join(
            ("unset %s;" % name) if value is None else ("export %s=%s;" % (name, shlex.quote(value)))
            for name, value in env.items())
        command = "mkdir %s && cd %s && rmdir %s && %s %s; echo \"status $?\"; read line" % (
            shlex.quote(gone), shlex.quote(gone), shlex.quote(gone), exports,
            " ".join(shlex.quote(word) for word in [build.program(program)] + arguments))
        with Terminal(command, cwd=root) as terminal:
            screen = terminal.wait_until(lambda s: "status" in str(s), "%s to end" % program)
            lines = [line.rstrip() for line in screen.lines() if line.strip()]
            assert lines[-1] == "status 1", "%s with %r shows:\n%s" % (program, settings, screen)
            # However the terminal wrapped the line.
            assert "".join("".join(lines[:-1]).split()) == "".join(("%s: %s" % (program, message)).split()), \
                "%s with %r shows:\n%s" % (program, settings, screen)
            terminal.send_keys("Enter")
            terminal.wait_for_end()


def test_absolute_drives_and_printer_need_no_start_up_directory(build):
    root = temporary_directory()
    write(os.path.join(root, "here.txt"), "here")
    gone = os.path.join(root, "gone")
    command = "mkdir %s && cd %s && rmdir %s && exec %s -?" % (
        shlex.quote(gone), shlex.quote(gone), shlex.quote(gone), shlex.quote(build.program("fenox")))
    env = {"DOS_DRIVES": "C=%s" % root, "DOS_PRINTER": os.path.join(root, "printer.txt")}
    with Terminal(command, env=env, cwd=root) as terminal:
        terminal.wait_for_text("HERE    .TXT")
        terminal.send_text("x")
        assert terminal.wait_for_end() == (0, None)


if __name__ == "__main__":
    main(globals())
