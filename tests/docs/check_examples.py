#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the examples of the documents and compares what they print with what is written.

Usage: check_examples.py YAOYUAN_CLI DOCUMENT...

An example is a ```text block of a Markdown document: each line that begins with "$ " is a
command, run with `sh -c` in a private temporary folder with `yaoyuan-cli` found first on the
PATH, and the lines after it, up to the next command or the end of the block, are what it
prints (standard output and standard error as a terminal shows them). A block that ends in a
line "…" shows only the start of its last command's output: those lines are compared alone.
A command line in a block of another kind would never be checked, and is refused.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

cli = pathlib.Path(sys.argv[1]).resolve()
documents = [pathlib.Path(d) for d in sys.argv[2:]]
ELLIPSIS = "…"


def examples(path):
    """(line number, command, expected lines, shortened) of every example of `path`."""
    found, fence, block = [], None, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if fence is None:
            if line.startswith("```"):
                fence, block = line[3:].strip(), []
            continue
        if line.startswith("```"):
            found += commands(path, fence, block)
            fence = None
        else:
            block.append((number, line))
    return found


def commands(path, fence, block):
    if fence != "text":
        for number, line in block:
            if line.startswith("$ "):
                raise SystemExit(f"{path}:{number}: a command in a ```{fence} block is not "
                                 "checked: make the block ```text")
        return []
    out = []
    for number, line in block:
        if line.startswith("$ "):
            out.append([number, line[2:], [], False])
        elif out:
            out[-1][2].append(line)
    if out and out[-1][2] and out[-1][2][-1] == ELLIPSIS:
        out[-1][2].pop()
        out[-1][3] = True
    return out


failures = 0
count = 0
with tempfile.TemporaryDirectory() as root:
    root = pathlib.Path(root)
    (root / "bin").mkdir()
    (root / "bin" / "yaoyuan-cli").symlink_to(cli)
    for document in documents:
        for number, command, want, shortened in examples(document):
            count += 1
            # Each command in a folder of its own, with a home of its own: what one writes
            # (a picture, a chart book) neither stays nor meets another.
            work = pathlib.Path(tempfile.mkdtemp(dir=root))
            path = f"{root / 'bin'}:{os.environ.get('PATH', '/usr/bin:/bin')}"
            env = dict(os.environ, PATH=path,
                       HOME=str(work), XDG_DATA_HOME=str(work / "data"), LC_ALL="C.UTF-8",
                       QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(work))
            done = subprocess.run(["sh", "-c", command], cwd=work, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=120)
            got = done.stdout.decode("utf-8", "replace").splitlines()
            if shortened:
                got = got[:len(want)]
            if got != want:
                failures += 1
                print(f"FAIL: {document}:{number}: $ {command}", file=sys.stderr)
                print("  want:\n" + "".join(f"    {w}\n" for w in want) +
                      "  got:\n" + "".join(f"    {g}\n" for g in got), file=sys.stderr)
if count == 0:
    print("FAIL: no example found in " + " ".join(map(str, documents)), file=sys.stderr)
    failures += 1
print(f"{count} examples run, {failures} differ")
sys.exit(1 if failures else 0)
