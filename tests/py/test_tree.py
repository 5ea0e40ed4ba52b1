"""The tree control functions and the walk of a node's subtree."""
import sys

import datamodel
import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase
from apirows import (BAD, MISSING, NONE, ZERO, Row, RowChecks, Windows,
                     assertAnswer)


def walk(tree, node):
    return P.PyGetTreeNodeAllChildNode(tree, node)


def gives(want, op=None, then=None):
    """A success check: the answer; with `op(c)`, the tree's first
    journaled call; with `then(test, c)`, what reads back afterwards."""

    def check(test, c, got):
        assertAnswer(test, got, want, "answer")
        if op is not None:
            test.assertEqual(qorsim.journal(c.wid)[:1], [op(c)])
        if then is not None:
            then(test, c)

    return check


def new_leaf(test, c, got):
    test.assertIs(type(got), long)
    test.assertNotEqual(got, 0)
    # Scripts give nodes no images: both image lists go as null.
    test.assertEqual(qorsim.journal(c.wid)[:1],
                     [("InsertNode", c.root_gui, "leaf", False, False, 5, 4294967295)])
    assertAnswer(test, P.PyQorTreeCtrlGetNodeText(c.wid, got), "leaf")
    test.assertEqual(walk(c.wid, c.root), [c.child, got])


class TreeRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS = "CQorTreeCtrl"

    def prepare(self, c):
        c.root = P.PyQorTreeCtrlInsertNode(c.wid, 0, "root", 1, 2)
        c.child = P.PyQorTreeCtrlInsertNode(c.wid, c.root, "child", 3, 4)
        # The journal shows nodes as the GUI's events carry them.
        c.root_gui = qorsim.tree_node(c.wid, "root")
        c.child_gui = qorsim.tree_node(c.wid, "child")

    def row(name, args, check, on_parse, on_missing):
        return Row(name, args, check, on_parse, on_missing, "pTreeCtrl")

    ROWS = [
        row("PyQorTreeCtrlInsertNode", lambda c: (c.wid, c.root, "leaf", 5, -1), new_leaf,
            ZERO, ZERO),
        row("PyQorTreeCtrlDeleteNode", lambda c: (c.wid, c.child),
            gives(0L, lambda c: ("DeleteNode", c.child_gui),
                  lambda test, c: test.assertEqual(walk(c.wid, 0), [c.root])),
            BAD, MISSING),
        row("PyQorTreeCtrlDeleteAll", lambda c: (c.wid,),
            gives(0L, lambda c: ("DeleteAll",),
                  lambda test, c: test.assertEqual(walk(c.wid, 0), [])),
            BAD, MISSING),
        row("PyQorTreeCtrlExpandNode", lambda c: (c.wid, c.root, 2),
            gives(0L, lambda c: ("ExpandNode", c.root_gui, True),
                  lambda test, c: assertAnswer(test, P.PyQorTreeCtrlIsExpand(c.wid, c.root),
                                               True)),
            BAD, MISSING),
        row("PyQorTreeCtrlIsExpand", lambda c: (c.wid, c.root),
            gives(False, lambda c: ("IsExpand", c.root_gui)), NONE, NONE),
        row("PyQorTreeCtrlSelectNode", lambda c: (c.wid, c.child, 1),
            gives(0L, lambda c: ("SelectNode", c.child_gui, True),
                  lambda test, c: assertAnswer(test, P.PyQorTreeCtrlIsSelect(c.wid, c.child),
                                               True)),
            BAD, BAD),
        row("PyQorTreeCtrlIsSelect", lambda c: (c.wid, c.child),
            gives(False, lambda c: ("IsSelect", c.child_gui)), NONE, NONE),
        row("PyQorTreeCtrlSetNodeText", lambda c: (c.wid, c.child, "renamed"),
            gives(0L, lambda c: ("SetNodeText", c.child_gui, "renamed"),
                  lambda test, c: assertAnswer(
                      test, P.PyQorTreeCtrlGetNodeText(c.wid, c.child), "renamed")),
            BAD, BAD),
        row("PyQorTreeCtrlSetNodeAscendData", lambda c: (c.wid, c.child, -1),
            gives(0L, lambda c: ("SetNodeAscendData", c.child_gui, 4294967295)), BAD, BAD),
        row("PyQorTreeCtrlSetNodeParam", lambda c: (c.wid, c.child, 0x80000001),
            gives(0L, lambda c: ("SetNodeParam", c.child_gui, 0x80000001)), BAD, BAD),
        row("PyQorTreeCtrlGetNodeText", lambda c: (c.wid, c.root),
            gives("root", lambda c: ("GetNodeText", c.root_gui)), NONE, NONE),
        # Defined with the window-level functions; an unknown id logs nothing.
        Row("PyGetTreeNodeAllChildNode", lambda c: (c.wid, c.root),
            lambda test, c, got: test.assertEqual(got, [c.child]), NONE, NONE, None),
    ]
    del row


