// The list controls: combo box, list box, list control and the second list
// control, whose cells are child windows. Indexes are 0-based; an index out
// of range is refused quietly (-1 where an int is answered).

#include <algorithm>
#include <cstdint>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"

namespace {

bool InRange(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Keeps a remembered index (selection, mouse-over) on the same item when
// another item comes or goes before it.
void ShiftOnInsert(int& remembered, int at) {
    if (remembered >= at) ++remembered;
}
void ShiftOnRemove(int& remembered, int at) {
    if (remembered == at) {
        remembered = -1;
    } else if (remembered > at) {
        --remembered;
    }
}

// The item list shared by the combo box and the list box. `proto` carries
// the colours a new item starts with.
int InsertListItem(std::vector<QorListItem>& items, int& sel, int index, const std::string& text,
                   int n1, int n2, int n3, int n4, const QorListItem& proto) {
    if (index < 0 || static_cast<size_t>(index) > items.size()) return -1;
    QorListItem item = proto;
    item.text = text;
    item.n1 = n1;
    item.n2 = n2;
    item.n3 = n3;
    item.n4 = n4;
    items.insert(items.begin() + index, std::move(item));
    ShiftOnInsert(sel, index);
    return index;
}

// Answers the number of items left, or -1 when there is no such item.
int RemoveListItem(std::vector<QorListItem>& items, int& sel, int index) {
    if (!InRange(index, items.size())) return -1;
    items.erase(items.begin() + index);
    ShiftOnRemove(sel, index);
    return static_cast<int>(items.size());
}

// A player's click on a row: the row is selected and, when that changed the
// selection, the list tells its parents. A script's SetSel tells nobody.
void ClickRow(CQorWnd& list, int& sel, size_t rows, unsigned int y) {
    const int row = QorRows::At(int(y));
    const tagRECT& rc = list.GetRect();
    const long long height = (long long)rc.bottom - rc.top;
    if (!InRange(row, rows) || height <= 0 ||
        !QorRows::Shown(row, int(std::min<long long>(height, INT32_MAX))) || row == sel)
        return;
    sel = row;
    // Last: the parents' handling is script code, which may delete the list.
    list.TellParent(CTRL_MSG{&list, QorRows::kMsgSelected, unsigned(row), 0});
}

int FindText(const std::vector<QorListItem>& items, const std::string& text) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// ---- CQorComboBox ----

const char* CQorComboBox::GetWndClassName() {
    return "CQorComboBox";
}

int CQorComboBox::InsertItem(int index, const std::string& text, int n1, int n2, int n3, int n4) {
    QOR_NOTE("InsertItem", index, text, n1, n2, n3, n4);
    return InsertListItem(m_items, m_nSel, index, text, n1, n2, n3, n4, QorListItem{});
}

int CQorComboBox::AddItem(const std::string& text, int n1, int n2, int n3, int n4) {
    QOR_NOTE("AddItem", text, n1, n2, n3, n4);
    return InsertListItem(m_items, m_nSel, static_cast<int>(m_items.size()), text, n1, n2, n3, n4,
                          QorListItem{});
}

void CQorComboBox::RemoveAllItem() {
    QOR_NOTE("RemoveAllItem");
    m_items.clear();
    m_nSel = -1;
}

int CQorComboBox::RemoveItem(int index) {
    QOR_NOTE("RemoveItem", index);
    return RemoveListItem(m_items, m_nSel, index);
}

void CQorComboBox::RemoveItemByText(const std::string& text) {
    QOR_NOTE("RemoveItemByText", text);
    RemoveListItem(m_items, m_nSel, FindText(m_items, text));
}

int CQorComboBox::GetItemNum() {
    QOR_NOTE("GetItemNum");
    return static_cast<int>(m_items.size());
}

void CQorComboBox::SetItemHeight(int height) {
    QOR_NOTE("SetItemHeight", height);
    if (height >= 0) m_nItemHeight = height;
}

int CQorComboBox::GetCurrentSel() {
    QOR_NOTE("GetCurrentSel");
    return m_nSel;
}

void CQorComboBox::SetSel(int index, bool notify) {
    QOR_NOTE("SetSel", index, notify);
    if (InRange(index, m_items.size())) m_nSel = index;
}

void CQorComboBox::GetSelText(std::string& out) {
    QOR_NOTE("GetSelText");
    // Without a selection the caller's string is left as it was.
    if (InRange(m_nSel, m_items.size())) out = m_items[m_nSel].text;
}

void CQorComboBox::GetItemText(int index, std::string& out) {
    QOR_NOTE("GetItemText", index);
    if (InRange(index, m_items.size())) out = m_items[index].text;
}

long long ComboHeight(const CQorWnd& w) {
    const tagRECT& rc = w.GetRect();
    return std::max<long long>((long long)rc.bottom - rc.top, 0);
}

int CQorComboBox::DroppedRowAt(long long x, long long y) const {
    const tagRECT& rc = GetRect();
    const long long width = (long long)rc.right - rc.left, below = y - ComboHeight(*this);
    if (!m_bDropped || x < 0 || x >= width || below < 0) return -1;
    const long long row = below / QorRows::kHeight;
    return row < static_cast<long long>(m_items.size()) ? static_cast<int>(row) : -1;
}

void CQorComboBox::Drop(bool open) {
    auto* other = dynamic_cast<CQorComboBox*>(QorInput::Dropped());
    if (open && other && other != this) other->m_bDropped = false;  // one list open at a time
    m_bDropped = open;
    if (open) {
        QorInput::SetDropped(this);
    } else if (QorInput::Dropped() == this) {
        QorInput::SetDropped(nullptr);
    }
}

void CQorComboBox::OnLButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDown(x, y);
    // The GUI's unsigned point: one above or left of the box wraps, read back signed.
    const int row = DroppedRowAt(static_cast<int>(x), static_cast<int>(y));
    if (static_cast<int>(y) < ComboHeight(*this)) {
        Drop(!m_bDropped);
        return;
    }
    if (!m_bDropped) return;
    Drop(false);
    if (row < 0 || row == m_nSel) return;
    m_nSel = row;
    // Last: the parents' handling is script code, which may delete the box.
    TellParent(CTRL_MSG{this, QorRows::kMsgSelected, unsigned(row), 0});
}

// ---- CQorListBox ----

namespace {

QorListItem ListBoxProto(const CQorListBox& box) {
    QorListItem proto;
    proto.textColor = box.m_nTextColor;
    proto.textBcColor = box.m_nTextBcColor;
    proto.bkColor = box.m_nBkColor;
    return proto;
}

}  // namespace

const char* CQorListBox::GetWndClassName() {
    return "CQorListBox";
}

int CQorListBox::InsertItem(int index, const std::string& text, int n1, int n2, int n3, int n4) {
    QOR_NOTE("InsertItem", index, text, n1, n2, n3, n4);
    const int at =
        InsertListItem(m_items, m_nSel, index, text, n1, n2, n3, n4, ListBoxProto(*this));
    if (at >= 0) ShiftOnInsert(m_nMouseOn, at);
    return at;
}

int CQorListBox::AddItem(const std::string& text, int n1, int n2, int n3, int n4) {
    QOR_NOTE("AddItem", text, n1, n2, n3, n4);
    return InsertListItem(m_items, m_nSel, static_cast<int>(m_items.size()), text, n1, n2, n3, n4,
                          ListBoxProto(*this));
}

void CQorListBox::RemoveAllItem() {
    QOR_NOTE("RemoveAllItem");
    m_items.clear();
    m_nSel = m_nMouseOn = -1;
}

int CQorListBox::RemoveItem(int index) {
    QOR_NOTE("RemoveItem", index);
    const int left = RemoveListItem(m_items, m_nSel, index);
    if (left >= 0) ShiftOnRemove(m_nMouseOn, index);
    return left;
}

void CQorListBox::RemoveItemByText(const std::string& text) {
    QOR_NOTE("RemoveItemByText", text);
    const int index = FindText(m_items, text);
    if (RemoveListItem(m_items, m_nSel, index) >= 0) ShiftOnRemove(m_nMouseOn, index);
}

void CQorListBox::SetSel(int index, bool notify) {
    QOR_NOTE("SetSel", index, notify);
    if (InRange(index, m_items.size())) m_nSel = index;
}

// The colour setters change the colour that new items get; with `all` the
// items already in the list take it too.
void CQorListBox::SetItemTextColor(unsigned int color, bool all) {
    QOR_NOTE("SetItemTextColor", color, all);
    m_nTextColor = color;
    if (all) {
        for (QorListItem& item : m_items) item.textColor = color;
    }
}

void CQorListBox::SetItemTextBcColor(unsigned int color, bool all) {
    QOR_NOTE("SetItemTextBcColor", color, all);
    m_nTextBcColor = color;
    if (all) {
        for (QorListItem& item : m_items) item.textBcColor = color;
    }
}

void CQorListBox::SetItemBkColor(unsigned int color, bool all) {
    QOR_NOTE("SetItemBkColor", color, all);
    m_nBkColor = color;
    if (all) {
        for (QorListItem& item : m_items) item.bkColor = color;
    }
}

void CQorListBox::SetItemTextAlign(unsigned int align) {
    QOR_NOTE("SetItemTextAlign", align);
    m_nAlign = align;
}

void CQorListBox::SetItemHeight(int height) {
    QOR_NOTE("SetItemHeight", height);
    if (height >= 0) m_nItemHeight = height;
}

int CQorListBox::GetCurrentSel() {
    QOR_NOTE("GetCurrentSel");
    return m_nSel;
}

int CQorListBox::GetCurrentMouseOn() {
    QOR_NOTE("GetCurrentMouseOn");
    return m_nMouseOn;
}

void CQorListBox::GetSelText(std::string& out) {
    QOR_NOTE("GetSelText");
    if (InRange(m_nSel, m_items.size())) out = m_items[m_nSel].text;
}

void CQorListBox::GetItemText(int index, std::string& out) {
    QOR_NOTE("GetItemText", index);
    if (InRange(index, m_items.size())) out = m_items[index].text;
}

int CQorListBox::GetItemsCount() {
    QOR_NOTE("GetItemsCount");
    return static_cast<int>(m_items.size());
}

void CQorListBox::SetItemColor(int index, unsigned int text, unsigned int textBc, unsigned int bk,
                               unsigned int sel) {
    QOR_NOTE("SetItemColor", index, text, textBc, bk, sel);
    if (!InRange(index, m_items.size())) return;
    QorListItem& item = m_items[index];
    item.textColor = text;
    item.textBcColor = textBc;
    item.bkColor = bk;
    item.selColor = sel;
}

void CQorListBox::SetItemImage(const char* image, bool stretch) {
    QOR_NOTE("SetItemImage", image, stretch);
    m_strImage = image ? image : "";
    m_bImageStretch = stretch;
}

void CQorListBox::SetItemSelectFx(const char* fx) {
    QOR_NOTE("SetItemSelectFx", fx);
    m_strSelectFx = fx ? fx : "";
}

void CQorListBox::OnLButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDown(x, y);
    ClickRow(*this, m_nSel, m_items.size(), y);
}

