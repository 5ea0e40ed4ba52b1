#pragma once
// The control classes of the GUI library.

#include <set>
#include <string>
#include <vector>

#include "QorGUI/QorWnd.h"

// Where lists, tables and trees put their rows (the picture draws them so):
// below a heading strip, a fixed height each, in window coordinates. A tree
// indents each level and draws a node's expander before its text.
namespace QorRows {
constexpr int kTop = 24, kHeight = 13;
constexpr int kTextLeft = 6, kIndent = 12, kMarkWidth = 10;
// The row under y, or -1 above the rows.
inline int At(int y) {
    return y < kTop ? -1 : (y - kTop) / kHeight;
}
inline int Middle(int row) {
    return kTop + row * kHeight + kHeight / 2;
}
// Whether a player sees the row's middle in a window this high: the
// stand-in scrolls no list, so a row below it cannot be clicked.
inline bool Shown(int row, int height) {
    return row >= 0 && Middle(row) < height;
}
// What a list control tells its parents when a player's click changed its
// selection (a check button tells 1): CTRL_MSG{list, kMsgSelected, row, 0}.
constexpr unsigned int kMsgSelected = 2;
}  // namespace QorRows

class QORGUI_API CQorFlashWnd : public CQorWnd {
public:
    const char* GetWndClassName() override;
    virtual void SetFlashTime(unsigned int period, int count, unsigned char flag);
    virtual void StopFlash();

    unsigned int m_nFlashPeriod = 0;
    int m_nFlashCount = 0;
    unsigned char m_nFlashFlag = 0;
    bool m_bFlashing = false;
};

class QORGUI_API CQorEditBox : public CQorWnd {
public:
    const char* GetWndClassName() override;
    void SetQorWndText(const std::string& text) override;
    virtual void SetMaxTextLenght(int len);
    virtual int GetMaxTextLenght();
    virtual void InsertStr(const char* text);
    virtual void Select(int from, int to);
    virtual void DisableIme(bool disable);
    virtual int GetLineCount(int from);
    virtual void SetEnableAutoChangeLine(int enable);
    virtual void OnMatchMaxTextLength();
    // The box's own typing: a character goes in at the caret (over the
    // selection), and the editing keys move the caret or delete. A script
    // window gets them when it hands the event on to the base handling;
    // one that does not keeps the box from typing it (a filter).
    void OnChar(int ch, int flags) override;
    void OnImeChar(unsigned int ch, unsigned int flags) override;
    void OnKeyDown(unsigned int key, unsigned int flags) override;
    // A click puts the caret at the character boundary nearest the point.
    void OnLButtonDown(unsigned int x, unsigned int y) override;
    // Where the text starts and how wide its characters are, as the picture
    // draws them (11-point text: a byte character 7 points, a GBK one 11).
    static constexpr int kTextLeft = 5, kCharWidth = 7, kWideCharWidth = 11;
    int CaretAt(int x) const;  // the byte position a click at x puts the caret at

    int m_nMaxTextLen = 0;  // 0: no limit
    int m_nSelFrom = 0;
    int m_nSelTo = 0;
    int m_nCaret = 0;
    bool m_bImeDisabled = false;
    int m_nAutoChangeLine = 0;

private:
    void Type(const std::string& piece);
};

class QORGUI_API CQorCheckButton : public CQorWnd {
public:
    const char* GetWndClassName() override;
    void SetCheck(int state);
    int GetCheck();
    virtual void OnCheck(int state);

    int m_nCheck = 0;
};

struct QorListItem {
    std::string text;
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    unsigned int textColor = 0, textBcColor = 0, bkColor = 0, selColor = 0;
};

class QORGUI_API CQorComboBox : public CQorWnd {
public:
    const char* GetWndClassName() override;
    int InsertItem(int index, const std::string& text, int n1, int n2, int n3, int n4);
    virtual int AddItem(const std::string& text, int n1, int n2, int n3, int n4);
    virtual void RemoveAllItem();
    int RemoveItem(int index);
    void RemoveItemByText(const std::string& text);
    int GetItemNum();
    void SetItemHeight(int height);
    int GetCurrentSel();
    void SetSel(int index, bool notify);
    void GetSelText(std::string& out);
    virtual void GetItemText(int index, std::string& out);
    // A click on the box opens its list below it (a row kHeight high each,
    // over every other window) or closes it; one on a row of the open list
    // selects it, telling the parents as a list does, and closes it. A
    // press anywhere else closes it too.
    void OnLButtonDown(unsigned int x, unsigned int y) override;
    void Drop(bool open);
    // The open list's row at a point in the box's coordinates, or -1.
    int DroppedRowAt(long long x, long long y) const;

