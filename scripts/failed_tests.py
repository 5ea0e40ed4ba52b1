"""Prints each failed test of a build's last ctest run: its name, how it
ended and the last lines of its output (scripts/test.sh repeats these at
the end of a run, whose log is often read from its tail only).

    python3 scripts/failed_tests.py BUILD_DIR [LINES]
"""
import os
import re
import sys

SECTION = re.compile(r"^\d+/\d+ Testing: (.+)$")


def sections(text):
    """Yields (name, output lines, time, verdict) per test of LastTest.log."""
    name, lines, inside, took = None, [], False, ""
    for line in text.splitlines():
        started = SECTION.match(line)
        if started:
            name, lines, inside, took = started.group(1), [], False, ""
        elif name is None:
            continue
        elif line == "Output:":
            inside = True
        elif line == "<end of output>":
            inside = False
        elif inside:
            if lines or not line.startswith("-----"):
                lines.append(line)
        elif line.startswith("Test time ="):
            took = line.split("=", 1)[1].strip()
        elif line.startswith("Test ") and line.endswith("."):
            yield name, lines, took, line
            name = None


def main():
    build = sys.argv[1]
    keep = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    with open(log, errors="replace") as f:
        text = f.read()
    for name, lines, took, verdict in sections(text):
        if verdict == "Test Passed.":
            continue
        print("--- %s: %s (%s)" % (name, verdict, took))
        for line in lines[-keep:]:
            print("    " + line)


if __name__ == "__main__":
    main()
