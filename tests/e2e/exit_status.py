"""Runs a command as its child in the terminal and writes how it ended into a file, since tmux
does not always record the exit status of a pane's program.

usage: exit_status.py STATUS_FILE COMMAND [ARGUMENT...]
The file receives the exit status, or "signal N" when a signal ended the command."""
import signal
import subprocess
import sys


def main():
    status_file, argv = sys.argv[1], sys.argv[2:]
    # Keys that raise signals are the program's; the wrapper only waits for it.
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP):
        signal.signal(number, signal.SIG_IGN)

    def default_signals():
        for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP):
            signal.signal(number, signal.SIG_DFL)

    try:
        code = subprocess.call(argv, preexec_fn=default_signals)
    except OSError as error:
        print("cannot start %s: %s" % (argv[0], error), file=sys.stderr)
        code = 127
    with open(status_file, "w") as f:
        f.write("signal %d" % -code if code < 0 else "%d" % code)


if __name__ == "__main__":
    main()