    std::vector<QorListItem> m_items;
    int m_nItemHeight = 16;
    int m_nSel = -1;
    bool m_bDropped = false;
};

class QORGUI_API CQorListCtrl : public CQorWnd {
public:
    const char* GetWndClassName() override;
    int InsertColumn(int index, const std::string& title, int width);
    int InsertItem(int index, int data);
    int SetSubItem(int item, int sub, const std::string& text);
    int GetSelectItem();
    void DeleteAllItem();
    void DeleteItem(int item);
    int GetItemCount();
    const std::string& GetSubItemText(int item, int sub);
    void SelectItem(int item);
    void OnLButtonDown(unsigned int x, unsigned int y) override;  // selects the row

    struct Column {
        std::string title;
        int width;
    };
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<int> m_rowData;
    int m_nSel = -1;
};

class QORGUI_API CQorListCtrl2 : public CQorWnd {
public:
    CQorListCtrl2();
    ~CQorListCtrl2() override;
    const char* GetWndClassName() override;
    int InsertColumn(int index, int width);
    int InsertItem(int index, int height);
    int InsertItemFromRes(int index, const char* res);
    void SetItemHeight(int item, int height);
    CQorWnd* GetSubItem(int item, int sub);
    int GetSelectItem(int from);
    int GetSelectSubItem(int item, int from);
    void DeleteAllItem();
    void DeleteAllItemAndWidth();
    void DeleteItem(int item);
    int GetItemCount();
    int GetSubItemCount();
    void SelectItem(int item);
    void ResetSelect();
    void ResetItem();
    void SelectSubItem(int item, int sub);  // what a click on one cell selects

    std::vector<int> m_columnWidths;
    struct Row {
        int height;
        std::vector<CQorWnd*> cells;  // owned; null where a cell has no window
        std::vector<int> cellIds;     // ids of the cells, to tell a cell still alive
    };
    std::vector<Row> m_rows;
    int m_nSel = -1;
    int m_nSelSub = -1;

private:
    void FreeRow(Row& row);
};

class QORGUI_API CQorListBox : public CQorWnd {
public:
    const char* GetWndClassName() override;
    int InsertItem(int index, const std::string& text, int n1, int n2, int n3, int n4);
    virtual int AddItem(const std::string& text, int n1, int n2, int n3, int n4);
    void RemoveAllItem();
    int RemoveItem(int index);
    void RemoveItemByText(const std::string& text);
    void SetSel(int index, bool notify);
    void SetItemTextColor(unsigned int color, bool all);
    void SetItemTextBcColor(unsigned int color, bool all);
    void SetItemBkColor(unsigned int color, bool all);
    void SetItemTextAlign(unsigned int align);
    void SetItemHeight(int height);
    int GetCurrentSel();
    int GetCurrentMouseOn();
    void GetSelText(std::string& out);
    void GetItemText(int index, std::string& out);
    int GetItemsCount();
    void SetItemColor(int index, unsigned int text, unsigned int textBc, unsigned int bk,
                      unsigned int sel);
    void SetItemImage(const char* image, bool stretch);
    void SetItemSelectFx(const char* fx);
    void OnLButtonDown(unsigned int x, unsigned int y) override;  // selects the row

    tagRECT m_rcClient{0, 0, 0, 0};
    std::vector<QorListItem> m_items;
    unsigned int m_nTextColor = 0, m_nTextBcColor = 0, m_nBkColor = 0, m_nAlign = 0;
    int m_nItemHeight = 16;
    int m_nSel = -1;
    int m_nMouseOn = -1;
    std::string m_strImage, m_strSelectFx;
    bool m_bImageStretch = false;
};

struct TreeNode {
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    std::string text;
    unsigned int ascendData = 0;
    unsigned int param = 0;
    bool expanded = false;
    bool selected = false;
    // Where the node last stood among its siblings: checked before use,
    // so that a walk from sibling to sibling does not search for each.
    size_t siblingHint = 0;
};

