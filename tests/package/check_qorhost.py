# Run by the installed qorhost: the installed script modules are bound, and
# the root window answers through PyWindowProxy.
import PyWindowProxy
import qorsim
from script.gameclient.gui import PyGUIProxy

root = qorsim.root()
assert PyGUIProxy.GetRootWndID() == root, (PyGUIProxy.GetRootWndID(), root)
assert PyWindowProxy.PyIsShow(root) is True
print "qorhost: root window %d is bound" % root