// ---- CQorListCtrl ----

const char* CQorListCtrl::GetWndClassName() {
    return "CQorListCtrl";
}

int CQorListCtrl::InsertColumn(int index, const std::string& title, int width) {
    QOR_NOTE("InsertColumn", index, title, width);
    if (index < 0 || static_cast<size_t>(index) > m_columns.size()) return -1;
    m_columns.insert(m_columns.begin() + index, Column{title, width});
    // Every row keeps one text per column.
    for (std::vector<std::string>& row : m_rows) row.insert(row.begin() + index, std::string());
    return index;
}

int CQorListCtrl::InsertItem(int index, int data) {
    QOR_NOTE("InsertItem", index, data);
    if (index < 0 || static_cast<size_t>(index) > m_rows.size()) return -1;
    m_rows.insert(m_rows.begin() + index, std::vector<std::string>(m_columns.size()));
    m_rowData.insert(m_rowData.begin() + index, data);
    ShiftOnInsert(m_nSel, index);
    return index;
}

int CQorListCtrl::SetSubItem(int item, int sub, const std::string& text) {
    QOR_NOTE("SetSubItem", item, sub, text);
    if (!InRange(item, m_rows.size()) || !InRange(sub, m_rows[item].size())) return -1;
    m_rows[item][sub] = text;
    return 0;
}

