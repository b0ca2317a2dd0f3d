"""FENOX where no thread can be started for it, as under a process limit: N and C:V of a file
large enough to be read ahead and written behind do their work with plain reads and writes,
and FENOX ends as it always does, never with an abort. Run as root, FENOX runs as the user
nobody, since the limit does not hold for root.

CTest runs it as `python3 test_fenox_process_limit.py --build-dir <build dir>`.
"""
import os
import random
import subprocess

import harness


def under_a_limit_of_one_process(argv):
    """The command where its user may have no process but it: no thread can be started."""
    if os.geteuid() == 0:
        argv = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + argv
    return ["prlimit", "--nproc=1:1"] + argv


def checksum(data):
    """The 16-bit checksum of N, as FENOX prints it."""
    crc = 0
    for byte in data:
        high = crc & 0x8000
        crc = (crc << 1) & 0xFFFF
        crc = (crc & 0xFF00) | ((crc + byte) & 0xFF)
        if high:
            crc ^= 0xA097
    return "%02X %02X" % (crc >> 8, crc & 0xFF)


def test_n_and_a_verified_copy_work_where_no_thread_can_be_started(build):
    root = harness.temporary_directory()
    c, b = os.path.join(root, "c"), os.path.join(root, "b")
    for directory in (root, c, b):
        os.makedirs(directory, exist_ok=True)
        os.chmod(directory, 0o777)
    data = random.Random(30).randbytes(1 << 20)
    with open(os.path.join(c, "big.dat"), "wb") as f:
        f.write(data)
    env = dict(os.environ, DOS_DRIVES="B=%s;C=%s" % (b, c), DOS_PRINTER=os.devnull)
    # The leak checker of a sanitizer build needs a thread of its own at the exit, which the
    # limit refuses: it is left out of this run, and only of it.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    # The limit holds: not even Python starts a thread under it.
    probe = subprocess.run(under_a_limit_of_one_process(
        ["python3", "-c", "import threading; threading.Thread(target=int).start()"]),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=root, env=env, timeout=60)
    assert probe.returncode != 0 and b"can't start new thread" in probe.stderr, probe.stderr
    done = subprocess.run(under_a_limit_of_one_process([build.program("fenox"), "-?"]), input=b"ncb:v\r",
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=c, env=env, timeout=60)
    # The end of the input at the command prompt ends FENOX as X does, once the copy is done.
    assert done.returncode == 0, (done.returncode, done.stderr)
    assert ("N] CRC = %s 1048576 chars" % checksum(data)).encode() in done.stdout, done.stdout[-600:]
    assert b"BIG     .DAT        :  Verifying  Done" in done.stdout, done.stdout[-600:]
    with open(os.path.join(b, "big.dat"), "rb") as f:
        assert f.read() == data


if __name__ == "__main__":
    harness.main(globals())
