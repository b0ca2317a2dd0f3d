"""Both programs installed like Linux tools: `cmake --install --strip` into a fresh prefix lays
out the programs, the manual pages, the documentation directory, the Pascal unit and the
examples, the installed programs run from there, the install manifest removes them again, both
manual pages pass man, mandoc and groff without a word, and the Debian package, built as the
README builds it, holds the same files below /usr and passes lintian without an error or a
warning."""
import glob
import gzip
import os
import re
import shutil
import subprocess

import harness

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DOC = "share/doc/loxtrim-fenox"

INSTALLED = {
    "bin/loxtrim", "bin/fenox",
    "share/man/man1/loxtrim.1.gz", "share/man/man1/fenox.1.gz",
    DOC + "/copyright", DOC + "/changelog.gz", DOC + "/examples",
    "share/lintian/overrides/loxtrim-fenox",
    "share/loxtrim/pascal/lxscreen.pas", "share/loxtrim/pascal/demo.pas", "share/loxtrim/pascal/README.md",
    "share/loxtrim/examples/MENU.DAT", "share/loxtrim/examples/CUSTOMER.DAT",
    "share/loxtrim/examples/COLOURS.DAT",
}
PAGES = ("loxtrim", "fenox")

# The package build of the README: an optimised build with Debian's hardening flags, no tests.
PACKAGE_OPTIONS = ["-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF", "-DHARDENING=ON"]
BUILD_SECONDS = 900


def tool(name, package):
    path = shutil.which(name)
    if path is None:
        raise AssertionError("the test needs %s: install it (apt-get install %s)" % (name, package))
    return path


def run(arguments, timeout=120, **options):
    options.setdefault("stdout", subprocess.PIPE)
    options.setdefault("stderr", subprocess.PIPE)
    return subprocess.run(arguments, timeout=timeout, **options)


def source(relative):
    with open(os.path.join(REPO, relative), "rb") as f:
        return f.read()


def install(build, *options):
    """A fresh prefix that `cmake --install` filled from the build."""
    prefix = harness.temporary_directory()
    done = run([tool("cmake", "cmake"), "--install", build.directory, "--prefix", prefix] + list(options))
    assert done.returncode == 0, done.stderr.decode()
    return prefix


_prefix = {}


def installed(build):
    """The prefix of the README's install (stripped), made once for the script."""
    if "path" not in _prefix:
        _prefix["path"] = install(build, "--strip")
    return _prefix["path"]


def files_below(directory):
    """Every file and link below the directory, relative to it (links are not followed)."""
    found = set()
    for root, directories, names in os.walk(directory):
        for name in names + [d for d in directories if os.path.islink(os.path.join(root, d))]:
            found.add(os.path.relpath(os.path.join(root, name), directory))
    return found


def section_names(program):
    """The names of an ELF program's sections, from its section header table."""
    with open(program, "rb") as f:
        data = f.read()
    assert data[:4] == b"\x7fELF" and data[4] == 2, "a 64-bit ELF program: " + program
    order = "little" if data[5] == 1 else "big"
    number = lambda at, size: int.from_bytes(data[at:at + size], order)
    table, entry_size, count, names_index = number(0x28, 8), number(0x3A, 2), number(0x3C, 2), number(0x3E, 2)
    strings = number(table + names_index * entry_size + 0x18, 8)
    names = []
    for i in range(count):
        start = strings + number(table + i * entry_size, 4)
        names.append(data[start:data.index(b"\0", start)].decode())
    return names


def test_the_install_lays_out_programs_manual_pages_documentation_unit_and_examples(build):
    prefix = installed(build)
    assert files_below(prefix) == INSTALLED
    for program in ("bin/loxtrim", "bin/fenox"):
        path = os.path.join(prefix, program)
        assert os.access(path, os.X_OK), program
        sections = section_names(path)
        for unneeded in (".symtab", ".comment", ".note"):
            assert unneeded not in sections, (program, "keeps", unneeded)
    for name in ("lxscreen.pas", "demo.pas", "README.md"):
        with open(os.path.join(prefix, "share/loxtrim/pascal", name), "rb") as f:
            assert f.read() == source("pascal/" + name), name
    doc = os.path.join(prefix, DOC)
    with open(os.path.join(doc, "copyright"), "rb") as f:
        assert f.read() == source("package/copyright")
    with gzip.open(os.path.join(doc, "changelog.gz")) as f:
        assert f.read() == source("package/changelog")
    assert os.readlink(os.path.join(doc, "examples")) == "../../loxtrim/examples"
    assert sorted(os.listdir(os.path.join(doc, "examples"))) == ["COLOURS.DAT", "CUSTOMER.DAT", "MENU.DAT"]


