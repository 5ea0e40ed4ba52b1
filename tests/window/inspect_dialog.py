"""A shop dialog for check_inspect.py whose windows tell every event they
hear, one line "event NAME WINDOW values" each: a button, a disabled one,
a ticked check box, a button inside a disabled pane, a label without a
name, and a button in a hidden drawer."""

import atexit
import os
import shutil
import tempfile

import PyWindowProxy as P
from script.gameclient.gui.PyWndBaseClass import PyWndBase

NAMES = ["OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnLButtonDown", "OnLButtonUp",
         "OnLButtonDBClick", "OnRButtonDown", "OnRButtonUp", "OnMouseWheel", "OnKeyDown",
         "OnKeyUp", "OnChar", "OnImeChar", "OnDrag"]

LAYOUT = """{
  "class": "CQorWnd", "name": "shop", "text": "Shop", "rect": [100, 80, 420, 340],
  "children": [
    {"name": "buy", "text": "Buy", "rect": [20, 40, 120, 70]},
    {"name": "sell", "text": "Sell", "rect": [140, 40, 240, 70]},
    {"class": "CQorCheckButton", "name": "gift", "text": "Gift wrap", "rect": [20, 90, 160, 112]},
    {"text": "price: 5", "rect": [180, 90, 300, 112]},
    {"name": "pane", "text": "", "rect": [20, 130, 300, 200], "children": [
      {"name": "deep", "text": "Deep", "rect": [10, 10, 110, 40]}]},
    {"name": "drawer", "text": "", "rect": [20, 205, 200, 245], "show": false, "children": [
      {"name": "secret", "text": "Secret", "rect": [5, 5, 95, 35]}]}
  ]
}
"""


def teller(name):
    def event(self, *values):
        print "event %s %s %s" % (name, self.name, " ".join([str(v) for v in values]))
        return getattr(PyWndBase, name)(self, *values)
    return event


class Told(PyWndBase):
    name = "shop"

    def OnSetCursor(self):
        print "event OnSetCursor %s" % self.name
        return 1

    def OnPreShowtMouseDesc(self):
        print "event OnPreShowtMouseDesc %s" % self.name
        return 1


for _name in NAMES:
    setattr(Told, _name, teller(_name))


class Shop(Told):
    def OnResCreate(self, resInfo):
        Told.OnResCreate(self, resInfo)
        self.kids = []
        for name in ("buy", "sell", "gift", "pane", "deep"):
            kid = self.child(name, Told)
            kid.name = name
            self.kids.append(kid)


folder = tempfile.mkdtemp()
atexit.register(shutil.rmtree, folder, True)
layout = os.path.join(folder, "shop.json")
f = open(layout, "w")
f.write(LAYOUT)
f.close()
shop = Shop.new("CQorWnd")
shop.load(layout, 0)
P.PyEnableWindow(shop.child("sell")._Wid, 0)
P.PyEnableWindow(shop.child("pane")._Wid, 0)
P.PySetCheck(shop.child("gift")._Wid, 1)
print "ready"