int CQorListCtrl::GetSelectItem() {
    QOR_NOTE("GetSelectItem");
    return m_nSel;
}

void CQorListCtrl::DeleteAllItem() {
    QOR_NOTE("DeleteAllItem");
    m_rows.clear();
    m_rowData.clear();
    m_nSel = -1;
}

void CQorListCtrl::DeleteItem(int item) {
    QOR_NOTE("DeleteItem", item);
    if (!InRange(item, m_rows.size())) return;
    m_rows.erase(m_rows.begin() + item);
    m_rowData.erase(m_rowData.begin() + item);
    ShiftOnRemove(m_nSel, item);
}

int CQorListCtrl::GetItemCount() {
    QOR_NOTE("GetItemCount");
    return static_cast<int>(m_rows.size());
}

const std::string& CQorListCtrl::GetSubItemText(int item, int sub) {
    QOR_NOTE("GetSubItemText", item, sub);
    static const std::string kNoText;
    if (!InRange(item, m_rows.size()) || !InRange(sub, m_rows[item].size())) return kNoText;
    return m_rows[item][sub];
}

void CQorListCtrl::SelectItem(int item) {
    QOR_NOTE("SelectItem", item);
    if (InRange(item, m_rows.size())) m_nSel = item;
}

void CQorListCtrl::OnLButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDown(x, y);
    ClickRow(*this, m_nSel, m_rows.size(), y);
}

