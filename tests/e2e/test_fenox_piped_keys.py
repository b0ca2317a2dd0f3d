"""Keys piped to FENOX, as a script sends them: a key written while a copy runs stops it as a
typed key does, and its partial target is removed; a script that writes nothing more after a
copy command lets the copy run to its end, and the end of its input then ends FENOX as ctrl/C
does."""
import os
import signal
import subprocess
import time

import harness

COPY_LINE = b"Copying "
ABORTED = b"Copy aborted"


def make_tree(big_bytes):
    root = harness.temporary_directory()
    c, b = os.path.join(root, "c"), os.path.join(root, "b")
    os.makedirs(c)
    os.makedirs(b)
    with open(os.path.join(c, "big.dat"), "wb") as f:
        f.truncate(big_bytes)  # a sparse file: quick to make, long to copy
    with open(os.path.join(c, "small.txt"), "wb") as f:
        f.write(b"small")
    env = dict(os.environ, DOS_DRIVES="B=%s;C=%s" % (b, c), DOS_PRINTER=os.path.join(root, "printer.txt"))
    return c, b, env


def test_a_key_written_while_a_copy_runs_stops_it_and_removes_the_partial_target(build):
    c, b, env = make_tree(3 << 29)
    fenox = subprocess.Popen([build.program("fenox"), "-?"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=c, env=env)
    try:
        fenox.stdin.write(b"cb:\r")  # BIG.DAT is the first entry
        fenox.stdin.flush()
        seen = harness.read_until(fenox.stdout, COPY_LINE, b"")
        fenox.stdin.write(b"z")  # the script's key, while the copy runs
        fenox.stdin.flush()
        seen = harness.read_until(fenox.stdout, ABORTED, seen)
        fenox.stdin.write(b"x")
        fenox.stdin.close()
        rest = fenox.stdout.read()
        assert fenox.wait(timeout=30) == 0
    finally:
        if fenox.poll() is None:
            fenox.kill()
            fenox.wait()
    assert os.listdir(b) == [], os.listdir(b)
    assert b"X] eXit" in rest, rest


def test_a_copy_runs_to_its_end_when_nothing_more_is_written_and_the_end_of_input_ends_fenox(build):
    c, b, env = make_tree(64 << 20)
    done = subprocess.run([build.program("fenox"), "-?"], input=b"cb:\r", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
    assert done.returncode == -signal.SIGINT, done.returncode
    assert b"  Done" in done.stdout and ABORTED not in done.stdout, done.stdout[-400:]
    assert os.path.getsize(os.path.join(b, "big.dat")) == 64 << 20


def test_a_mass_copy_from_a_script_copies_every_tagged_file(build):
    c, b, env = make_tree(16 << 20)
    done = subprocess.run([build.program("fenox"), "-?"], input=b"w*.*\rmB:V\r", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
    assert done.returncode == -signal.SIGINT, done.returncode
    assert done.stdout.count(b" Verifying  Done") == 2, done.stdout[-600:]
    assert sorted(os.listdir(b)) == ["big.dat", "small.txt"], os.listdir(b)


if __name__ == "__main__":
    harness.main(globals())
