"""FENOX's copies side by side with cp's: each case makes the same target twice, lets FENOX copy
onto one (-C, keys from a pipe) and cp onto the other as the same user, and compares what a user
can tell of them: bytes, owner, group, mode, ACL, extended attributes, and what the file's
other names hold. Where FENOX differs from cp on purpose, the case says how.

Run as root, as the tests run in CI: the other users are numeric ids that setpriv takes on, so
that no account is needed; each case's copier is root or one of them.

CTest runs it as `python3 test_fenox_copy_like_cp.py --build-dir <build dir>`.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import main, temporary_directory  # noqa: E402

ALICE, BOB = 40001, 40002  # users, each with a group of the same number
STAFF, SECRET = 40010, 40020  # groups: Alice is in STAFF, not in SECRET
NEW_BYTES = b"the new bytes of the source\n"
OLD_BYTES = b"the old bytes\n"

ROOT = (0, 0, ())
AS_ALICE = (ALICE, ALICE, (STAFF,))


def as_user(copier, argv):
    user, group, groups = copier
    if user == 0:
        return argv
    return ["setpriv", "--reuid=%d" % user, "--regid=%d" % group,
            "--groups=" + ",".join(str(g) for g in groups) if groups else "--clear-groups"] + argv


def run(argv):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    assert done.returncode == 0, (argv, done.stderr)


def write(path, data, mode=0o644, owner=(0, 0)):
    with open(path, "wb") as f:
        f.write(data)
    os.chown(path, *owner)
    os.chmod(path, mode)


# ---- Targets, each made in a directory of its own (`folder`, mode 0777 unless a case says).

def plain(owner, mode, acl=None, xattrs=(), links=False):
    def make(folder):
        target = os.path.join(folder, "TARGET.TXT")
        write(target, OLD_BYTES, mode, owner)
        if acl:
            run(["setfacl", "-m", acl, target])
        for name, value in xattrs:
            os.setxattr(target, name, value)
        if links:
            os.link(target, os.path.join(folder, "OTHER.TXT"))
    return make


def nothing(folder):
    pass


def default_acl(folder):
    run(["setfacl", "-d", "-m", "u:%d:rwx,g::r-x,m::rwx,o::---" % BOB, folder])


# ---- What a user can tell of an entry.

def look(path):
    if not os.path.lexists(path):
        return None
    st = os.lstat(path)
    if os.path.islink(path):
        return {"link": os.readlink(path)}
    with open(path, "rb") as f:
        data = f.read()
    names = sorted(os.listxattr(path, follow_symlinks=False))
    return {
        "bytes": data,
        "owner": st.st_uid,
        "group": st.st_gid,
        "mode": oct(st.st_mode & 0o7777),
        "xattrs": {name: os.getxattr(path, name, follow_symlinks=False) for name in names},
    }


def looks(folder):
    return {name: look(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


# (what, copier, source mode, target name, make the target, folder mode, what FENOX leaves that
# cp does not: {entry: {aspect: value}})
CASES = [
    ("root onto another user's 0644 file", ROOT, 0o644, "TARGET.TXT", plain((ALICE, ALICE), 0o644), 0o777, {}),
    ("root onto another user's set-user-ID program", ROOT, 0o755, "TARGET.TXT",
     plain((ALICE, ALICE), 0o4755), 0o777, {}),
    ("root onto a set-group-ID file of another group", ROOT, 0o755, "TARGET.TXT",
     plain((ALICE, SECRET), 0o2775), 0o777, {}),
    ("a user onto her own set-user-ID program", AS_ALICE, 0o755, "TARGET.TXT",
     plain((ALICE, ALICE), 0o4755), 0o777, {}),
    ("a user onto her file of a group she is in", AS_ALICE, 0o644, "TARGET.TXT",
     plain((ALICE, STAFF), 0o640), 0o777, {}),
    ("a user onto her file of a group she is not in", AS_ALICE, 0o644, "TARGET.TXT",
     plain((ALICE, SECRET), 0o660), 0o777, {}),
    ("a user onto another user's file she may write", AS_ALICE, 0o644, "TARGET.TXT",
     plain((BOB, BOB), 0o666), 0o777, {}),
    ("a user onto another user's file in a sticky directory", AS_ALICE, 0o644, "TARGET.TXT",
     plain((BOB, BOB), 0o666), 0o1777, {}),
    ("an ACL that denies one user and lets another write", AS_ALICE, 0o644, "TARGET.TXT",
     plain((BOB, BOB), 0o644, acl="u:%d:rw-,u:%d:---" % (ALICE, 40003)), 0o777, {}),
    ("root onto a file with an ACL and extended attributes", ROOT, 0o644, "TARGET.TXT",
     plain((BOB, STAFF), 0o640, acl="u:%d:r--" % ALICE,
           xattrs=[("user.comment", b"kept"), ("trusted.mark", b"\x00\x01")]), 0o777, {}),
    ("a user onto her file with extended attributes", AS_ALICE, 0o644, "TARGET.TXT",
     plain((ALICE, ALICE), 0o600, xattrs=[("user.origin", b"camera")]), 0o777, {}),
    ("a new file from a private source", AS_ALICE, 0o600, "NEW.TXT", nothing, 0o777, {}),
    ("a new file from a set-user-ID program", ROOT, 0o4755, "NEW.TXT", nothing, 0o777, {}),
    # DOS creates files with the normal attribute: the owner may write the copy.
    ("a new file from a read-only source", AS_ALICE, 0o444, "NEW.TXT", nothing, 0o777,
     {"NEW.TXT": {"mode": oct(0o644)}}),
    ("a new file in a directory with a default ACL", AS_ALICE, 0o664, "NEW.TXT", default_acl, 0o777, {}),
    # DOS's delete and create: this name gets the new bytes, the other name keeps the old ones.
    ("a user onto her file of two names", AS_ALICE, 0o644, "TARGET.TXT",
     plain((ALICE, STAFF), 0o640, xattrs=[("user.origin", b"camera")], links=True), 0o777,
     {"OTHER.TXT": {"bytes": OLD_BYTES}}),
    # The name's new file is hers where it cannot be his, and no group of hers gets his group's
    # permissions.
    ("a user onto another user's file of two names", AS_ALICE, 0o644, "TARGET.TXT",
     plain((BOB, BOB), 0o4666, links=True), 0o777,
     {"OTHER.TXT": {"bytes": OLD_BYTES, "mode": oct(0o4666)},
      "TARGET.TXT": {"owner": ALICE, "group": ALICE, "mode": oct(0o606)}}),
]


def copy_both(root, number, case):
    what, copier, source_mode, name, make, folder_mode, differs = case
    case_root = os.path.join(root, "case%d" % number)
    source_folder = os.path.join(case_root, "source")
    os.makedirs(source_folder)
    os.chmod(case_root, 0o755)
    write(os.path.join(source_folder, "SRC.TXT"), NEW_BYTES, source_mode, copier[:2])
    os.chmod(source_folder, 0o755)
    folders = {}
    for side in ("fenox", "cp"):
        folder = os.path.join(case_root, side)
        os.mkdir(folder)
        os.chmod(folder, folder_mode)
        make(folder)
        folders[side] = folder
    temporary = os.path.join(case_root, "tmp")
    os.mkdir(temporary)
    os.chmod(temporary, 0o1777)
    target = os.path.join(folders["fenox"], name)
    keys = b"-cD:" + name.encode() + b"\r" + (b"y" if os.path.exists(target) else b"")
    env = {"PATH": os.environ["PATH"], "DOS_DRIVES": "C=%s;D=%s" % (source_folder, folders["fenox"]),
           "DOS_PRINTER": os.devnull, "TMPDIR": temporary}
    fenox = subprocess.run(as_user(copier, [BUILD.program("fenox"), "-?", "C:\\SRC.TXT"]), input=keys,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=source_folder, env=env, timeout=60)
    assert b"  Done" in fenox.stdout, "%s: FENOX said %r" % (what, fenox.stdout[-300:])
    run(as_user(copier, ["cp", os.path.join(source_folder, "SRC.TXT"), os.path.join(folders["cp"], name)]))
    expected = looks(folders["cp"])
    for entry, aspects in differs.items():
        expected[entry] = dict(expected[entry], **aspects)
    assert looks(folders["fenox"]) == expected, "%s:\n FENOX %r\n    cp %r" % (
        what, looks(folders["fenox"]), looks(folders["cp"]))
    assert os.listdir(temporary) == [], what


def test_copies_leave_what_cp_leaves_but_the_name_dos_makes_anew(build):
    global BUILD
    BUILD = build
    root = temporary_directory()
    os.chmod(root, 0o755)
    for number, case in enumerate(CASES):
        copy_both(root, number, case)


def test_an_immutable_or_append_only_target_is_refused_as_cp_fails_on_it(build):
    root = temporary_directory()
    os.chmod(root, 0o755)
    source = os.path.join(root, "SRC.TXT")
    write(source, NEW_BYTES)
    for flag in ("+i", "+a"):
        folder = os.path.join(root, "target" + flag[1])
        os.mkdir(folder)
        target = os.path.join(folder, "TARGET.TXT")
        write(target, OLD_BYTES)
        run(["chattr", flag, target])
        try:
            env = {"PATH": os.environ["PATH"], "DOS_DRIVES": "C=%s;D=%s" % (root, folder), "DOS_PRINTER": os.devnull}
            fenox = subprocess.run([build.program("fenox"), "-?", "C:\\SRC.TXT"], input=b"-cD:TARGET.TXT\ry",
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=root, env=env, timeout=60)
            cp = subprocess.run(["cp", source, target], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            assert b"Error opening output file 'D:\\TARGET  .TXT'" in fenox.stdout, fenox.stdout[-300:]
            assert b"Copying" not in fenox.stdout, "a byte moved for %s" % flag
            assert cp.returncode != 0, "cp wrote an %s file" % flag
            with open(target, "rb") as f:
                assert f.read() == OLD_BYTES, flag
            assert os.listdir(folder) == ["TARGET.TXT"], os.listdir(folder)
        finally:
            run(["chattr", "-ia", target])


if __name__ == "__main__":
    main(globals())
