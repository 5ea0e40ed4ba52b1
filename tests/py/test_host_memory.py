"""Memory running out inside qorsim is a MemoryError, as it is inside the
library's own functions: a child qorhost holds a window whose text is
larger than the memory left to it (its address space limited), and every
function that copies the text raises MemoryError where the library's
PyGetQorWndText does, and the host goes on afterwards as before."""
from __future__ import with_statement

import os
import shutil
import subprocess
import sys
import tempfile

import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)

CHILD = r'''
import os
import sys
import PyWindowProxy as P
import qorsim

MB = 1 << 20


def vm_size():
    for line in open("/proc/self/status"):
        if line.startswith("VmSize:"):
            return int(line.split()[1]) * 1024
    return None

# The sanitizers and valgrind map their own memory: no limit can be set here.
maps = open("/proc/self/maps").read()
if [lib for lib in ("libasan", "libtsan", "vgpreload") if lib in maps] or vm_size() is None:
    print "SKIP: the address space is not the program's own"
    sys.exit(0)
import resource

big = P.PyNewWnd("CQorWnd")
P.PyCreateWnd(big, "", 0, 0, 200, 20, 0, 0, "", 0, 0)
text = "x" * (300 * MB)
P.PySetQorWndText(big, text)
del text
small = P.PyNewWnd("CQorWnd")
P.PyCreateWnd(small, "small", 0, 30, 200, 50, 0, 0, "", 0, 0)
qorsim.record(1)
qorsim.clear_journal()
# What is left: room for many small things, not for a copy of the text.
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
resource.setrlimit(resource.RLIMIT_AS, (vm_size() + 150 * MB, hard))

calls = [
    ("PyGetQorWndText", lambda: P.PyGetQorWndText(big)),
    ("shows", lambda: qorsim.shows(big)),
    ("picture", lambda: qorsim.picture(big)),
    ("snapshot", lambda: qorsim.snapshot(sys.argv[1])),
]
for name, call in calls:
    try:
        call()
        print name, "answered"
    except MemoryError:
        print name, "MemoryError"
resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
# Afterwards all is as it was: the small window reads, the journal records.
print "small shows", qorsim.shows(small)["text"]
P.PySetStyle(small, 3)
print "journal", [e[0] for e in qorsim.journal(small)]
P.PyDeleteWnd(big)
P.PyDeleteWnd(small)
print "done"
'''


class OutOfMemory(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.folder = tempfile.mkdtemp(prefix="qor_memory_")

    def tearDown(self):
        shutil.rmtree(self.folder, True)
        qortest.TestCase.tearDown(self)

    def test_copies_that_do_not_fit_raise_memory_error_and_the_host_goes_on(self):
        if sys.platform == "win32":  # wine shows Linux's /proc, yet resource is POSIX's
            self.skipTest("no resource limits on Windows")
        if not os.path.exists("/proc/self/status"):
            self.skipTest("no /proc to measure the address space by")
        script = os.path.join(self.folder, "child.py")
        f = open(script, "w")
        try:
            f.write(CHILD)
        finally:
            f.close()
        run = subprocess.Popen([HOST, script, os.path.join(self.folder, "shot.svg")],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = run.communicate()
        if out.startswith("SKIP"):
            self.skipTest(out.strip())
        self.assertEqual(0, run.returncode, (run.returncode, out, err))
        self.assertEqual(["PyGetQorWndText MemoryError", "shows MemoryError",
                          "picture MemoryError", "snapshot MemoryError", "small shows small",
                          "journal ['SetStyle']", "done"], out.splitlines(), err)
        self.assertFalse("terminate called" in err, err)


if __name__ == "__main__":
    qortest.main()
