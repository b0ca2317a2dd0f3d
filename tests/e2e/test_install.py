"""Both programs installed like Linux tools: `cmake --install` into a fresh prefix lays out the
programs, the manual pages, the Pascal unit and the examples, the installed programs run from
there, both manual pages render without a warning and document what the programs accept, and
`cpack -G DEB` packs the same files below /usr."""
import glob
import gzip
import os
import re
import shutil
import subprocess

import harness

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

INSTALLED = {
    "bin/loxtrim", "bin/fenox",
    "share/man/man1/loxtrim.1.gz", "share/man/man1/fenox.1.gz",
    "share/loxtrim/pascal/lxscreen.pas", "share/loxtrim/pascal/demo.pas", "share/loxtrim/pascal/README.md",
    "share/loxtrim/examples/MENU.DAT", "share/loxtrim/examples/CUSTOMER.DAT",
    "share/loxtrim/examples/COLOURS.DAT",
}


def tool(name, package):
    path = shutil.which(name)
    if path is None:
        raise AssertionError("the test needs %s: install it (apt-get install %s)" % (name, package))
    return path


def run(arguments, **options):
    options.setdefault("stdout", subprocess.PIPE)
    options.setdefault("stderr", subprocess.PIPE)
    return subprocess.run(arguments, timeout=120, **options)


_prefix = {}


def installed(build):
    """A prefix that `cmake --install` filled from the build, made once for the script."""
    if "path" not in _prefix:
        prefix = harness.temporary_directory()
        done = run([tool("cmake", "cmake"), "--install", build.directory, "--prefix", prefix])
        assert done.returncode == 0, done.stderr.decode()
        _prefix["path"] = prefix
    return _prefix["path"]


def files_below(directory):
    found = set()
    for root, _, names in os.walk(directory):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), directory))
    return found


def test_the_install_lays_out_programs_manual_pages_unit_and_examples(build):
    prefix = installed(build)
    assert files_below(prefix) == INSTALLED
    for program in ("bin/loxtrim", "bin/fenox"):
        assert os.access(os.path.join(prefix, program), os.X_OK), program
    for name in ("lxscreen.pas", "demo.pas", "README.md"):
        with open(os.path.join(REPO, "pascal", name), "rb") as a, \
                open(os.path.join(prefix, "share/loxtrim/pascal", name), "rb") as b:
            assert a.read() == b.read(), name


def test_the_installed_programs_run_from_their_prefix(build):
    prefix = installed(build)
    work = harness.temporary_directory()
    loxtrim, fenox = os.path.join(prefix, "bin/loxtrim"), os.path.join(prefix, "bin/fenox")
    examples = os.path.join(prefix, "share/loxtrim/examples")
    done = run([loxtrim, "--version"], cwd=work)
    assert (done.returncode, done.stdout) == (0, b"loxtrim 1.3\n"), done
    env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "DOS_DISPLAY")}
    done = run([loxtrim, "--show", os.path.join(examples, "MENU.DAT"), "--format", "text"], cwd=work, env=env)
    assert done.returncode == 0 and "** Loxtrim V1.3 Vistaform Utility **" in done.stdout.decode(), done
    done = run([loxtrim, "--make", os.path.join(examples, "CUSTOMER.DAT"), "--output", "CUSTOMER.INC"], cwd=work)
    assert done.returncode == 0, done
    with open(os.path.join(work, "CUSTOMER.INC"), "rb") as f:
        assert f.read().startswith(b"Procedure CUSTOMER;\r\n")
    done = run([fenox], cwd=work, input=b"x", env=env)
    assert done.returncode == 0 and b"FENOX version" in done.stdout and b"CUSTOMER.INC" in done.stdout, done


def rendered(page):
    """The manual page as man shows it, and what it said on standard error."""
    env = dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat", LC_ALL="C.UTF-8")
    done = run([tool("man", "man-db"), "--warnings=w", "-l", page], env=env)
    assert done.returncode == 0, done
    return re.sub(r".\x08", "", done.stdout.decode()), done.stderr.decode()


def test_both_manual_pages_render_without_warnings_and_say_what_the_programs_take(build):
    tool("groff", "groff")
    prefix = installed(build)
    pages = {}
    for name in ("loxtrim", "fenox"):
        text, warnings = rendered(os.path.join(prefix, "share/man/man1/%s.1.gz" % name))
        assert warnings == "", (name, warnings)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "ENVIRONMENT", "FILES", "EXIT STATUS",
                        "YOUR FILES"):
            assert re.search(r"^%s$" % section, text, re.M), (name, section)
        pages[name] = " ".join(text.split())  # words as they stand, whatever the line breaks
    usage = run([os.path.join(prefix, "bin/loxtrim"), "--help"]).stdout.decode()
    for option in sorted(set(re.findall(r"--[a-z]+", usage))):
        assert option in pages["loxtrim"], ("loxtrim(1) does not explain", option)
    for setting in ("DOS_DRIVES", "DOS_DISPLAY", "NO_COLOR", "COLORTERM", "SHELL"):
        assert setting in pages["loxtrim"], setting
    for setting in ("DOS_DRIVES", "DOS_PRINTER"):
        assert setting in pages["fenox"], setting
    assert "so fenox --help looks for a directory named --HELP" in pages["fenox"], pages["fenox"][:600]
    with gzip.open(os.path.join(prefix, "share/man/man1/loxtrim.1.gz")) as f, \
            open(os.path.join(REPO, "man/loxtrim.1"), "rb") as source:
        assert f.read() == source.read(), "the installed page is the one in man/"


def test_cpack_makes_a_debian_package_of_the_same_files_below_usr(build):
    tool("dpkg-shlibdeps", "dpkg-dev")
    out = harness.temporary_directory()
    done = run([tool("cpack", "cmake"), "-G", "DEB", "--config", os.path.join(build.directory, "CPackConfig.cmake"),
                "-B", out], cwd=out)
    assert done.returncode == 0, done.stdout.decode() + done.stderr.decode()
    packages = glob.glob(os.path.join(out, "*.deb"))
    assert len(packages) == 1 and os.path.basename(packages[0]).startswith("loxtrim-fenox_1.3_"), packages
    listing = run([tool("dpkg-deb", "dpkg"), "-c", packages[0]]).stdout.decode()
    files = {line.split()[-1] for line in listing.splitlines() if not line.startswith("d")}
    assert files == {"./usr/" + path for path in INSTALLED}, files
    for line in listing.splitlines():
        assert line.split()[1] == "root/root", line
    fields = run([tool("dpkg-deb", "dpkg"), "-f", packages[0], "Package", "Version", "Depends"]).stdout.decode()
    assert "Package: loxtrim-fenox" in fields and "Version: 1.3" in fields, fields
    assert "libc6" in fields, fields


if __name__ == "__main__":
    harness.main(globals())