// ---- CQorListCtrl2 ----

namespace {

// A cell is ours to touch only while the GUI still lists it under its id:
// someone else may have deleted it (a script, a layout reload).
bool IsLive(const CQorWnd* cell, int id) {
    return cell && QorSim::FindWnd(id) == cell;
}

// Cells are children of the control for the hierarchy's sake, but the control
// frees them itself, so they are attached as not owned by the parent (which
// also keeps DestroyWnd and layout reloads of the control off them).
void Adopt(CQorListCtrl2* owner, CQorWnd* cell) {
    owner->AttachChild(cell, false);
    cell->SetOwnedByRow();
}

void PushCell(CQorListCtrl2::Row& row, size_t at, CQorWnd* cell) {
    row.cells.insert(row.cells.begin() + at, cell);
    row.cellIds.insert(row.cellIds.begin() + at, cell ? cell->GetWndID() : 0);
}

// Created like any window the GUI places, so that it tells of its end.
CQorWnd* MakePlainCell(CQorListCtrl2* owner) {
    CQorWnd* cell = CQorWndClass::CreateQorWndobject("CQorWnd");
    if (!cell) return nullptr;
    cell->CreateWnd("", 0, 0, 0, 0, 0, nullptr, "", 0, 0);
    Adopt(owner, cell);
    return cell;
}

CQorWnd* MakeResCell(CQorListCtrl2* owner, const char* res) {
    if (!res || !*res) return nullptr;
    CQorWnd* cell = new CQorWnd;
    if (!cell->Create(res, owner)) {
        delete cell;
        return nullptr;
    }
    Adopt(owner, cell);
    return cell;
}

}  // namespace

CQorListCtrl2::CQorListCtrl2() = default;

CQorListCtrl2::~CQorListCtrl2() {
    std::vector<Row> rows;
    rows.swap(m_rows);
    for (Row& row : rows) FreeRow(row);
}

const char* CQorListCtrl2::GetWndClassName() {
    return "CQorListCtrl2";
}

void CQorListCtrl2::FreeRow(Row& row) {
    // Take the cells out first: a cell's last event may reach back into us.
    std::vector<CQorWnd*> cells;
    std::vector<int> ids;
    cells.swap(row.cells);
    ids.swap(row.cellIds);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (IsLive(cells[i], ids[i]) && !cells[i]->IsGoing()) delete cells[i];
    }
}

int CQorListCtrl2::InsertColumn(int index, int width) {
    QOR_NOTE("InsertColumn", index, width);
    if (index < 0 || static_cast<size_t>(index) > m_columnWidths.size()) return -1;
    m_columnWidths.insert(m_columnWidths.begin() + index, width);
    // Every row keeps one cell per column; the new column's cells are plain.
    for (Row& row : m_rows) PushCell(row, static_cast<size_t>(index), MakePlainCell(this));
    return index;
}

int CQorListCtrl2::InsertItem(int index, int height) {
    QOR_NOTE("InsertItem", index, height);
    if (index < 0 || static_cast<size_t>(index) > m_rows.size()) return -1;
    Row row{height, {}, {}};
    for (size_t c = 0; c < m_columnWidths.size(); ++c) PushCell(row, c, MakePlainCell(this));
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ShiftOnInsert(m_nSel, index);
    return index;
}

