"""Stubs of the built-in module "PyWindowProxy", for editors: completion and
signatures. Written by tools/gen_reference.py from the functions'
declarations (QorPythonGUI/PyWindowProxyMethods.def); do not edit.

Every function answers a value and never raises: see docs/reference.md.
"""
from typing import Any


def PyNewWnd(type: str) -> Any:
    """Makes a window of the named GUI class, owned by the script, and answers its id. Bad arguments: None."""


def PyDeleteWnd(wid: int) -> Any:
    """Unregisters the id and frees the window when the script made it. Bad arguments: -18."""


def PyRegisterAccelKey(wid: int, ctrl: int, alt: int, shift: int, key: int, value: int, flag4: int) -> Any:
    """Registers a keyboard shortcut on the window. Bad arguments: -18. Unknown id: -17."""


def PyUnRegisterAccelKey(wid: int, ctrl: int, alt: int, shift: int, key: int, value: int, flag4: int) -> Any:
    """Takes back a keyboard shortcut registered on the window. Bad arguments: -18. Unknown id: -17."""


def PyCreateWnd(wid: int, text: str, left: int, top: int, width: int, height: int, style: int, parentId: int, layout: str, groupId: int, flags: int) -> Any:
    """Creates the window with its text, position, size, style and parent. Bad arguments: -18. Unknown id: -17."""


def PyCreateWndResFile(wid: int, resFile: str, parentId: int) -> Any:
    """Creates the window from a layout file under the given parent. Bad arguments: -18. Unknown id: -17."""


def PyDestoryWnd(wid: int) -> Any:
    """Destroys the window; its id stays registered. Bad arguments: -18. Unknown id: -17."""


def PyReCreateRes(wid: int, res: str) -> Any:
    """Builds the window again from a layout file. Bad arguments: -18. Unknown id: -17."""


def PyCopyFromWnd(wid: int, srcId: int, deep: int) -> Any:
    """Copies another window's settings, and its children when asked, into the window. Bad arguments: None."""


def PySendMessage(wid: int, msg: int, wParam: int, lParam: int) -> Any:
    """Sends the window a message and answers its result. Bad arguments: -18. Unknown id: -17."""


def PySendMsgToParent(wid: int, unused: int, v1: int, v2: int, v3: int) -> Any:
    """Sends the window's parent a child message from the window. Bad arguments: -18. Unknown id: -17."""


def PyGetRootWnd(wid: int) -> Any:
    """Answers the id of the window's root window. Bad arguments: 0. Unknown id: 0."""


def PyGetModuleWnd(wid: int) -> Any:
    """Answers the id of the window's module window. Bad arguments: 0. Unknown id: 0."""


def PyGetStyle(wid: int) -> Any:
    """Answers the window's style bits. Bad arguments: None. Unknown id: None."""


def PySetStyle(wid: int, style: int) -> Any:
    """Sets the window's style bits. Bad arguments: -18. Unknown id: -17."""


def PyAddStyle2AllChild(wid: int, bits: int) -> Any:
    """Adds style bits to every child of the window. Bad arguments: -18. Unknown id: -17."""


def PyAddStyle(wid: int, bits: int) -> Any:
    """Adds style bits to the window. Bad arguments: -18. Unknown id: -17."""


def PyGetParent(wid: int) -> Any:
    """Answers the id of the window's parent. Bad arguments: 0. Unknown id: 0."""


def PyGetFontSize(wid: int) -> Any:
    """Answers the size of the window's font. Bad arguments: -18. Unknown id: -17."""


def PyGetFontName(wid: int) -> Any:
    """Answers the name of the window's font. Bad arguments: -18. Unknown id: -17."""


def PyGetGroupID(wid: int) -> Any:
    """Answers the window's group id. Bad arguments: None. Unknown id: None."""


def PySetGroupID(wid: int, id: int) -> Any:
    """Sets the window's group id. Bad arguments: -18. Unknown id: -17."""


