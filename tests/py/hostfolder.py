"""What the tests that run qorhost on files of their own share: a folder of
their own for the files, and the host run on them as a person runs it."""
from __future__ import with_statement

import os
import shutil
import subprocess
import tempfile
import textwrap

import qortest


def qorhost(args, cwd, env=None):
    """(status, stdout, stderr) of `$QORHOST args` run in `cwd`."""
    full = dict(os.environ)
    full.pop("PYTHONPATH", None)
    full.update(env or {})
    # Line ends as the tests write them (Windows' text streams end lines in \r\n).
    p = subprocess.Popen([os.environ["QORHOST"]] + args, cwd=cwd, env=full,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    out, err = p.communicate()
    return p.returncode, out, err


class FolderTest(qortest.TestCase):
    """A test with a folder of its own (self.folder), gone after it."""

    prefix = "qor_test_"

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.folder = tempfile.mkdtemp(prefix=self.prefix)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        qortest.TestCase.tearDown(self)

    def write(self, rel, text):
        """Writes `text` (dedented) to `rel` below the folder; its path."""
        path = os.path.join(self.folder, rel)
        if not os.path.isdir(os.path.dirname(path)):
            os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
        return path
