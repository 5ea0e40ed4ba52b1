"""A window that tells every event it hears, for check_probe.py: one line
"event NAME values" each. It asks for the hand cursor and has a
description to show."""

import atexit
import os
import shutil
import tempfile

import PyWindowProxy as P
from script.gameclient.gui.PyWndBaseClass import PyWndBase

NAMES = ["OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnLButtonDown", "OnLButtonUp",
         "OnLButtonDBClick", "OnRButtonDown", "OnRButtonUp", "OnMouseWheel", "OnKeyDown",
         "OnKeyUp", "OnChar", "OnImeChar"]


def teller(name):
    def event(self, *values):
        print "event %s %s" % (name, " ".join(str(v) for v in values))
        return getattr(PyWndBase, name)(self, *values)
    return event


class Pad(PyWndBase):
    def OnSetCursor(self):
        print "event OnSetCursor"
        return 1

    def OnPreShowtMouseDesc(self):
        print "event OnPreShowtMouseDesc"
        return 1

    def OnDrag(self, x1, y1, x2, y2):
        print "event OnDrag %d %d %d %d" % (x1, y1, x2, y2)
        return PyWndBase.OnDrag(self, x1, y1, x2, y2)


for _name in NAMES:
    setattr(Pad, _name, teller(_name))

folder = tempfile.mkdtemp()
atexit.register(shutil.rmtree, folder, True)
layout = os.path.join(folder, "pad.json")
f = open(layout, "w")
f.write('{"class": "CQorWnd", "name": "pad", "text": "pad", "rect": [50, 50, 250, 250]}')
f.close()
pad = Pad.new("CQorWnd")
pad.load(layout, 0)
os.remove(layout)
os.rmdir(os.path.dirname(layout))
P.PySetMouseOverDesc(pad._Wid, "a pad")
print "ready"
