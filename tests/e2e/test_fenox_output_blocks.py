"""FENOX's output goes out in blocks, and never later than the user needs it: what it wrote is
in the pipe before it waits for a key, and a signal that ends it in the middle of a long view
leaves its output as far as it went, nothing doubled and nothing after a gap."""
import os
import signal
import subprocess
import time

import harness

PROMPT = b"[ ]\b\b"


def fenox_over(directory, build, keys_pipe=True, stdout=subprocess.PIPE):
    env = dict(os.environ, DOS_DRIVES="C=" + directory, DOS_PRINTER=os.path.join(directory, "printer.txt"))
    return subprocess.Popen([build.program("fenox"), "-?"], stdin=subprocess.PIPE if keys_pipe else None,
                            stdout=stdout, stderr=subprocess.PIPE, cwd=directory, env=env)


def test_the_prompt_is_in_the_pipe_while_fenox_waits_for_its_key(build):
    directory = harness.temporary_directory()
    for name in ("a.txt", "b.txt"):
        with open(os.path.join(directory, name), "wb") as f:
            f.write(b"text")
    fenox = fenox_over(directory, build)
    try:
        seen = harness.read_until(fenox.stdout, PROMPT)  # no key written yet
        assert b"C:A       .TXT" in seen, seen
        fenox.stdin.write(b" ")
        fenox.stdin.flush()
        seen = harness.read_until(fenox.stdout, b"C:B       .TXT", seen)
        seen = harness.read_until(fenox.stdout, PROMPT, seen[seen.rindex(b"C:B"):])
        fenox.stdin.write(b"x")
        fenox.stdin.close()
        assert fenox.wait(timeout=30) == 0
    finally:
        if fenox.poll() is None:
            fenox.kill()
            fenox.wait()


def test_a_signal_in_the_middle_of_a_view_leaves_the_output_as_far_as_it_went(build):
    directory = harness.temporary_directory()
    lines = b"".join(b"line %07d of a long file\r\n" % i for i in range(2_000_000))
    with open(os.path.join(directory, "long.txt"), "wb") as f:
        f.write(lines)
    outputs = harness.temporary_directory()  # not in the directory FENOX lists
    full = os.path.join(outputs, "full.out")
    with open(full, "wb") as out:
        done = subprocess.run([build.program("fenox"), "-?"], input=b"v", stdout=out, stderr=subprocess.PIPE,
                              cwd=directory, env=dict(os.environ, DOS_DRIVES="C=" + directory), timeout=60)
    assert done.returncode == 0, done.returncode  # the end of input at the prompt after the view
    cut = os.path.join(outputs, "cut.out")
    with open(cut, "wb") as out:
        fenox = fenox_over(directory, build, stdout=out)
        fenox.stdin.write(b"v")
        fenox.stdin.flush()
        deadline = time.monotonic() + 30
        while os.path.getsize(cut) < (1 << 20):  # the view is under way
            assert time.monotonic() < deadline and fenox.poll() is None, "the view never got far"
            time.sleep(0.001)
        fenox.send_signal(signal.SIGTERM)
        assert fenox.wait(timeout=30) == -signal.SIGTERM
    with open(full, "rb") as f:
        whole = f.read()
    with open(cut, "rb") as f:
        shown = f.read()
    assert len(shown) < len(whole), "the view ended before the signal"
    assert whole.startswith(shown), "the output of the cut view is not the start of the whole one"


if __name__ == "__main__":
    harness.main(globals())