def PyGetMouseOverDesc(wid: int) -> Any:
    """Answers the text shown when the mouse is over the window. Bad arguments: None. Unknown id: None."""


def PySetMouseOverDesc(wid: int, desc: str) -> Any:
    """Sets the text shown when the mouse is over the window. Bad arguments: -18. Unknown id: -17."""


def PyGetMsgFx(wid: int, kind: int) -> Any:
    """Answers the effect the window plays for a kind of message. Bad arguments: None. Unknown id: None."""


def PySetMsgFx(wid: int, kind: int, fx: str) -> Any:
    """Sets the effect the window plays for a kind of message. Bad arguments: -18. Unknown id: -17."""


def PyGetLockFlag(wid: int) -> Any:
    """Answers the window's lock flags. Bad arguments: None. Unknown id: None."""


def PySetLockFlag(wid: int, flag: int) -> Any:
    """Sets the window's lock flags. Bad arguments: -18. Unknown id: None."""


def PyWndToScreen(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Answers a rectangle in the window's coordinates as screen coordinates. Bad arguments: None. Unknown id: None."""


def PyScreenToWnd(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Answers a rectangle in screen coordinates as the window's coordinates. Bad arguments: None. Unknown id: None."""


def PyGetCursorPos(wid: int) -> Any:
    """Answers the cursor's position as the window sees it. Bad arguments: None. Unknown id: None."""


def PyGetDlgChild(wid: int, name: str) -> Any:
    """Answers the id of the window's child of that name, which scripts may use from then on. Bad arguments: 0. Unknown id: 0."""


def PyGetChildForWnd(parentId: int, childId: int, name: str) -> Any:
    """Binds a registered window as the parent's child of that name. Bad arguments: 0."""


def PySetActive(wid: int) -> Any:
    """Makes the window the active one. Bad arguments: -18. Unknown id: -17."""


def PySetFocus(wid: int) -> Any:
    """Gives the window the keyboard focus. Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndWidth(wid: int) -> Any:
    """Answers the window's width. Bad arguments: None. Unknown id: None."""


def PyGetQorWndHeight(wid: int) -> Any:
    """Answers the window's height. Bad arguments: None. Unknown id: None."""


def PyGetWndTextColor(wid: int, first: int, second: int) -> Any:
    """Answers the text color the window uses for a selector pair. Bad arguments: None. Unknown id: None."""


def PySetWndTextColor(wid: int, first: int, second: int, color: int) -> Any:
    """Sets the text color the window uses for a selector pair. Bad arguments: -18. Unknown id: -17."""


def PyGetWndTextBcColor(wid: int, first: int, second: int) -> Any:
    """Answers the text background color the window uses for a selector pair. Bad arguments: None. Unknown id: None."""


def PySetWndTextBcColor(wid: int, first: int, second: int, color: int) -> Any:
    """Sets the text background color the window uses for a selector pair. Bad arguments: -18. Unknown id: -17."""


def PyGetResWnd(wid: int, index: int) -> Any:
    """Answers the id of the window's layout child at that index. Bad arguments: 0. Unknown id: 0."""


def PyIsActive(wid: int) -> Any:
    """Whether the window is the active one. Bad arguments: None. Unknown id: None."""


def PyIsEnable(wid: int) -> Any:
    """Whether the window is enabled. Bad arguments: None. Unknown id: None."""


def PyIsShow(wid: int) -> Any:
    """Whether the window is shown. Bad arguments: None. Unknown id: None."""


def PyIsCreated(wid: int) -> Any:
    """Whether the window has been created. Bad arguments: None. Unknown id: None."""


def PyEnableWindow(wid: int, enable: int) -> Any:
    """Enables or disables the window. Bad arguments: -18. Unknown id: -17."""


def PyShowQorWnd(wid: int, show: int) -> Any:
    """Shows or hides the window. Bad arguments: -18. Unknown id: -17."""


def PyShowQorWndToTop(wid: int) -> Any:
    """Brings the window to the top. Bad arguments: -18. Unknown id: -17."""


def PySetQorWndText(wid: int, text: str) -> Any:
    """Sets the window's text. Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndText(wid: int) -> Any:
    """Answers the window's text. Bad arguments: None. Unknown id: None."""


def PySetWindowRect(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Moves and sizes the window to a rectangle. Bad arguments: -18. Unknown id: -17."""


def PyGetWindowRect(wid: int) -> Any:
    """Answers the window's rectangle. Bad arguments: None. Unknown id: None."""


def PyDrawWndBackground(wid: int) -> Any:
    """Draws the window's background. Bad arguments: -18. Unknown id: -17."""


def PySetFont(wid: int, name: str, size: int) -> Any:
    """Sets the window's font by name and size. 设置wnd字体. Bad arguments: -18. Unknown id: -17."""


def PySetTransparent(wid: int, value: float) -> Any:
    """Sets the window's transparency. 设置透明度. Bad arguments: -18. Unknown id: -17."""


def PyGetTransparent(wid: int) -> Any:
    """Answers the window's transparency. 获取透明度. Bad arguments: None. Unknown id: -17."""


def PyFadeQorWnd(wid: int, fadeIn: int, duration: int) -> Any:
    """Fades the window in or out over a duration. 渐隐渐现窗口. Bad arguments: -18. Unknown id: None."""


def PySetFlashTime(wid: int, period: int, count: int, flag: int) -> Any:
    """Sets how a flashing window flashes: period, count and flag. Bad arguments: -18. Unknown id: -17."""


def PyStopFlash(wid: int) -> Any:
    """Stops a flashing window. Bad arguments: -18. Unknown id: -17."""


def PySetMaxTextLenght(wid: int, length: int) -> Any:
    """Sets the longest text an edit box takes. Bad arguments: -18. Unknown id: -17."""


def PyGetMaxTextLenght(wid: int) -> Any:
    """Answers the longest text an edit box takes. Bad arguments: -18. Unknown id: -17."""


def PyInsertStr(wid: int, text: str) -> Any:
    """Inserts a text into an edit box. Bad arguments: -18. Unknown id: -17."""


def PySelect(wid: int, from_: int, to: int) -> Any:
    """Selects a range of an edit box's text. Bad arguments: -18. Unknown id: -17."""


def PyDisableIme(wid: int, flag: int) -> Any:
    """Turns the input method of an edit box off or on. Bad arguments: -18. Unknown id: -17."""


def PyGetLineCount(wid: int) -> Any:
    """Answers the number of lines of an edit box. Bad arguments: -18. Unknown id: -17."""


def PyIsHookShortcut(wid: int, key: int, v2: int, v3: int) -> Any:
    """Whether the window takes a keyboard shortcut for itself. Bad arguments: -18. Unknown id: None."""


def PySetEnableAutoChangeLine(wid: int, enable: int) -> Any:
    """Turns line wrapping of an edit box on or off. Bad arguments: -18. Unknown id: -17."""


def PyGetHScrollBar(wid: int) -> Any:
    """Answers the id of the window's horizontal scroll bar. Bad arguments: 0. Unknown id: 0."""


def PyGetVScrollBar(wid: int) -> Any:
    """Answers the id of the window's vertical scroll bar. Bad arguments: 0. Unknown id: 0."""


def PySetCheck(wid: int, state: int) -> Any:
    """Sets the state of a check button. Bad arguments: -18. Unknown id: -17."""


def PyGetCheck(wid: int) -> Any:
    """Answers the state of a check button. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Inserts an item into a combo box at an index. Bad arguments: -18."""


def PyComboBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Adds an item at the end of a combo box. Bad arguments: -18."""


def PyComboBoxRemoveAllItem(wid: int) -> Any:
    """Removes every item of a combo box. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxRemoveItem(wid: int, index: int) -> Any:
    """Removes the item of a combo box at an index. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Removes the item of a combo box with that text. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetItemNum(wid: int) -> Any:
    """Answers the number of items of a combo box. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxSetItemHeight(wid: int, height: int) -> Any:
    """Sets the height of a combo box's items. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetCurrentSel(wid: int) -> Any:
    """Answers the index of a combo box's selected item. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxSetSel(wid: int, index: int) -> Any:
    """Selects the item of a combo box at an index, as a user would. Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetSelText(wid: int) -> Any:
    """Answers the text of a combo box's selected item. Bad arguments: None. Unknown id: None."""


def PyComboBoxGetItemText(wid: int, index: int) -> Any:
    """Answers the text of a combo box's item at an index. Bad arguments: -18. Unknown id: None."""


def PyProgressGetPos(wid: int) -> Any:
    """Answers a progress bar's position. Bad arguments: -18. Unknown id: -18."""


def PyProgressGetRange(wid: int) -> Any:
    """Answers a progress bar's range as a pair. Bad arguments: None. Unknown id: -18."""


def PyProgressGetFillArea(wid: int) -> Any:
    """Answers the rectangle a progress bar fills. Bad arguments: None."""


def PyProgressGetStep(wid: int) -> Any:
    """Answers a progress bar's step. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetPos(wid: int, pos: int) -> Any:
    """Sets a progress bar's position. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetRange(wid: int, rangeMin: int, rangeMax: int) -> Any:
    """Sets a progress bar's range. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetStep(wid: int, step: int) -> Any:
    """Sets a progress bar's step. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetFillArea(wid: int, rect: Any) -> Any:
    """Sets the rectangle a progress bar fills, read from a script rectangle. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetFillColor(wid: int, color: int) -> Any:
    """Sets a progress bar's fill color. Bad arguments: -18. Unknown id: -18."""


def PyProgressSetImageColor(wid: int, color: int) -> Any:
    """Sets the color of a progress bar's image. Bad arguments: -18. Unknown id: -18."""


def PyListCtrlInsertColumn(wid: int, index: int, title: str, width: int) -> Any:
    """Inserts a column with its title and width into a list control. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlInsertItem(wid: int, index: int, data: int) -> Any:
    """Inserts an item with its data into a list control. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlSetSubItem(wid: int, item: int, sub: int, text: str) -> Any:
    """Sets the text of a list control's cell. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetSelectItem(wid: int) -> Any:
    """Answers the index of a list control's selected item. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlDeleteAllItem(wid: int) -> Any:
    """Deletes every item of a list control. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlDeleteItem(wid: int, item: int) -> Any:
    """Deletes the item of a list control at an index. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetItemCount(wid: int) -> Any:
    """Answers the number of items of a list control. Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetSubItemText(wid: int, item: int, sub: int) -> Any:
    """Answers the text of a list control's cell. Bad arguments: None. Unknown id: None."""


def PyListCtrlSelectItem(wid: int, item: int) -> Any:
    """Selects the item of a list control at an index. Bad arguments: -18. Unknown id: -17."""


def PyQorListBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Inserts an item into a list box at an index. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Adds an item at the end of a list box. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveAllItem(wid: int) -> Any:
    """Removes every item of a list box. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveItem(wid: int, index: int) -> Any:
    """Removes the item of a list box at an index. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Removes the item of a list box with that text. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetSel(wid: int, index: int) -> Any:
    """Selects the item of a list box at an index. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetClient(wid: int, rect: Any) -> Any:
    """Sets the client rectangle of a list box, read from a script rectangle. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextColor(wid: int, color: int, all: int) -> Any:
    """Sets the text color of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextBcColor(wid: int, color: int, all: int) -> Any:
    """Sets the text background color of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemBkColor(wid: int, color: int, all: int) -> Any:
    """Sets the background color of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextAlign(wid: int, align: int) -> Any:
    """Sets the text alignment of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemHeight(wid: int, height: int) -> Any:
    """Sets the height of a list box's items. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetCurrentSel(wid: int) -> Any:
    """Answers the index of a list box's selected item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetCurrentMouseOn(wid: int) -> Any:
    """Answers the index of the list box's item under the mouse. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetSelText(wid: int) -> Any:
    """Answers the text of a list box's selected item. Bad arguments: None. Unknown id: None."""


def PyQorListBoxGetItemText(wid: int, index: int) -> Any:
    """Answers the text of a list box's item at an index. Bad arguments: None. Unknown id: None."""


def PyQorListBoxGetItemsCount(wid: int) -> Any:
    """Answers the number of items of a list box. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemColor(wid: int, index: int, text: int, textBc: int, bk: int, sel: int) -> Any:
    """Sets the color of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemImage(wid: int, image: str, stretch: int) -> Any:
    """Sets the image of a list box's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemSelectFx(wid: int, fx: str) -> Any:
    """Sets the effect a list box's item plays when selected. Bad arguments: -18. Unknown id: -18."""


def PyScrollBarSetRange(wid: int, range: int) -> Any:
    """Sets a scroll bar's range. Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetPage(wid: int, page: int) -> Any:
    """Sets a scroll bar's page size. Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetPos(wid: int, pos: int) -> Any:
    """Sets a scroll bar's position. Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetBar(*args: Any) -> Any:
    """Reads none of its arguments; answers whether a window is registered under id 0."""


def PyScrollBarGetRange(wid: int) -> Any:
    """Answers a scroll bar's range. Bad arguments: None. Unknown id: None."""


def PyScrollBarGetPage(wid: int) -> Any:
    """Answers a scroll bar's page size. Bad arguments: None. Unknown id: None."""


def PyScrollBarGetPos(wid: int) -> Any:
    """Answers a scroll bar's position. Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlInsertNode(wid: int, parent: int, text: str, ascendData: int, param: int) -> Any:
    """Inserts a node into a tree under a parent node and answers its handle. Bad arguments: 0. Unknown id: 0."""


def PyQorTreeCtrlDeleteNode(wid: int, node: int) -> Any:
    """Deletes a tree's node with everything under it. Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlDeleteAll(wid: int) -> Any:
    """Deletes every node of a tree. Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlExpandNode(wid: int, node: int, expand: int) -> Any:
    """Expands or collapses a tree's node. Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlIsExpand(wid: int, node: int) -> Any:
    """Whether a tree's node is expanded. Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlSelectNode(wid: int, node: int, select: int) -> Any:
    """Selects a tree's node. Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlIsSelect(wid: int, node: int) -> Any:
    """Whether a tree's node is selected. Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlSetNodeText(wid: int, node: int, text: str) -> Any:
    """Sets the text of a tree's node. Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlSetNodeAscendData(wid: int, node: int, data: int) -> Any:
    """Sets the ascending data of a tree's node. Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlSetNodeParam(wid: int, node: int, param: int) -> Any:
    """Sets the parameter of a tree's node. Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlGetNodeText(wid: int, node: int) -> Any:
    """Answers the text of a tree's node. Bad arguments: None. Unknown id: None."""


def PyGetTreeNodeAllChildNode(wid: int, node: int) -> Any:
    """Answers the handles of every node under a tree's node, each after its subtree. Bad arguments: None."""


def PyQorItemWndSetSelected(wid: int, selected: int) -> Any:
    """Marks an item window selected or not. Bad arguments: -18. Unknown id: -18."""


def PyQorItemWndIsSelected(wid: int) -> Any:
    """Whether an item window is selected. Bad arguments: None. Unknown id: None."""


def PyQorRichWndAddImageToIconList(wid: int, index: int, image: str, width: int, height: int) -> Any:
    """Adds an image to a rich text window's icons. Bad arguments: None. Unknown id: None."""


def PyQorRichWndAddWndText(wid: int, text: str) -> Any:
    """Appends text to a rich text window. Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndUpPage(wid: int) -> Any:
    """Scrolls a rich text window up a page. Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndDownPage(wid: int) -> Any:
    """Scrolls a rich text window down a page. Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndGetClickItemRect(wid: int, x: int, y: int) -> Any:
    """Answers the rectangle of the rich text item at a point. Bad arguments: None. Unknown id: None."""


def PyQorRichWndSetRollText(wid: int, roll: int) -> Any:
    """Turns the rolling of a rich text window's text on or off. Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndSetAutoResetMaxSize(wid: int, width: int, height: int) -> Any:
    """Sets the width and height a rich text window keeps for its automatic reset. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2InsertColumn(wid: int, index: int, width: int) -> Any:
    """Inserts a column of a width into a window list. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2InsertItem(wid: int, index: int, height: int) -> Any:
    """Inserts an item of a height into a window list. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2InsertItemFromRes(wid: int, index: int, res: str) -> Any:
    """Inserts an item built from a layout file into a window list. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2SetItemHeight(wid: int, item: int, height: int) -> Any:
    """Sets the height of a window list's item. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2GetSubItem(wid: int, item: int, sub: int) -> Any:
    """Answers the id of the window in a window list's cell. Bad arguments: 0. Unknown id: 0."""


def PyQorListCtrl2GetSelectItem(wid: int, from_: int) -> Any:
    """Answers the index of a window list's next selected item from an index. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2GetSelectSubItem(wid: int, item: int, from_: int) -> Any:
    """Answers the index of an item's next selected cell from an index. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2DeleteAllItem(wid: int) -> Any:
    """Deletes every item of a window list. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2DeleteAllItemAndWidth(wid: int) -> Any:
    """Deletes every item and column of a window list. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2DeleteItem(wid: int, item: int) -> Any:
    """Deletes the item of a window list at an index. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2GetItemCount(wid: int) -> Any:
    """Answers the number of items of a window list. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2GetSubItemCount(wid: int) -> Any:
    """Answers the number of columns of a window list. Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2SelectItem(wid: int, item: int) -> Any:
    """Selects the item of a window list at an index. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2ResetSelect(wid: int) -> Any:
    """Clears a window list's selection. Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2ResetItem(wid: int) -> Any:
    """Resets a window list's items. Bad arguments: -18. Unknown id: -18."""


def PyWndOnPreDestroy(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnChildmsg(wid: int, addr: int, p1: int, p2: int, p3: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnHeld(wid: int, xScreen: int, yScreen: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnDrag(wid: int, from_: Any, to: Any) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnActive(wid: int, active: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnCreate(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnResCreate(wid: int, szResInfo: str) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnChildCreate(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnParentWndMoved(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnWndMoved(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnWndShow(wid: int, show: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnPreShowtMouseDesc(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: 0. Unknown id: 0."""


def PyWndOnSetWindowRect(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnCommand(wid: int, cmd: int, param: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: 0."""


def PyWndOnMouseEnter(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseLeave(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDown(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnKeyDown(wid: int, key: int, flags: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnChar(wid: int, ch: int, flags: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnImeChar(wid: int, ch: int, flags: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnKeyUp(wid: int, key: int, flags: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseMove(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonUp(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDBClick(wid: int, keys: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDown(wid: int, keys: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonUp(wid: int, keys: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseWheel(wid: int, keys: int, delta: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDown(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonUp(wid: int, x: int, y: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyWndOnSetCursor(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyScorllBarOnPosChanged(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyCheckButtonOnCheck(wid: int, state: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""


def PyEditBoxOnMatchMaxTextLength(wid: int) -> Any:
    """Hands the event back to the window's own handling. Bad arguments: None. Unknown id: None."""
