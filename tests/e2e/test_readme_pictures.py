"""The README's pictures and its Makefile rule: the committed SVG files are what the current
build's `loxtrim --show` makes of the examples, the main-menu example shows the menu exactly as
Loxtrim shows it at start, and the rule builds the include files that --make writes."""
import os
import re
import shutil
import subprocess

import harness
from harness import Terminal

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TITLE = "** Loxtrim V1.3 Vistaform Utility **"
MENU_X1, MENU_Y1, MENU_X2, MENU_Y2 = 21, 7, 60, 21
PROMPT = (41, 20)  # the key prompt between "<" and ">", which only the running menu shows


def readme():
    with open(os.path.join(REPO, "README.md")) as f:
        return f.read()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_the_committed_pictures_are_what_the_build_makes(build):
    out = harness.temporary_directory()
    done = subprocess.run([os.path.join(REPO, "scripts", "readme-pictures"), build.directory, out],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    assert done.returncode == 0, done.stderr.decode()
    made = sorted(os.listdir(out))
    assert made, "scripts/readme-pictures made nothing"
    text = readme()
    for name in made:
        assert "](%s)" % name in text, "README.md does not show " + name
        committed = os.path.join(REPO, name)
        assert os.path.exists(committed) and read(committed) == read(os.path.join(out, name)), \
            "%s is not what this build makes: run scripts/readme-pictures %s" % (name, build.directory)


def shown(cell):
    return cell.char, cell.fg, cell.bg, cell.blink


def test_the_menu_example_shows_the_menu_as_loxtrim_starts_with_it(build):
    env = {"COLORTERM": "truecolor"}
    settings = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "DOS_DISPLAY")}
    settings.update(env)
    done = subprocess.run([build.program("loxtrim"), "--show", os.path.join(REPO, "examples", "MENU.DAT"),
                           "--format", "ansi"], env=settings, stdout=subprocess.PIPE, timeout=30)
    assert done.returncode == 0
    picture = harness.parse_capture(done.stdout.decode(), 80, 25)
    with Terminal([build.program("loxtrim")], env=env, cwd=harness.temporary_directory()) as terminal:
        screen = terminal.wait_for_text(TITLE)
        for row in range(MENU_Y1, MENU_Y2 + 1):
            for column in range(MENU_X1, MENU_X2 + 1):
                if (column, row) != PROMPT:
                    assert shown(picture.cell(column, row)) == shown(screen.cell(column, row)), \
                        (column, row, picture.cell(column, row), screen.cell(column, row))
        terminal.send_text("q")


def test_the_makefile_rule_of_the_readme_builds_the_include_files_of_make(build):
    make = shutil.which("make")
    assert make, "the test needs make: install it (apt-get install make)"
    rule = re.search(r"```make\n(.*?)```", readme(), re.S)
    assert rule, "README.md gives no Makefile rule"
    work = harness.temporary_directory()
    with open(os.path.join(work, "Makefile"), "w") as f:
        f.write(rule.group(1))
    for name in ("MENU.DAT", "CUSTOMER.DAT"):
        shutil.copy(os.path.join(REPO, "examples", name), work)
    env = dict(os.environ, PATH=build.directory + os.pathsep + os.environ["PATH"])
    done = subprocess.run([make, "MENU.INC", "CUSTOMER.INC"], cwd=work, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=60)
    assert done.returncode == 0, done.stdout.decode()
    for name in ("MENU", "CUSTOMER"):
        reference = os.path.join(work, name + ".reference")
        subprocess.run([build.program("loxtrim"), "--make", os.path.join(work, name + ".DAT"), "--output", reference],
                       check=True, timeout=30)
        assert read(os.path.join(work, name + ".INC")) == read(reference), name
    again = subprocess.run([make, "MENU.INC"], cwd=work, env=env, stdout=subprocess.PIPE, timeout=60)
    assert b"up to date" in again.stdout, again.stdout


if __name__ == "__main__":
    harness.main(globals())
