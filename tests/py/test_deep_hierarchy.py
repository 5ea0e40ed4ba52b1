"""Windows moved under one another keep their ownership, so a chain of
owned windows can be as deep as a script makes it. A child qorhost with a
small main stack (1 MB) builds one 20,000 windows deep through the library,
each window's end heard by its script, and the GUI reaches the deepest with
a click, draws the chain and takes it down when the top goes, on that
stack."""
from __future__ import with_statement

import os
import shutil
import subprocess
import sys
import tempfile

import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)
DEPTH = 20000

CHILD = r'''
import sys
import PyWindowProxy as P
import qorsim
from script.gameclient.gui.PyWndBaseClass import PyWndBase, AddWnd

layout, picture, depth = sys.argv[1], sys.argv[2], int(sys.argv[3])
ended = []


class Link(PyWndBase):
    def OnPreDestroy(self):
        ended.append(self._Wid)
        PyWndBase.OnPreDestroy(self)

top = P.PyNewWnd("CQorWnd")
P.PyCreateWndResFile(top, layout, 0)
chain = [P.PyGetDlgChild(top, "link")]
for k in range(depth - 1):
    # A new dialog's own link, moved under the last one: owned still, now by it.
    holder = P.PyNewWnd("CQorWnd")
    P.PyCreateWndResFile(holder, layout, 0)
    link = P.PyGetDlgChild(holder, "link")
    P.PyCreateWndResFile(link, layout, chain[-1])
    P.PyDeleteWnd(holder)
    chain.append(link)
for wid in chain:
    AddWnd(Link(wid))
print "built", len(chain), P.PyGetParent(chain[-1]) == chain[-2]
# The deepest window's own layout child lies over it, at the same place.
print "clicked", qorsim.click(chain[-1], 0, 0) == P.PyGetDlgChild(chain[-1], "link")
print "drawn", qorsim.snapshot(picture) > 0, "too deep to draw" in open(picture).read()
P.PyDeleteWnd(top)
print "ended", len(ended), ended == chain
print "gone", [w for w in chain if qorsim.lookup(w)]
'''


class DeepChain(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.folder = tempfile.mkdtemp(prefix="qor_deep_")

    def tearDown(self):
        shutil.rmtree(self.folder, True)
        qortest.TestCase.tearDown(self)

    def test_a_deep_owned_chain_is_reached_drawn_and_deleted_on_a_small_stack(self):
        try:
            import resource
        except ImportError:
            self.skipTest("no stack limit to set here")
        script = os.path.join(self.folder, "child.py")
        layout = qortest.layout_file({"rect": [0, 0, 100, 100],
                                      "children": [{"name": "link", "rect": [0, 0, 50, 50]}]})
        f = open(script, "w")
        try:
            f.write(CHILD)
        finally:
            f.close()

        def small_stack():
            hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
            resource.setrlimit(resource.RLIMIT_STACK, (1 << 20, hard))
        run = subprocess.Popen([HOST, script, layout, os.path.join(self.folder, "deep.svg"),
                                str(DEPTH)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=small_stack)
        out, err = run.communicate()
        self.assertEqual(0, run.returncode, (run.returncode, out, err[-2000:]))
        self.assertEqual(["built %d True" % DEPTH, "clicked True", "drawn True True",
                          "ended %d True" % DEPTH, "gone []"], out.splitlines(), err[-2000:])
        self.assertEqual("", err)


if __name__ == "__main__":
    qortest.main()