int CQorListCtrl2::InsertItemFromRes(int index, const char* res) {
    QOR_NOTE("InsertItemFromRes", index, res);
    if (index < 0 || static_cast<size_t>(index) > m_rows.size()) return -1;
    Row row{0, {}, {}};
    for (size_t c = 0; c < m_columnWidths.size(); ++c) {
        CQorWnd* cell = MakeResCell(this, res);
        if (cell) row.height = std::max(row.height, cell->GetQorWndHeight());
        PushCell(row, c, cell);
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ShiftOnInsert(m_nSel, index);
    return index;
}

void CQorListCtrl2::SetItemHeight(int item, int height) {
    QOR_NOTE("SetItemHeight", item, height);
    if (InRange(item, m_rows.size())) m_rows[item].height = height;
}

CQorWnd* CQorListCtrl2::GetSubItem(int item, int sub) {
    QOR_NOTE("GetSubItem", item, sub);
    if (!InRange(item, m_rows.size()) || !InRange(sub, m_rows[item].cells.size())) return nullptr;
    const Row& row = m_rows[item];
    return IsLive(row.cells[sub], row.cellIds[sub]) ? row.cells[sub] : nullptr;
}

// One item (and at most one cell of it) is selected at a time; `from` asks
// for a selection at or after that index, as when iterating selections.
int CQorListCtrl2::GetSelectItem(int from) {
    QOR_NOTE("GetSelectItem", from);
    return (m_nSel >= 0 && m_nSel >= from) ? m_nSel : -1;
}

int CQorListCtrl2::GetSelectSubItem(int item, int from) {
    QOR_NOTE("GetSelectSubItem", item, from);
    return (m_nSel >= 0 && item == m_nSel && m_nSelSub >= 0 && m_nSelSub >= from) ? m_nSelSub : -1;
}

void CQorListCtrl2::DeleteAllItem() {
    QOR_NOTE("DeleteAllItem");
    std::vector<Row> rows;
    rows.swap(m_rows);
    m_nSel = m_nSelSub = -1;
    for (Row& row : rows) FreeRow(row);
}

void CQorListCtrl2::DeleteAllItemAndWidth() {
    QOR_NOTE("DeleteAllItemAndWidth");
    std::vector<Row> rows;
    rows.swap(m_rows);
    m_columnWidths.clear();
    m_nSel = m_nSelSub = -1;
    for (Row& row : rows) FreeRow(row);
}

void CQorListCtrl2::DeleteItem(int item) {
    QOR_NOTE("DeleteItem", item);
    if (!InRange(item, m_rows.size())) return;
    Row row = std::move(m_rows[item]);
    m_rows.erase(m_rows.begin() + item);
    if (m_nSel == item) m_nSelSub = -1;
    ShiftOnRemove(m_nSel, item);
    FreeRow(row);
}

int CQorListCtrl2::GetItemCount() {
    QOR_NOTE("GetItemCount");
    return static_cast<int>(m_rows.size());
}

int CQorListCtrl2::GetSubItemCount() {
    QOR_NOTE("GetSubItemCount");
    return static_cast<int>(m_columnWidths.size());
}

void CQorListCtrl2::SelectItem(int item) {
    QOR_NOTE("SelectItem", item);
    if (!InRange(item, m_rows.size())) return;
    m_nSel = item;
    m_nSelSub = -1;  // the whole item, no cell in particular
}

void CQorListCtrl2::SelectSubItem(int item, int sub) {
    QOR_NOTE("SelectSubItem", item, sub);
    if (!InRange(item, m_rows.size()) || !InRange(sub, m_rows[item].cells.size())) return;
    m_nSel = item;
    m_nSelSub = sub;
}

void CQorListCtrl2::ResetSelect() {
    QOR_NOTE("ResetSelect");
    m_nSel = m_nSelSub = -1;
}

// Empties the list for refilling: the items and the selection go, the
// columns stay (DeleteAllItemAndWidth drops those too).
void CQorListCtrl2::ResetItem() {
    QOR_NOTE("ResetItem");
    std::vector<Row> rows;
    rows.swap(m_rows);
    m_nSel = m_nSelSub = -1;
    for (Row& row : rows) FreeRow(row);
}