def on_small_stack(source, size_kib=512):
    """The output of a script run by another host whose main thread has a
    small C stack: ours may be deep enough to hide a walk that recurses.
    The GUI thread it must be, since no other may call."""
    import os
    import subprocess
    import tempfile
    fd, path = tempfile.mkstemp(suffix=".py")
    try:
        os.write(fd, source)
        os.close(fd)
        host = os.environ.get("QORHOST", sys.executable)
        if sys.platform == "win32":
            # A Windows program's stack is the size it was linked with
            # (qorhost.exe's is smaller than Linux's usual 8 MiB).
            command = [host, path]
        else:
            command = ["sh", "-c", 'ulimit -s %d && exec "$0" "$1"' % size_kib, host, path]
        child = subprocess.Popen(command, stdout=subprocess.PIPE)
        out = child.communicate()[0]
        if child.returncode:
            raise subprocess.CalledProcessError(child.returncode, command)
        return out
    finally:
        os.remove(path)


NODE_EVENTS = ["OnLClickNode", "OnLDBClickNode", "OnRClickNode", "OnRDBClickNode"]


class NodeListener(PyWndBase):
    """A script tree window that keeps the nodes its events name."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.events = []

    def OnLClickNode(self, node):
        self.events.append(("OnLClickNode", node))

    def OnLDBClickNode(self, node):
        self.events.append(("OnLDBClickNode", node))

    def OnRClickNode(self, node):
        self.events.append(("OnRClickNode", node))

    def OnRDBClickNode(self, node):
        self.events.append(("OnRDBClickNode", node))


# Integers that name no node of any tree.
FORGED = [1, 8, 12345, -1, 2 ** 31 - 1, -2 ** 31, 0x10000, -0x10000]


class TreeCases(qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def setUp(self):
        super(TreeCases, self).setUp()
        self.windows = Windows()
        self.tree = self.windows.make("CQorTreeCtrl")

    def tearDown(self):
        self.windows.close()
        super(TreeCases, self).tearDown()

    def insert(self, parent, text):
        node = P.PyQorTreeCtrlInsertNode(self.tree, parent, text, 0, 0)
        self.assertNotEqual(node, 0)
        return node

    def test_walk_lists_each_node_after_its_subtree(self):
        n = self.insert(0, "N")
        a = self.insert(n, "A")
        a1 = self.insert(a, "A1")
        a2 = self.insert(a, "A2")
        b = self.insert(n, "B")
        self.assertEqual(walk(self.tree, n), [a1, a2, a, b])
        self.assertEqual(walk(self.tree, a), [a1, a2])
        self.assertEqual(walk(self.tree, b), [])  # a node without children
        self.assertTrue(all(type(h) is long for h in walk(self.tree, n)))
        # 0 is the null node: the tree takes it as its top level.
        self.assertEqual(walk(self.tree, 0), [a1, a2, a, b, n])
        self.assertLogEquals([])
        self.assertNoLeak(lambda: walk(self.tree, n))

    def test_walk_of_an_empty_tree(self):
        self.assertEqual(walk(self.tree, 0), [])

    def test_walk_goes_deeper_than_the_c_stack(self):
        out = on_small_stack("""
import PyWindowProxy as P
depth = 100000
tree = P.PyNewWnd("CQorTreeCtrl")
top = node = P.PyQorTreeCtrlInsertNode(tree, 0, "level 0", 0, 0)
chain = []
for _ in xrange(depth - 1):
    node = P.PyQorTreeCtrlInsertNode(tree, node, "", 0, 0)
    chain.append(node)
