#!/usr/bin/env python3
"""Runs the demo in the host and checks that it ends well: exit status 0,
the whole story told, no traceback, the diagnostics printed, and a picture
that is well-formed SVG showing the windows as the story left them.

    check_demo.py QORHOST DEMO_PY
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def main():
    qorhost, demo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "demo.svg")
        # Without a path argument the picture goes to the current folder.
        run = subprocess.run([qorhost, demo], cwd=work, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=300)
        out = run.stdout.decode("utf-8", "replace")
        err = run.stderr.decode("utf-8", "replace")
        sys.stdout.write(out)
        check(run.returncode == 0, "exit status %d" % run.returncode)
        check("Traceback" not in out + err, "a traceback")
        check("!! expected" not in out, "the demo's own checks")
        for n in range(1, 14):
            check("\n%d. " % n in out, "step %d" % n)
        check(out.rstrip().endswith("every call reached the GUI."), "the last line")
        check("\u7a97\u53e3 ID:" in out, "CheckWindowInfo's lines")
        check("C++ Window Num is: 1\n   Python Window Num is:0" in out, "the counts after closing")

        check(os.path.exists(picture), "the picture")
        if os.path.exists(picture):
            root = ET.parse(picture).getroot()
            check(root.tag == SVG + "svg", "an svg root")
            windows = [g for g in root.iter(SVG + "g") if "wnd" in g.get("class", "").split()]
            check(len(windows) == 13, "13 windows drawn, not %d" % len(windows))
            by_class = {}
            for g in windows:
                by_class.setdefault(g.get("data-class"), []).append(g)
            for cls in ("CQorEditBox", "CQorListCtrl", "CQorTreeCtrl", "CQorListBox",
                        "CQorProgress", "CQorCheckButton"):
                check(cls in by_class, "a %s" % cls)
            hidden = [g for g in windows if "hidden" in g.get("class", "").split()]
            check(len(hidden) == 3, "the three hidden windows of the name row")
            texts = " ".join(t.text or "" for t in root.iter(SVG + "text"))
            # Markup characters and GBK texts come through as they read.
            for words in ("On the road: Lights over the marsh", "Rats & Ruins", "(Lv <5)",
                          "\u9f99\u95e8\u5ba2\u6808 (Dragon Gate Inn)", "Edda"):
                check(words in texts, "the text %r in the picture" % words)
            # The bar's position is in its description, which a browser shows
            # on hovering.
            told = [t.text or "" for g in by_class.get("CQorProgress", [])
                    for t in g.iter(SVG + "title")]
            check(any("100/100" in t for t in told),
                  "the bar's position 100/100 in its description")
    if failures:
        print("check_demo: FAILED: " + "; ".join(failures), file=sys.stderr)
        if err:
            sys.stderr.write(err)
        return 1
    print("check_demo: the demo ended well")
    return 0


if __name__ == "__main__":
    sys.exit(main())
