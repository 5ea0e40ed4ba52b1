// Locators: the point a player clicks to reach a list's row or a tree's
// node, found by its text, as a target (wid, x, y) in the window's own
// coordinates; and the window that has the keyboard. Each answers only
// what a player sees: a row below the list's last one shown, a node under a
// collapsed parent, is refused, saying so.

#include <Python.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorInput.h"
#include "QorSimLocators.h"
#include "QorSimParts.h"

namespace {

using qorsim::LiveWnd;

using qorsim::ControlName;

// The texts there are, quoted, for a message: "'Sword', 'Shield'" or "none".
std::string Listed(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out.empty() ? std::string("none") : out;
}

int Height(const CQorWnd& w) {
    const tagRECT& rc = w.GetRect();
    return int(std::clamp<long long>((long long)rc.bottom - rc.top, 0, INT_MAX));
}

int Width(const CQorWnd& w) {
    const tagRECT& rc = w.GetRect();
    return int(std::clamp<long long>((long long)rc.right - rc.left, 0, INT_MAX));
}

PyObject* Target(int wid, long long x, long long y) {
    return Py_BuildValue("(iii)", wid, int(x), int(y));
}

std::vector<std::string> ItemTexts(const std::vector<QorListItem>& items) {
    std::vector<std::string> texts;
    for (const QorListItem& item : items) texts.push_back(item.text);
    return texts;
}

// The texts of a list's rows (a table's first column), or false for a
// window that has no rows a click selects.
bool RowTexts(CQorWnd* w, std::vector<std::string>& texts) {
    if (auto* box = dynamic_cast<CQorListBox*>(w)) {
        for (const QorListItem& item : box->m_items) texts.push_back(item.text);
        return true;
    }
    if (auto* table = dynamic_cast<CQorListCtrl*>(w)) {
        for (const auto& row : table->m_rows) texts.push_back(row.empty() ? "" : row[0]);
        return true;
    }
    return false;
}

// The first shown node a path of texts leads to, as node() walks it.
const TreeNode* FirstByPath(const CQorTreeCtrl& tree, const std::vector<std::string>& parts) {
    const TreeNode* at = &tree.m_root;
    for (const std::string& part : parts) {
        const TreeNode* next = nullptr;
        for (const TreeNode* n : at->children)
            if (n->text == part) {
                next = n;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

}  // namespace

LocatedItem LocateAt(CQorWnd* w, int sx, int sy) {
    LocatedItem item;
    if (!w || w->GetWndName().empty()) return item;
    const tagRECT rc = w->GetScreenRect();
    const long long x = (long long)sx - rc.left, y = (long long)sy - rc.top;
    if (y < 0 || y > INT_MAX || x < 0 || x > INT_MAX) return item;
    if (auto* combo = dynamic_cast<CQorComboBox*>(w)) {
        const int k = combo->DroppedRowAt(x, y);
        if (k < 0) return item;
        const std::vector<std::string> texts = ItemTexts(combo->m_items);
        if (std::find(texts.begin(), texts.end(), texts[size_t(k)]) - texts.begin() != k)
            return item;
        item.kind = LocatedItem::Row;
        item.text = texts[size_t(k)];
        return item;
    }
    const int row = QorRows::At(int(y));
    if (row < 0 || !QorRows::Shown(row, Height(*w))) return item;
    std::vector<std::string> texts;
    if (RowTexts(w, texts)) {
        if (size_t(row) >= texts.size()) return item;
        // row() finds the first row of a text: a later one of the same is
        // recorded by its point.
        if (std::find(texts.begin(), texts.end(), texts[size_t(row)]) - texts.begin() != row)
            return item;
        item.kind = LocatedItem::Row;
        item.text = texts[size_t(row)];
        return item;
    }
    auto* tree = dynamic_cast<CQorTreeCtrl*>(w);
    if (!tree) return item;
    const std::vector<CQorTreeCtrl::ShownNode> shown = tree->ShownNodes();
    if (size_t(row) >= shown.size()) return item;
    const CQorTreeCtrl::ShownNode& at = shown[size_t(row)];
    const long long text = QorRows::kTextLeft + (long long)QorRows::kIndent * at.level;
    if (x < text + QorRows::kMarkWidth) return item;  // on the expander, or left of it
    std::vector<std::string> parts;
    for (const TreeNode* n = at.node; n && n != &tree->m_root; n = n->parent)
        parts.insert(parts.begin(), n->text);
    std::string path;
    for (const std::string& part : parts) {
        if (part.empty() || part.find('/') != std::string::npos) return item;
        path += (path.empty() ? "" : "/") + part;
    }
    if (FirstByPath(*tree, parts) != at.node) return item;
    item.kind = LocatedItem::Node;
    item.text = path;
    return item;
}

namespace qorsim {

// row(wid, text): the middle of the first row showing that text.
PyObject* SimRow(PyObject*, PyObject* args) {
    int wid;
    const char* text;
    if (!PyArg_ParseTuple(args, "is:row", &wid, &text)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    std::vector<std::string> texts;
    if (auto* combo = dynamic_cast<CQorComboBox*>(w)) {
        // Its rows lie in the list a click on the box opens, below the box.
        const std::vector<std::string> items = ItemTexts(combo->m_items);
        const bool open = combo->m_bDropped;
        const int height = Height(*w), width = Width(*w);
        const auto at = std::find(items.begin(), items.end(), std::string(text));
        if (at == items.end() || !open) {
            const std::string name = ControlName(w);
            if (at == items.end())
                return PyErr_Format(PyExc_LookupError,
                                    "row: %s has no row \"%s\"; the rows there: %s", name.c_str(),
                                    text, Listed(items).c_str());
            return PyErr_Format(PyExc_ValueError,
                                "row: the list of %s is closed, so a player cannot click its row "
                                "\"%s\" (a click on the box opens it)",
                                name.c_str(), text);
        }
        const long long row = at - items.begin();
        return Target(wid, width / 2,
                      (long long)height + row * QorRows::kHeight + QorRows::kHeight / 2);
    }
    if (!RowTexts(w, texts)) {
        const std::string cls = w->GetWndClassName();
        return PyErr_Format(PyExc_ValueError,
                            "row: window %d is a %s, not a list box or a list control", wid,
                            cls.c_str());
    }
    const auto it = std::find(texts.begin(), texts.end(), std::string(text));
    if (it == texts.end()) {
        const std::string name = ControlName(w);
        return PyErr_Format(PyExc_LookupError, "row: %s has no row \"%s\"; the rows there: %s",
                            name.c_str(), text, Listed(texts).c_str());
    }
    const int row = int(it - texts.begin());
    const int height = Height(*w);
    if (!QorRows::Shown(row, height)) {
        int shown = 0;
        while (QorRows::Shown(shown, height)) ++shown;
        const std::string name = ControlName(w);
        return PyErr_Format(PyExc_ValueError,
                            "row: row %d (\"%s\") of %s is out of sight, below the %d rows it "
                            "shows; a player cannot click it (the stand-in GUI scrolls no list)",
                            row, text, name.c_str(), shown);
    }
    return Target(wid, Width(*w) / 2, QorRows::Middle(row));
}

// node(wid, "Potions/Healing"): a point on the label of the node that path
// of texts leads to, each part a child of the one before.
PyObject* SimNode(PyObject*, PyObject* args) {
    int wid;
    const char* path;
    if (!PyArg_ParseTuple(args, "is:node", &wid, &path)) return nullptr;
    auto* tree = dynamic_cast<CQorTreeCtrl*>(LiveWnd(wid));
    if (!tree) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "node: window %d is no tree", wid);
        return nullptr;
    }
    const std::string whole(path);
    const TreeNode* at = &tree->m_root;
    std::string closed;  // the first node on the way that is collapsed
    size_t from = 0;
    for (;;) {
        const size_t slash = whole.find('/', from);
        const std::string part =
            whole.substr(from, slash == std::string::npos ? slash : slash - from);
        const TreeNode* next = nullptr;
        std::vector<std::string> texts;
        for (const TreeNode* n : at->children) {
            texts.push_back(n->text);
            if (!next && n->text == part) next = n;
        }
        if (!next) {
            const std::string under =
                from == 0 ? "at the top" : "under \"" + whole.substr(0, from - 1) + "\"";
            const std::string name = ControlName(tree);
            return PyErr_Format(PyExc_LookupError,
                                "node: %s has no node \"%s\" %s (looking for \"%s\"); the nodes "
                                "there: %s",
                                name.c_str(), part.c_str(), under.c_str(), path,
                                Listed(texts).c_str());
        }
        if (at != &tree->m_root && !at->expanded && closed.empty())
            closed = whole.substr(0, from - 1);
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    const std::string name = closed.empty() ? std::string() : ControlName(tree);
    if (!closed.empty())
        return PyErr_Format(PyExc_ValueError,
                            "node: \"%s\" of %s is not shown: \"%s\" is collapsed (a click on "
                            "its expander, or a double click, opens it)",
                            path, name.c_str(), closed.c_str());
    const std::vector<CQorTreeCtrl::ShownNode> shown = tree->ShownNodes();
    size_t row = 0;
    while (row < shown.size() && shown[row].node != at) ++row;
    const int height = Height(*tree);
    if (row == shown.size() || !QorRows::Shown(int(std::min<size_t>(row, INT_MAX)), height)) {
        const std::string who = ControlName(tree);
        return PyErr_Format(PyExc_ValueError,
                            "node: \"%s\" of %s is out of sight, below the rows the tree shows; "
                            "a player cannot click it (the stand-in GUI scrolls no tree)",
                            path, who.c_str());
    }
    // On the text, past the expander: a click there selects the node.
    const long long x = QorRows::kTextLeft + (long long)QorRows::kIndent * shown[row].level +
                        QorRows::kMarkWidth + 4;
    return Target(wid, std::min<long long>(x, std::max(Width(*tree) - 1, 0)),
                  QorRows::Middle(int(row)));
}

// focused(): the id of the window the keyboard types into, or None.
PyObject* SimFocused(PyObject*, PyObject*) {
    CQorWnd* w = QorInput::Focused();
    if (!w) Py_RETURN_NONE;
    return PyInt_FromLong(w->GetWndID());
}

}  // namespace qorsim
