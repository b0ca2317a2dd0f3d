"""Keys piped to FENOX, as a script sends them: a key written while a copy runs stops it as a
typed key does, and its partial target is removed; a script that writes nothing more after a
copy command lets the copy run to its end, and the end of its input then ends FENOX as X does
(status 0, only a line end written) where the next command would start, and as ctrl/C does
(status 130) inside a question; in a terminal the shell's prompt then starts on a line of its
own."""
import os
import shlex
import subprocess

import harness
from harness import Terminal

COPY_LINE = b"Copying "
ABORTED = b"Copy aborted"
PROMPT_END = b"[ ]\b\b"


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


def test_a_copy_runs_to_its_end_when_nothing_more_is_written_and_the_end_of_input_ends_fenox_as_x(build):
    c, b, env = make_tree(64 << 20)
    done = subprocess.run([build.program("fenox"), "-?"], input=b"cb:\r", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
    assert done.returncode == 0, done.returncode
    assert b"  Done" in done.stdout and ABORTED not in done.stdout, done.stdout[-400:]
    # The entry line and its prompt once more, and only a line end after it.
    assert done.stdout.endswith(PROMPT_END + b"\n\r"), done.stdout[-200:]
    assert b"X] eXit" not in done.stdout and done.stderr == b"", done
    assert os.path.getsize(os.path.join(b, "big.dat")) == 64 << 20


def test_a_mass_copy_from_a_script_copies_every_tagged_file(build):
    c, b, env = make_tree(16 << 20)
    done = subprocess.run([build.program("fenox"), "-?"], input=b"w*.*\rmB:V\r", stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
    assert done.returncode == 0, done.returncode
    assert done.stdout.count(b" Verifying  Done") == 2, done.stdout[-600:]
    assert sorted(os.listdir(b)) == ["big.dat", "small.txt"], os.listdir(b)


def test_input_that_ends_inside_a_question_or_after_a_prefix_ends_fenox_as_ctrl_c(build):
    c, _, env = make_tree(1 << 20)
    for keys, shown in ((b"d", b"D]elete file? "), (b"-", b"- ]\b\b"), (b"cb", b"C]opy to drive -> b")):
        done = subprocess.run([build.program("fenox"), "-?"], input=keys, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
        assert done.returncode == 130, (keys, done.returncode)
        assert done.stdout.endswith(shown + b"^C\r\n"), (keys, done.stdout[-200:])
    assert sorted(os.listdir(c)) == ["big.dat", "small.txt"], "the question was not answered"


def test_in_a_terminal_the_shells_prompt_starts_on_a_fresh_line_after_the_end_of_piped_keys(build):
    c, _, env = make_tree(1 << 20)
    script = "printf ' ' | {p} -?; echo \"status $?\"; sleep 30".format(p=shlex.quote(build.program("fenox")))
    with Terminal(script, env={k: env[k] for k in ("DOS_DRIVES", "DOS_PRINTER")}, cwd=c) as terminal:
        screen = terminal.wait_for_text("status 0")
        lines = [line.rstrip() for line in screen.lines()]
        at = lines.index("status 0")  # the whole row: the shell's output starts it
        assert "C:SMALL   .TXT" in lines[at - 1] and lines[at - 1].endswith(":[ ]"), screen


if __name__ == "__main__":
    harness.main(globals())
