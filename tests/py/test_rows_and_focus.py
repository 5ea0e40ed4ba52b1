"""The stand-in GUI reacts to a player as a real one does: a click selects
a list's row or a tree's node (and opens or closes a node on its expander),
puts an edit box's caret at the character clicked, and Tab moves the
keyboard through the dialog. qorsim.row and qorsim.node find the point to
click by the row's or the node's text, refusing what a player cannot see."""
from __future__ import with_statement

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase

K = qorsim.keys
MSG_SELECTED = 2  # what a list tells its parents of a row a click selected

DIALOG = {
    "class": "CQorWnd", "name": "shop", "rect": [40, 40, 440, 300],
    "children": [
        {"class": "CQorEditBox", "name": "qty", "rect": [10, 10, 110, 30]},
        {"name": "label", "text": "Items", "rect": [120, 10, 200, 30]},
        # Four rows high: 24 + 4 * 13 = 76, the fifth row's middle below it.
        {"class": "CQorListBox", "name": "items", "rect": [10, 40, 150, 116]},
        {"class": "CQorCheckButton", "name": "gift", "text": "Gift", "rect": [10, 120, 150, 140]},
        {"class": "CQorEditBox", "name": "note", "rect": [10, 150, 150, 170], "show": False},
        {"class": "CQorListCtrl", "name": "party", "rect": [160, 40, 390, 120]},
        {"class": "CQorTreeCtrl", "name": "bag", "rect": [160, 130, 390, 250]},
        {"class": "CQorComboBox", "name": "sort", "rect": [10, 180, 150, 200]},
    ],
}
ITEMS = ["Sword", "Shield", "Bow", "Helm", "Axe"]