got = P.PyGetTreeNodeAllChildNode(tree, top)
# The deepest first, each parent after it.
print 0L not in chain, len(got) == depth - 1, got == chain[::-1],
print P.PyGetTreeNodeAllChildNode(tree, chain[-2]) == [chain[-1]]
""")
        self.assertEqual("True True True True", out.strip())

    def test_walk_of_a_wide_level_keeps_the_order(self):
        n = self.insert(0, "N")
        kids = [self.insert(n, str(k)) for k in range(300)]
        grand = self.insert(kids[150], "g")
        want = kids[:150] + [grand] + kids[150:]
        self.assertEqual(walk(self.tree, n), want)

    def test_a_walk_again_names_what_the_trees_hold_now(self):
        # Walks answer the longs of the last walk again; what changed in
        # between must still read as the nodes there now, in both trees.
        other = self.windows.make("CQorTreeCtrl")
        mine = [self.insert(0, "m%d" % k) for k in range(400)]
        theirs = [P.PyQorTreeCtrlInsertNode(other, 0, "t%d" % k, 0, 0) for k in range(400)]
        self.assertEqual(walk(self.tree, 0), mine)
        self.assertEqual(walk(other, 0), theirs)
        for node in mine[::3]:
            P.PyQorTreeCtrlDeleteNode(self.tree, node)
        kept = [n for k, n in enumerate(mine) if k % 3]
        added = [self.insert(0, "n%d" % k) for k in range(200)]
        got = walk(self.tree, 0)
        self.assertEqual(got, kept + added)
        self.assertEqual([P.PyQorTreeCtrlGetNodeText(self.tree, n) for n in got],
                         ["m%d" % k for k in range(400) if k % 3] +
                         ["n%d" % k for k in range(200)])
        self.assertEqual(walk(other, 0), theirs)
        P.PyQorTreeCtrlDeleteAll(other)
        self.assertEqual(walk(other, 0), [])
        self.assertEqual(walk(self.tree, 0), got)
        self.assertNoLeak(lambda: walk(self.tree, 0))

    def test_handles_name_the_same_node_coming_back(self):
        n = self.insert(0, "N")
        for handle in [n, long(n), int(n)]:
            assertAnswer(self, P.PyQorTreeCtrlGetNodeText(self.tree, handle), "N")
        P.PyQorTreeCtrlSetNodeText(self.tree, n, "M")
        assertAnswer(self, P.PyQorTreeCtrlGetNodeText(self.tree, n), "M")

    def test_forged_and_stale_handles_are_harmless(self):
        keep = self.insert(0, "keep")
        gone = self.insert(keep, "gone")
        P.PyQorTreeCtrlDeleteNode(self.tree, gone)
        other = self.windows.make("CQorTreeCtrl")
        foreign = P.PyQorTreeCtrlInsertNode(other, 0, "foreign", 0, 0)
        for handle in FORGED + [gone, foreign]:
            msg = "handle %d" % handle
            assertAnswer(self, P.PyQorTreeCtrlIsExpand(self.tree, handle), False, msg)
            assertAnswer(self, P.PyQorTreeCtrlIsSelect(self.tree, handle), False, msg)
            assertAnswer(self, P.PyQorTreeCtrlGetNodeText(self.tree, handle), "", msg)
            for call in [P.PyQorTreeCtrlExpandNode, P.PyQorTreeCtrlSelectNode]:
                assertAnswer(self, call(self.tree, handle, 1), ZERO, msg)
            assertAnswer(self, P.PyQorTreeCtrlSetNodeText(self.tree, handle, "x"), ZERO, msg)
            assertAnswer(self, P.PyQorTreeCtrlSetNodeParam(self.tree, handle, 1), ZERO, msg)
            assertAnswer(self, P.PyQorTreeCtrlSetNodeAscendData(self.tree, handle, 1), ZERO, msg)
            assertAnswer(self, P.PyQorTreeCtrlDeleteNode(self.tree, handle), ZERO, msg)
            # An unknown node is the top level to this tree.
            self.assertEqual(walk(self.tree, handle), [keep], msg)
        self.assertEqual(walk(self.tree, 0), [keep])
        assertAnswer(self, P.PyQorTreeCtrlGetNodeText(other, foreign), "foreign")
        self.assertLogEquals([])

    def test_forged_parent_inserts_at_the_top_level(self):
        node = P.PyQorTreeCtrlInsertNode(self.tree, 12345, "top", 0, 0)
        self.assertEqual(walk(self.tree, 0), [node])

    def test_handles_beyond_32_bits_are_parse_failures(self):
        cases = [
            (P.PyQorTreeCtrlInsertNode, (self.tree, 2 ** 31, "x", 0, 0), ZERO),
            (P.PyQorTreeCtrlDeleteNode, (self.tree, -2 ** 31 - 1), BAD),
            (P.PyQorTreeCtrlIsExpand, (self.tree, 2 ** 47 + 8), NONE),
            (P.PyQorTreeCtrlGetNodeText, (self.tree, "1"), NONE),
            (P.PyGetTreeNodeAllChildNode, (self.tree, 2 ** 64), NONE),
        ]
        for fn, args, want in cases:
            qorsim.clear_log()
            assertAnswer(self, fn(*args), want, repr(args))
            self.assertEqual(len(qorsim.log()), 1, repr(args))

    def test_handles_are_32_bit_and_the_node_events_deliver_them(self):
        self.tree = P.PyNewWnd("CQorTreeCtrl")  # it carries the script handler
        self.addCleanup(P.PyDeleteWnd, self.tree)
        top = self.insert(0, "top")
        leaf = self.insert(top, "leaf")
        for h in (top, leaf):
            self.assertTrue(-2 ** 31 <= h < 2 ** 31, h)
        listener = PyGUIProxy.AddWnd(NodeListener(self.tree))
        try:
            for op in NODE_EVENTS:
                for text in ("leaf", "top"):
                    qorsim.fire(self.tree, op, qorsim.tree_node(self.tree, text))
        finally:
            PyGUIProxy.RemoveWnd(self.tree)
        self.assertEqual(listener.events,
                         [(op, h) for op in NODE_EVENTS for h in (leaf, top)])
        # What the event delivered names the node in the tree functions.
        self.assertEqual([P.PyQorTreeCtrlGetNodeText(self.tree, node)
                          for _, node in listener.events[:2]], ["leaf", "top"])
        # A value that names no node of ours goes to the script as it came.
        with_listener = PyGUIProxy.AddWnd(NodeListener(self.tree))
        try:
            qorsim.fire(self.tree, "OnLClickNode", 12345)
        finally:
            PyGUIProxy.RemoveWnd(self.tree)
        self.assertEqual(with_listener.events, [("OnLClickNode", 12345)])

    def test_a_deleted_subtree_is_never_reached_again(self):
        top = self.insert(0, "top")
        mid = self.insert(top, "mid")
        low = self.insert(mid, "low")
        P.PyQorTreeCtrlDeleteNode(self.tree, mid)
        fresh = [self.insert(top, "fresh%d" % k) for k in range(8)]
        for stale in (mid, low):
            if datamodel.ADDRESS_IS_HANDLE and stale in fresh:
                continue  # the address of a deleted node now holds a new one
            self.assertNotIn(stale, fresh)
            assertAnswer(self, P.PyQorTreeCtrlGetNodeText(self.tree, stale), "", stale)
            # The null node: its walk is the whole tree's.
            self.assertEqual(walk(self.tree, stale), walk(self.tree, 0))
        P.PyQorTreeCtrlDeleteAll(self.tree)
        for stale in [top] + fresh:
            assertAnswer(self, P.PyQorTreeCtrlGetNodeText(self.tree, stale), "", stale)

    def test_insert_node_answers_zero_on_any_failure(self):
        for args in [(self.tree,), (self.tree, 0, "x", 0), (4321987, 0, "x", 0, 0),
                     (self.tree, 0, None, 0, 0)]:
            assertAnswer(self, P.PyQorTreeCtrlInsertNode(*args), ZERO, repr(args))

    def test_unknown_ids_answer_by_function(self):
        # The setters after IsExpand answer -18, the earlier ones -17.
        cases = [(P.PyQorTreeCtrlDeleteNode, (0,), MISSING),
                 (P.PyQorTreeCtrlDeleteAll, (), MISSING),
                 (P.PyQorTreeCtrlExpandNode, (0, 1), MISSING),
                 (P.PyQorTreeCtrlSelectNode, (0, 1), BAD),
                 (P.PyQorTreeCtrlSetNodeText, (0, "x"), BAD)]
        for fn, rest, want in cases:
            assertAnswer(self, fn(4321987, *rest), want, fn.__name__)

    def test_walk_of_an_unknown_tree_is_none_and_silent(self):
        assertAnswer(self, walk(4321987, 0), NONE)
        plain = self.windows.make("CQorWnd")
        assertAnswer(self, walk(plain, 0), NONE)
        self.assertLogEquals([])


class Scenario(qortest.TestCase):
    """A script fills every kind of control, reads it all back, and walks
    the tree it built."""

    def setUp(self):
        super(Scenario, self).setUp()
        self.windows = Windows()

    def tearDown(self):
        self.windows.close()
        super(Scenario, self).tearDown()

    def test_fill_read_back_and_walk(self):
        from script.gameclient.gui.PyWndBaseClass import PyRect
        make = self.windows.make

        roster = make("CQorListCtrl")
        for col, title in enumerate(["Name", "Level"]):
            self.assertEqual(P.PyListCtrlInsertColumn(roster, col, title, 60), col)
        people = [("Ann", "12"), ("Bob", "7"), ("Cid", "30")]
        for row, texts in enumerate(people):
            self.assertEqual(P.PyListCtrlInsertItem(roster, row, row * 10), row)
            for col, text in enumerate(texts):
                self.assertEqual(P.PyListCtrlSetSubItem(roster, row, col, text), 0)
        P.PyListCtrlSelectItem(roster, 2)
        self.assertEqual(P.PyListCtrlGetItemCount(roster), 3)
        self.assertEqual([tuple(P.PyListCtrlGetSubItemText(roster, r, c) for c in (0, 1))
                          for r in range(3)], people)
        self.assertEqual(P.PyListCtrlGetSelectItem(roster), 2)

        grid = make("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(grid, 0, 40)
        P.PyQorListCtrl2InsertColumn(grid, 1, 40)
        for row in range(2):
            P.PyQorListCtrl2InsertItem(grid, row, 18)
        cells = [P.PyQorListCtrl2GetSubItem(grid, r, c) for r in range(2) for c in range(2)]
        for cell in cells:
            self.windows.track(cell)
        self.assertEqual(len(set(cells)), 4)
        self.assertTrue(all(qorsim.lookup(cell) for cell in cells))
        self.assertEqual((P.PyQorListCtrl2GetItemCount(grid),
                          P.PyQorListCtrl2GetSubItemCount(grid)), (2, 2))
        P.PyQorListCtrl2SelectItem(grid, 1)
        self.assertEqual(P.PyQorListCtrl2GetSelectItem(grid, 0), 1)

        box = make("CQorListBox")
        for text in ["sword", "shield", "potion"]:
            P.PyQorListBoxAddItem(box, text, 0, 0, 0, 0)
        P.PyQorListBoxInsertItem(box, 0, "helmet", 0, 0, 0, 0)
        P.PyQorListBoxRemoveItemByText(box, "shield")
        P.PyQorListBoxSetSel(box, 2)
        self.assertEqual(P.PyQorListBoxSetClient(box, PyRect(0, 0, 120, 80)), 0)
        self.assertEqual([P.PyQorListBoxGetItemText(box, k)
                          for k in range(P.PyQorListBoxGetItemsCount(box))],
                         ["helmet", "sword", "potion"])
        self.assertEqual(P.PyQorListBoxGetSelText(box), "potion")

        bar = make("CQorProgress")
        P.PyProgressSetRange(bar, 0, 50)
        P.PyProgressSetStep(bar, 5)
        P.PyProgressSetPos(bar, 70)
        P.PyProgressSetFillArea(bar, PyRect(2, 2, 98, 10))
        self.assertEqual((P.PyProgressGetRange(bar), P.PyProgressGetPos(bar),
                          P.PyProgressGetStep(bar), P.PyProgressGetFillArea(bar)),
                         ((0, 50), 50, 5, PyRect(2, 2, 98, 10)))

        scroll = make("CQorScrollBar")
        P.PyScrollBarSetRange(scroll, 300)
        P.PyScrollBarSetPage(scroll, 30)
        P.PyScrollBarSetPos(scroll, 120)
        self.assertEqual((P.PyScrollBarGetRange(scroll), P.PyScrollBarGetPage(scroll),
                          P.PyScrollBarGetPos(scroll)), (300, 30, 120))

        item = make("CQorItemWnd")
        P.PyQorItemWndSetSelected(item, 1)
        self.assertIs(P.PyQorItemWndIsSelected(item), True)

        chat = make("CQorRichWnd")
        self.assertIs(P.PyQorRichWndAddImageToIconList(chat, 1, "smile.png", 16, 16), True)
        P.PyQorRichWndAddWndText(chat, "hello\nworld")
        P.PyQorRichWndSetRollText(chat, 1)
        self.assertEqual(P.PyQorRichWndGetClickItemRect(chat, 1, 17), PyRect(0, 16, 0, 32))

        tree = make("CQorTreeCtrl")
        zone = P.PyQorTreeCtrlInsertNode(tree, 0, "Zone", 0, 0)
        towns = [P.PyQorTreeCtrlInsertNode(tree, zone, name, 0, k)
                 for k, name in enumerate(["North", "South"])]
        shops = [P.PyQorTreeCtrlInsertNode(tree, towns[0], name, 0, 0)
                 for name in ["Smith", "Inn"]]
        P.PyQorTreeCtrlExpandNode(tree, zone, 1)
        order = walk(tree, zone)
        self.assertEqual([P.PyQorTreeCtrlGetNodeText(tree, n) for n in order],
                         ["Smith", "Inn", "North", "South"])
        self.assertEqual(order, shops + towns)
        self.assertIs(P.PyQorTreeCtrlIsExpand(tree, zone), True)
        P.PyQorTreeCtrlDeleteNode(tree, towns[0])
        self.assertEqual(walk(tree, zone), [towns[1]])
        self.assertLogEquals([])


if __name__ == "__main__":
    qortest.main()