class QORGUI_API CQorTreeCtrl : public CQorWnd {
public:
    ~CQorTreeCtrl() override;
    const char* GetWndClassName() override;
    // A null parent inserts at the top level. Unknown node pointers are
    // treated as null: the control only ever touches nodes it made.
    TreeNode* InsertNode(TreeNode* parent, const char* text, WND_IMAGE_LIST* img1,
                         WND_IMAGE_LIST* img2, unsigned int ascendData, unsigned int param);
    void DeleteNode(TreeNode* node);
    void DeleteAll();
    void ExpandNode(TreeNode* node, bool expand);
    bool IsExpand(TreeNode* node);
    void SelectNode(TreeNode* node, bool select);
    bool IsSelect(TreeNode* node);
    void SetNodeText(TreeNode* node, const char* text);
    void SetNodeAscendData(TreeNode* node, unsigned int data);
    void SetNodeParam(TreeNode* node, unsigned int param);
    const char* GetNodeText(TreeNode* node);
    TreeNode* GetFirstChildNode(TreeNode* node);  // null: the top level
    TreeNode* GetNextChildNode(TreeNode* node);
    bool IsNode(const TreeNode* node) const { return node && m_nodes.count(node); }
    // What the node events (OnLClickNode and the like) carry for a node: an
    // int, so the low 32 bits of its address. The journal shows nodes so too.
    static int EventValue(const TreeNode* node) {
        return int(uint32_t(reinterpret_cast<uintptr_t>(node)));
    }
    // The first node with this text, depth first; null when there is none.
    TreeNode* FindNode(const std::string& text) const;
    // The nodes a player sees, top to bottom, with their levels: the top
    // level, and the children of every expanded node shown (32 levels deep
    // at most, as the picture draws them).
    struct ShownNode {
        TreeNode* node;
        int level;
    };
    std::vector<ShownNode> ShownNodes() const;
    static constexpr int kMaxShownLevel = 32;
    // A click on a node selects it alone (OnLClickNode), one on its expander
    // opens or closes it (OnNodeExpand); a double click does both
    // (OnLDBClickNode); a right click raises OnRClickNode.
    void OnLButtonDown(unsigned int x, unsigned int y) override;
    void OnLButtonDBClick(unsigned int x, unsigned int y) override;
    void OnRButtonDown(unsigned int x, unsigned int y) override;

    TreeNode m_root;  // the invisible top level
    std::set<const TreeNode*> m_nodes;

private:
    TreeNode* Resolve(TreeNode* node);  // null for unknown pointers
    void FreeSubtree(TreeNode* node);

    // Where the node last answered by a walk sits among its siblings, so that
    // walking a wide level with GetNextChildNode stays linear.
};

class QORGUI_API CQorItemWnd : public CQorWnd {
public:
    const char* GetWndClassName() override;
    void SetSelected(bool selected);
    bool IsSelected() const;

    bool m_bSelected = false;
};

class QORGUI_API CQorRichWnd : public CQorWnd {
public:
    const char* GetWndClassName() override;
    bool AddImageToIconList(int index, const char* image, int width, int height);
    void AddWndText(const char* text);
    void UpPage();
    void DownPage();
    void GetClickItemRect(int x, int y, tagRECT* out);
    void SetRollText(bool roll);
    void SetAutoResetMaxSize(int width, int height);

    struct Icon {
        int index;
        std::string image;
        int width, height;
    };
    std::vector<Icon> m_icons;
    std::vector<std::string> m_lines;
    int m_nPage = 0;
    int m_nLinesPerPage = 10;
    bool m_bRollText = false;
    int m_nMaxWidth = 0, m_nMaxHeight = 0;
};

class QORGUI_API CQorProgress : public CQorWnd {
public:
    const char* GetWndClassName() override;
    void SetFillColor(unsigned int color);
    void SetImageColor(unsigned int color);

    // read and written directly by the script layer
    int m_nPos = 0;
    int m_nStep = 1;
    int m_nRangeMin = 0;
    int m_nRangeMax = 100;
    tagRECT m_rcFillArea{0, 0, 0, 0};
    unsigned int m_nFillColor = 0;
    unsigned int m_nImageColor = 0;
};

class QORGUI_API CQorScrollBar : public CQorWnd {
public:
    CQorScrollBar();  // a scroll bar has no scroll bars of its own
    const char* GetWndClassName() override;
    void SetRange(int range);
    void SetPage(int page);
    void SetPos(int pos);
    virtual void OnPosChanged();

    // read directly by the script layer
    int m_nRange = 0;
    int m_nPage = 0;
    float m_fPos = 0.0f;

private:
    void RaisePosChanged();  // to the script handler if installed, else our own
};