# The README's removal, as a user types it in the build directory.
REMOVAL = ("xargs -d '\\n' rm -f < install_manifest.txt && "
           "xargs -r -d '\\n' rmdir --ignore-fail-on-non-empty < install_folders.txt")


def test_the_install_manifest_names_every_file_and_the_removal_takes_them_and_their_folders(build):
    folders = os.path.join(build.directory, "install_folders.txt")
    for existing in ([], ["bin/other", "share/man/man1/other.1"]):
        parent = harness.temporary_directory()
        prefix = os.path.join(parent, "prefix")  # the install makes the prefix too
        for name in existing:  # what another install put there stays
            os.makedirs(os.path.dirname(os.path.join(prefix, name)), exist_ok=True)
            open(os.path.join(prefix, name), "w").close()
        if os.path.exists(folders):
            os.remove(folders)
        done = run([tool("cmake", "cmake"), "--install", build.directory, "--prefix", prefix])
        assert done.returncode == 0, done.stderr.decode()
        with open(os.path.join(build.directory, "install_manifest.txt")) as f:
            listed = f.read().splitlines()
        assert {os.path.relpath(path, prefix) for path in listed} == INSTALLED, listed
        done = run(["sh", "-c", REMOVAL], cwd=build.directory)
        assert done.returncode == 0, done
        if existing:
            assert files_below(prefix) == set(existing), files_below(prefix)
            left = sorted(os.path.relpath(os.path.join(root, d), prefix)
                          for root, directories, _ in os.walk(prefix) for d in directories)
            assert left == ["bin", "share", "share/man", "share/man/man1"], left
        else:
            assert os.listdir(parent) == [], "the folders the install made stay: %s" % os.listdir(parent)


def test_the_readme_gives_the_steps_this_script_takes(build):
    readme = source("README.md").decode()
    for step in ("apt-get install g++ cmake make",
                 "cmake --install build --prefix ~/.local --strip",
                 "xargs -d '\\n' rm -f < build/install_manifest.txt",
                 "xargs -r -d '\\n' rmdir --ignore-fail-on-non-empty < build/install_folders.txt",
                 "MANPATH=~/.local/share/man: man loxtrim",
                 "apt-get install dpkg-dev file",
                 "cmake -S . -B build-deb " + " ".join(PACKAGE_OPTIONS),
                 "cmake --build build-deb -j",
                 "cd build-deb && cpack -G DEB && apt-get install ./loxtrim-fenox_*_amd64.deb",
                 "apt-get remove loxtrim-fenox",
                 "xterm -geometry 80x25"):
        assert step in readme, "README.md does not say: " + step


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


def test_man_finds_the_installed_pages_through_path_or_manpath_as_the_readme_says(build):
    prefix = installed(build)
    for name in PAGES:
        page = os.path.join(prefix, "share/man/man1/%s.1.gz" % name)
        for settings in ({"PATH": os.path.join(prefix, "bin") + ":" + os.environ["PATH"]},
                         {"MANPATH": os.path.join(prefix, "share/man") + ":"}):
            env = {k: v for k, v in os.environ.items() if k != "MANPATH"}
            env.update(settings)
            done = run([tool("man", "man-db"), "-w", name], env=env)
            assert (done.returncode, done.stdout.decode().strip()) == (0, page), (settings, done)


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
    for name in PAGES:
        text, warnings = rendered(os.path.join(prefix, "share/man/man1/%s.1.gz" % name))
        assert warnings == "", (name, warnings)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "ENVIRONMENT", "FILES", "EXIT STATUS",
                        "YOUR FILES"):
            assert re.search(r"^%s$" % section, text, re.M), (name, section)
        pages[name] = " ".join(text.split())  # words as they stand, whatever the line breaks
        with gzip.open(os.path.join(prefix, "share/man/man1/%s.1.gz" % name)) as f:
            assert f.read() == source("man/%s.1" % name), "the installed page is the one in man/"
    usage = run([os.path.join(prefix, "bin/loxtrim"), "--help"]).stdout.decode()
    for option in sorted(set(re.findall(r"(?<![\w-])--?[a-zA-Z]+", usage))):
        assert option in pages["loxtrim"], ("loxtrim(1) does not explain", option)
    for setting in ("DOS_DRIVES", "DOS_DISPLAY", "NO_COLOR", "COLORTERM", "SHELL"):
        assert setting in pages["loxtrim"], setting
    for setting in ("DOS_DRIVES", "DOS_PRINTER"):
        assert setting in pages["fenox"], setting
    assert "so fenox --help looks for a directory named --HELP" in pages["fenox"], pages["fenox"][:600]


