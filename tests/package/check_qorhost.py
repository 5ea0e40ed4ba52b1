# Run by the installed qorhost: the installed script modules are bound, and
# the root window answers through PyWindowProxy.
import os

import PyWindowProxy
import qorsim
import qortest  # noqa: F401 (installed with the host)
from script.gameclient.gui import PyGUIProxy

root = qorsim.root()
assert PyGUIProxy.GetRootWndID() == root, (PyGUIProxy.GetRootWndID(), root)
assert PyWindowProxy.PyIsShow(root) is True
print "qorhost: root window %d is bound" % root
print "qorhost: scripts from %s" % os.path.dirname(os.path.abspath(PyGUIProxy.__file__))
print "qorhost: qortest from %s" % os.path.dirname(os.path.abspath(qortest.__file__))
