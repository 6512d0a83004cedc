"""Writing, or checking, the files a content generator makes.

A generator builds every file it owns in memory, as {path: text} (or bytes, for
images), and hands them to main(). Without arguments they are written. With --check nothing is written:
each committed file that is missing or differs from what the generator makes is
named on stderr, and the exit status is 1 (0 when all match). The tests run every
generator with --check, so a change to a generator must come with the files it
writes, and a hand edit to a generated file is caught.
"""
import argparse
import os
import sys

# The repository root: paths in messages are relative to it.
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def shown(path):
    """The path as a developer would type it from the repository root."""
    rel = os.path.relpath(os.path.abspath(path), ROOT)
    return path if rel.startswith("..") else rel


def first_difference(have, want):
    """The 1-based line where two texts first differ."""
    a, b = have.splitlines(), want.splitlines()
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i + 1
    return min(len(a), len(b)) + 1


def as_bytes(content):
    """A text output as UTF-8; an image (bytes) as it is."""
    return content if isinstance(content, bytes) else content.encode("utf-8")


def check(outputs, script, err=None):
    """Compares every output with the file on disk; returns the exit status."""
    err = err or sys.stderr
    stale = 0
    for path, text in outputs.items():
        want = as_bytes(text)
        try:
            with open(path, "rb") as f:
                have = f.read()
        except FileNotFoundError:
            print(f"{shown(path)}: missing: run python3 {shown(script)}", file=err)
            stale += 1
            continue
        except OSError as e:
            print(f"{shown(path)}: cannot read it: {e.strerror}", file=err)
            stale += 1
            continue
        if have != want:
            line = first_difference(have.decode("utf-8", "replace"), want.decode("utf-8", "replace"))
            print(f"{shown(path)}:{line}: differs from what {shown(script)} makes: run python3 {shown(script)}",
                  file=err)
            stale += 1
    return 1 if stale else 0


def write(outputs, out=None, err=None):
    """Writes every output (bytes as given: no newline translation); returns the exit status."""
    out, err = out or sys.stdout, err or sys.stderr
    failed = 0
    for path, text in outputs.items():
        try:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(as_bytes(text))
        except OSError as e:
            print(f"{shown(path)}: cannot write it: {e.strerror}", file=err)
            failed += 1
            continue
        print(f"wrote {shown(path)}", file=out)
    return 1 if failed else 0


def main(script, build, description, add_arguments=None, argv=None):
    """Parses the command line, builds the outputs (build(args) -> {path: text}) and writes or checks them."""
    parser = argparse.ArgumentParser(prog=os.path.basename(script), description=description)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; name every committed file that differs and exit 1 if any does")
    if add_arguments:
        add_arguments(parser)
    args = parser.parse_args(argv)
    outputs = build(args)
    sys.exit(check(outputs, script) if args.check else write(outputs))