def test_both_manual_pages_pass_mandoc_and_groff_without_a_word(build):
    for name in PAGES:
        page = os.path.join(REPO, "man", name + ".1")
        for checker in ([tool("mandoc", "mandoc"), "-Tlint", page], [tool("groff", "groff"), "-man", "-ww", "-z", page]):
            done = run(checker)
            said = (done.stdout + done.stderr).decode()
            assert (done.returncode, said) == (0, ""), (checker, said)


_package = {}


def package(build):
    """The Debian package of a build made as the README makes it, once for the script."""
    if "path" not in _package:
        tool("dpkg-shlibdeps", "dpkg-dev")
        tool("dpkg-buildflags", "dpkg-dev")
        directory = harness.temporary_directory()
        env = {k: v for k, v in os.environ.items() if k not in ("CXX", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
        cmake = tool("cmake", "cmake")
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        generator = []
        with open(os.path.join(build.directory, "CMakeCache.txt")) as f:
            found = re.search(r"^CMAKE_GENERATOR:INTERNAL=(.*)$", f.read(), re.M)
        if found:
            generator = ["-G", found.group(1)]
        for command in ([cmake, "-S", REPO, "-B", directory] + generator + PACKAGE_OPTIONS,
                        [cmake, "--build", directory, "--parallel", jobs],
                        [tool("cpack", "cmake"), "-G", "DEB"]):
            done = run(command, timeout=BUILD_SECONDS, cwd=directory, env=env)
            assert done.returncode == 0, (command, done.stdout.decode()[-3000:] + done.stderr.decode())
        packages = glob.glob(os.path.join(directory, "loxtrim-fenox_*_amd64.deb"))
        assert len(packages) == 1, os.listdir(directory)
        _package["path"] = packages[0]
    return _package["path"]


def test_the_package_holds_the_same_files_below_usr_with_its_copyright_and_changelog(build):
    deb = package(build)
    assert os.path.basename(deb) == "loxtrim-fenox_1.3_amd64.deb"
    listing = run([tool("dpkg-deb", "dpkg"), "-c", deb]).stdout.decode()
    files = set()
    for line in listing.splitlines():
        fields = line.split()
        assert fields[1] == "root/root", line
        if not line.startswith("d"):
            files.add(fields[5] if line.startswith("l") else fields[-1])
    assert files == {"./usr/" + path for path in INSTALLED}, files
    assert "./usr/%s/examples -> ../../loxtrim/examples" % DOC in listing, listing
    unpacked = harness.temporary_directory()
    assert run([tool("dpkg-deb", "dpkg"), "-x", deb, unpacked]).returncode == 0
    with open(os.path.join(unpacked, "usr", DOC, "copyright"), "rb") as f:
        assert f.read() == source("package/copyright")
    with gzip.open(os.path.join(unpacked, "usr", DOC, "changelog.gz")) as f:
        assert f.read() == source("package/changelog")


def test_the_package_says_what_it_is_and_needs_in_lines_within_80_columns(build):
    deb = package(build)
    control = run([tool("dpkg-deb", "dpkg"), "-f", deb]).stdout.decode()
    for field in ("Package: loxtrim-fenox", "Version: 1.3", "Suggests: fp-compiler", "Section: utils"):
        assert re.search("^%s$" % re.escape(field), control, re.M), (field, control)
    assert re.search(r"^Depends: .*libc6", control, re.M), control
    description = control[control.index("Description:"):].splitlines()
    assert len(description) > 3, description
    for line in description:
        assert len(line) <= 80, line


def test_lintian_finds_no_error_no_warning_and_the_hardening_flags_on(build):
    deb = package(build)
    done = run([tool("lintian", "lintian"), "--display-info", "--pedantic", deb], timeout=300)
    tags = [line for line in done.stdout.decode().splitlines() if re.match(r"^[A-Z]: ", line)]
    assert not [tag for tag in tags if tag[0] in "EW" or "hardening" in tag], "\n".join(tags)
    assert done.returncode == 0, done.stderr.decode()


if __name__ == "__main__":
    harness.main(globals())