class Heard(PyWndBase):
    """A script window that notes the events it is told of, then hands them on."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.heard = []

    def OnChildMsg(self, address, sender, p1, p2, p3):
        self.heard.append(("OnChildMsg", sender, p1, p2))
        PyWndBase.OnChildMsg(self, address, sender, p1, p2, p3)

    def OnLClickNode(self, node):
        self.heard.append(("OnLClickNode", node))

    def OnLDBClickNode(self, node):
        self.heard.append(("OnLDBClickNode", node))

    def OnRClickNode(self, node):
        self.heard.append(("OnRClickNode", node))


class Shop(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = Heard.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(qortest.layout_file(DIALOG)))
        self.items = self.dlg.find("items")._Wid
        self.party = self.dlg.find("party")._Wid
        self.bag = self.dlg.find("bag", Heard)
        self.qty = self.dlg.find("qty")._Wid
        for text in ITEMS:
            P.PyQorListBoxAddItem(self.items, text, 0, 0, 0, 0)
        P.PyListCtrlInsertColumn(self.party, 0, "Name", 90)
        P.PyListCtrlInsertColumn(self.party, 1, "Role", 80)
        for row, (name, role) in enumerate([("Lyra", "warden"), ("Bram", "scout")]):
            P.PyListCtrlInsertItem(self.party, row, 0)
            P.PyListCtrlSetSubItem(self.party, row, 0, name)
            P.PyListCtrlSetSubItem(self.party, row, 1, role)
        self.nodes = {}
        for top, leaves in [("Potions", ["Healing", "Mana"]), ("Scrolls", ["Fire"])]:
            self.nodes[top] = P.PyQorTreeCtrlInsertNode(self.bag._Wid, 0, top, 0, 0)
            for leaf in leaves:
                self.nodes[top + "/" + leaf] = P.PyQorTreeCtrlInsertNode(
                    self.bag._Wid, self.nodes[top], leaf, 0, 0)
        P.PyQorTreeCtrlExpandNode(self.bag._Wid, self.nodes["Potions"], 1)

    def tearDown(self):
        qorsim.hover(None)
        self.dlg.delete()
        qortest.TestCase.tearDown(self)

    # ---- lists ----

    def test_a_click_on_a_row_selects_it_and_tells_the_dialog(self):
        self.assertEqual((self.items, 70, 43), qorsim.row(self.items, "Shield"))
        self.assertEqual(self.items, qorsim.click(qorsim.row(self.items, "Shield")))
        self.assertShows(self.items, rows=ITEMS, selected="Shield")
        self.assertShows(self.items, selected=1)
        self.assertEqual([("OnChildMsg", self.items, MSG_SELECTED, 1)], self.dlg.heard)
        # The same row again changes nothing, and tells nothing.
        qorsim.click(qorsim.row(self.items, "Shield"))
        self.assertEqual(1, len(self.dlg.heard))
        # A selection the script makes tells nobody.
        P.PyQorListBoxSetSel(self.items, 0)
        self.assertShows(self.items, selected="Sword")
        self.assertEqual(1, len(self.dlg.heard))

    def test_a_table_selects_by_its_first_column(self):
        qorsim.click(qorsim.row(self.party, "Bram"))
        self.assertShows(self.party, rows=["Lyra", "Bram"], selected="Bram")
        self.assertEqual(1, P.PyListCtrlGetSelectItem(self.party))
        # Below the last row and on the heading the selection stays.
        qorsim.click(self.party, 50, 70)
        qorsim.click(self.party, 50, 5)
        self.assertShows(self.party, selected=1)

    def test_a_script_that_keeps_the_press_keeps_the_selection(self):
        # The press is the script's alone: the window's own handling never hears it.
        self.dlg.find("items").OnLButtonDown = lambda x, y: None
        qorsim.click(qorsim.row(self.items, "Bow"))
        self.assertShows(self.items, selected=None)
        self.assertShows(self.items, selected=-1)

    def test_row_refuses_what_a_player_cannot_click(self):
        with self.assertRaises(LookupError) as caught:
            qorsim.row(self.items, "Mace")
        self.assertEqual('row: "shop/items" has no row "Mace"; the rows there: "Sword", '
                         '"Shield", "Bow", "Helm", "Axe"', str(caught.exception))
        with self.assertRaises(ValueError) as caught:
            qorsim.row(self.items, "Axe")
        self.assertIn('row 4 ("Axe") of "shop/items" is out of sight, below the 4 rows it '
                      'shows', str(caught.exception))
        with self.assertRaises(ValueError) as caught:
            qorsim.row(self.qty, "x")
        self.assertIn("not a list box", str(caught.exception))

    def test_a_combo_box_opens_its_list_and_a_click_on_a_row_selects_it(self):
        sort = self.dlg.find("sort")._Wid
        for text in ["Name", "Price", "Weight"]:
            P.PyComboBoxAddItem(sort, text, 0, 0, 0, 0)
        with self.assertRaises(ValueError) as caught:
            qorsim.row(sort, "Price")
        self.assertIn('the list of "shop/sort" is closed', str(caught.exception))
        qorsim.click(sort)
        # Below the box (20 high), over the dialog: the open list takes the click there.
        self.assertEqual((sort, 70, 39), qorsim.row(sort, "Price"))
        self.assertIn('class="dropdown"', qorsim.picture(self.dlg._Wid))
        self.assertEqual(sort, qorsim.click(qorsim.row(sort, "Weight")))
        self.assertShows(sort, rows=["Name", "Price", "Weight"], selected="Weight")
        self.assertEqual([("OnChildMsg", sort, MSG_SELECTED, 2)], self.dlg.heard)
        self.assertRaises(ValueError, qorsim.row, sort, "Price")  # closed again
        # A press anywhere else closes the list, selecting nothing.
        qorsim.click(sort)
        qorsim.click(self.qty)
        with self.assertRaises(qorsim.NotActionable):  # no list there now
            qorsim.click(sort, 70, 39)
        self.assertShows(sort, selected="Weight")
        self.assertNotIn('class="dropdown"', qorsim.picture(self.dlg._Wid))

    def test_assert_shows_tells_rows_and_selection(self):
        P.PyQorListBoxSetSel(self.items, 2)
        for expected, says in [({"rows": ["Sword"]}, "rows: expected ['Sword'], shows"),
                               ({"selected": "Sword"}, "selected: expected 'Sword', shows 'Bow'"),
                               ({"selected": None}, "selected: expected None, shows 'Bow'"),
                               ({"selected": 0}, "selected: expected 0, shows 2")]:
            with self.assertRaises(AssertionError) as caught:
                self.assertShows(self.items, **expected)
            self.assertIn(says, str(caught.exception))

    # ---- trees ----

    def test_a_click_on_a_node_selects_it_alone_and_raises_its_event(self):
        bag = self.bag
        P.PyQorTreeCtrlSelectNode(bag._Wid, self.nodes["Potions"], 1)
        self.assertEqual(bag._Wid, qorsim.click(qorsim.node(bag._Wid, "Potions/Mana")))
        self.assertShows(bag, selected="Potions/Mana", expanded=["Potions"])
        # The script hears the node as it knows it: the handle it inserted.
        self.assertEqual([("OnLClickNode", self.nodes["Potions/Mana"])], bag.heard)
        self.assertIs(False, P.PyQorTreeCtrlIsSelect(bag._Wid, self.nodes["Potions"]))
        qorsim.right_click(qorsim.node(bag._Wid, "Scrolls"))
        self.assertEqual(("OnRClickNode", self.nodes["Scrolls"]), bag.heard[-1])

    def test_the_expander_and_a_double_click_open_and_close(self):
        bag = self.bag._Wid
        with self.assertRaises(ValueError) as caught:
            qorsim.node(bag, "Scrolls/Fire")
        self.assertIn('"Scrolls/Fire" of "shop/bag" is not shown: "Scrolls" is collapsed',
                      str(caught.exception))
        # The expander lies before the text: a click there selects nothing.
        wid, x, y = qorsim.node(bag, "Scrolls")
        qorsim.click(wid, 8, y)
        self.assertShows(bag, selected=None, expanded=["Potions", "Scrolls"])
        self.assertEqual((bag, 32, 82), qorsim.node(bag, "Scrolls/Fire"))
        qorsim.click(qorsim.node(bag, "Potions"))
        qorsim.click(qorsim.node(bag, "Potions"))  # a click alone does not close it
        self.assertShows(bag, expanded=["Potions", "Scrolls"])
        qorsim.double_click(qorsim.node(bag, "Potions"))
        self.assertShows(bag, selected="Potions", expanded=["Scrolls"])
        self.assertEqual(("OnLDBClickNode", self.nodes["Potions"]), self.bag.heard[-1])
        # Potions closed: Scrolls moved up a row, its leaf with it.
        self.assertEqual((bag, 32, 56), qorsim.node(bag, "Scrolls/Fire"))

    def test_node_names_the_texts_there_when_a_part_is_missing(self):
        for path, says in [
                ("Wands", 'no node "Wands" at the top (looking for "Wands"); the nodes there: '
                          '"Potions", "Scrolls"'),
                ("Potions/Stamina", 'no node "Stamina" under "Potions" (looking for '
                                    '"Potions/Stamina"); the nodes there: "Healing", "Mana"')]:
            with self.assertRaises(LookupError) as caught:
                qorsim.node(self.bag._Wid, path)
            self.assertIn(says, str(caught.exception))

    # ---- the edit box's caret ----

    def test_a_click_puts_the_caret_at_the_character_clicked(self):
        # Text from 5 points in, 7 points a character: "12345" ends at 40.
        dragon = u"\u9f99".encode("gbk")  # one character of two bytes, 11 points wide
        for text, x, then in [("12345", 5, "712345"), ("12345", 8, "712345"),
                              ("12345", 9, "172345"), ("12345", 40, "123457"),
                              ("12345", 95, "123457"), ("a" + dragon + "b", 17, "a7" + dragon + "b"),
                              ("a" + dragon + "b", 18, "a" + dragon + "7b")]:
            P.PySetQorWndText(self.qty, text)  # the caret goes to the end
            qorsim.click(self.qty, x, 10)
            qorsim.type_text(self.qty, "7")
            self.assertShows(self.qty, text=then, msg="a click at %d in %r" % (x, text))

    # ---- Tab ----

    def test_tab_moves_the_keyboard_through_the_dialog_in_the_layouts_order(self):
        gift = self.dlg.find("gift")._Wid
        P.PyEnableWindow(gift, 0)
        qorsim.click(self.qty)
        self.assertEqual(self.qty, qorsim.focused())
        # The label, the disabled box and the hidden edit box are passed by;
        # past the last control it comes round to the first.
        order = [self.items, self.party, self.bag._Wid, self.dlg.find("sort")._Wid, self.qty]
        at = self.qty
        for expected in order:
            qorsim.key(at, K.TAB)
            at = qorsim.focused()
            self.assertEqual(expected, at, qortest.control_name(at))
        qorsim.key(at, "shift+tab")
        self.assertEqual(self.dlg.find("sort")._Wid, qorsim.focused())
        # Shift came up: Tab goes forward again; typing goes where it went.
        qorsim.type_text(qorsim.focused(), "\t")
        self.assertEqual(self.qty, qorsim.focused())

    def test_the_picture_shows_the_focus_where_tab_moved_it(self):
        qorsim.click(self.qty)
        qorsim.key(self.qty, "shift+tab")  # back round to the combo box, the last
        picture = qorsim.picture(self.dlg._Wid)
        focused = [g for g in picture.split("<g class=\"wnd")[1:] if 'class="focus"' in g]
        self.assertEqual(1, len(focused))
        self.assertIn('data-name="sort"', focused[0])


if __name__ == "__main__":
    qortest.main()
