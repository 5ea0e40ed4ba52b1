"""The benchmarks' event module: every event function does nothing, so a
measured event costs only what the library and the interpreter add. OnDrag
answers a position made once, as the game's answers one: the library reads
its two sides."""
from script.gameclient.gui.PyWndBaseClass import PyPos

_AT = PyPos(5, 6)


def OnPreDestroy(wid): pass
def OnChildMsg(wid, senderAddress, senderWid, param1, param2, param3): pass
def OnHeld(wid, xScreen, yScreen): pass
def OnDrag(wid, x1, y1, x2, y2): return _AT
def OnActive(wid, active): pass
def OnCreate(wid): pass
def OnResCreate(wid, resInfo): pass
def OnChildCreate(wid): pass
def OnParentWndMoved(wid, x, y): pass
def OnWndMoved(wid, x, y): pass
def OnWndShow(wid, show): pass
def OnPreShowtMouseDesc(wid): return 0
def OnDestroyed(wid): pass
def OnSetWindowRect(wid): pass
def OnCommand(wid, cmd, param): return 0
def OnMouseEnter(wid): pass
def OnMouseLeave(wid): pass
def OnLButtonDown(wid, x, y): pass
def OnLButtonDBClick(wid, x, y): pass
def OnMouseMove(wid, x, y): pass
def OnKeyDown(wid, key, flags): pass
def OnChar(wid, ch, flags): pass
def OnImeChar(wid, ch, flags): pass
def OnKeyUp(wid, key, flags): pass
def OnLButtonUp(wid, x, y): pass
def OnMButtonDBClick(wid, keys, x, y): pass
def OnMButtonDown(wid, keys, x, y): pass
def OnMButtonUp(wid, keys, x, y): pass
def OnMouseWheel(wid, keys, delta, x, y): pass
def OnRButtonDBClick(wid, x, y): pass
def OnRButtonDown(wid, x, y): pass
def OnRButtonUp(wid, x, y): pass
def OnSetCursor(wid): return 0
def OnPosChanged(wid): pass
def OnCheck(wid, state): pass
def OnMatchMaxTextLength(wid): pass
def OnNodeExpand(wid, node): pass
def OnLClickNode(wid, node): pass
def OnLDBClickNode(wid, node): pass
def OnRClickNode(wid, node): pass
def OnRDBClickNode(wid, node): pass
def CheckWndListLen(): return 0
def SetPyRootWnd(wid): pass
def GetWndList(): return {}
