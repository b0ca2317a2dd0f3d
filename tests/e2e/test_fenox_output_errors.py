"""FENOX's output that cannot be written: a full disk or a closed pipe on standard output ends
it with one line on standard error and status 74 (never silently by SIGPIPE), and a printer
that cannot be written is reported once and switched off while FENOX goes on."""
import os
import subprocess

import harness

OUTPUT_LOST = b"fenox: cannot write to standard output: "


def fenox_directory():
    directory = harness.temporary_directory()
    with open(os.path.join(directory, "readme.txt"), "wb") as f:
        f.write(b"r" * 3000)
    with open(os.path.join(directory, "notes.txt"), "wb") as f:
        f.write(b"notes")
    return directory


def environment(directory, printer):
    return dict(os.environ, DOS_DRIVES="C=%s" % directory, DOS_PRINTER=printer)


def test_a_full_disk_on_standard_output_ends_fenox_with_74_and_one_line(build):
    directory = fenox_directory()
    with open("/dev/full", "wb") as full:
        done = subprocess.run([build.program("fenox")], input=b"x", stdout=full, stderr=subprocess.PIPE,
                              cwd=directory, env=environment(directory, os.path.join(directory, "prn.txt")),
                              timeout=30)
    assert done.returncode == 74, done.returncode
    assert done.stderr == OUTPUT_LOST + b"No space left on device\n", done.stderr


def test_a_reader_that_has_gone_ends_fenox_with_74_and_not_by_sigpipe(build):
    # As `fenox | head -1`: the first line is read, then the pipe is closed, then keys come.
    directory = fenox_directory()
    fenox = subprocess.Popen([build.program("fenox")], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=directory,
                             env=environment(directory, os.path.join(directory, "prn.txt")))
    first = fenox.stdout.readline()
    fenox.stdout.close()
    fenox.stdin.write(b" " * 20 + b"dy")  # a delete asked for after the output was lost
    fenox.stdin.close()
    error = fenox.stderr.read()
    status = fenox.wait(timeout=30)
    assert first, "FENOX wrote no line"
    assert status == 74, "ended with %d (a negative number is a signal)" % status
    assert error == OUTPUT_LOST + b"Broken pipe\n", error
    assert sorted(os.listdir(directory)) == ["notes.txt", "readme.txt"], os.listdir(directory)


def test_a_printer_that_cannot_be_written_is_reported_once_and_fenox_goes_on(build):
    directory = fenox_directory()
    keys = b"@?@?x"  # the help page twice, each time to the printer too
    printed = os.path.join(harness.temporary_directory(), "prn.txt")  # not in the directory listed
    good = subprocess.run([build.program("fenox")], input=keys, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          cwd=directory, env=environment(directory, printed), timeout=30)
    assert good.returncode == 0 and good.stderr == b"", (good.returncode, good.stderr)
    assert os.path.getsize(printed) > 0, "the printer copy was not made"
    for printer, shown, reason in (("/dev/full", b"/dev/full", b"No space left on device"),
                                   ("|/no/such/command", b"'|/no/such/command'", b"No such file or directory")):
        failed = subprocess.run([build.program("fenox")], input=keys, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, cwd=directory, env=environment(directory, printer),
                                timeout=30)
        assert failed.returncode == 0, (printer, failed.returncode)
        assert failed.stdout == good.stdout, "the console output changed with %s" % printer
        assert failed.stderr == (b"fenox: the printer (" + shown + b") cannot be written: " + reason +
                                 b"; printing is off for the rest of the run\n"), failed.stderr


if __name__ == "__main__":
    harness.main(globals())
