"""Runs a command on an Xvfb of its own: python3 with_xvfb.py WIDTHxHEIGHT COMMAND ARGS...

The X server is the end-to-end harness's: it picks a free display itself and names it, so two runs
started together never reach for the same display (xvfb-run -a guesses one and can collide)."""
import os
import re
import subprocess
import sys

# The harness lives in the source tree: no bytecode written beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness

USAGE = """usage: with_xvfb.py WIDTHxHEIGHT COMMAND [ARGS...]
Runs COMMAND on an X server of its own, WIDTH by HEIGHT pixels at 24 bits (1024x768, say: the
depth is not given), and exits with the command's exit code.
"""


def main():
    size = re.fullmatch(r"([1-9][0-9]*)x([1-9][0-9]*)", sys.argv[1]) if len(sys.argv) > 2 else None
    if size is None:
        sys.stderr.write(USAGE)
        return 2
    with harness.XServer(int(size[1]), int(size[2])) as x:
        return subprocess.call(sys.argv[2:], env=x.env())


if __name__ == "__main__":
    sys.exit(main())
