#pragma once
// The window class of the GUI library and its factory.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QorGUI/IQorGUIScriptHandler.h"
#include "QorGUI/QorGUIDefs.h"

class CQorScrollBar;
struct QorWndDesc;  // the GUI's own description of a window tree

class QORGUI_API CQorWnd {
public:
    CQorWnd();
    CQorWnd(const CQorWnd&) = delete;
    CQorWnd& operator=(const CQorWnd&) = delete;

    // ---- virtual operations, in slot order ----
    virtual const char* GetWndClassName();
    virtual void OnChildMsg(CTRL_MSG cm);
    virtual void OnHeld(int xScreen, int yScreen);
    virtual TPos OnDrag(TPos from, TPos to);
    virtual void OnActive(bool active);
    virtual void OnCreate();
    virtual void OnResCreate(const char* szResInfo);
    virtual void OnChildCreate();
    virtual void OnParentWndMoved(int x, int y);
    virtual void OnWndMoved(int x, int y);
    virtual void OnWndShow(bool show);
    virtual int OnPreShowtMouseDesc();
    virtual void OnPreDestroy();
    virtual void OnChar(int ch, int flags);
    virtual int OnCommand(unsigned int cmd, unsigned int param);
    virtual void OnImeChar(unsigned int ch, unsigned int flags);
    virtual void OnKeyDown(unsigned int key, unsigned int flags);
    virtual void OnKeyUp(unsigned int key, unsigned int flags);
    virtual void OnLButtonDBClick(unsigned int x, unsigned int y);
    virtual void OnLButtonDown(unsigned int x, unsigned int y);
    virtual void OnLButtonUp(unsigned int x, unsigned int y);
    virtual void OnMButtonDBClick(unsigned int keys, unsigned int x, unsigned int y);
    virtual void OnMButtonDown(unsigned int keys, unsigned int x, unsigned int y);
    virtual void OnMButtonUp(unsigned int keys, unsigned int x, unsigned int y);
    virtual void OnMouseMove(unsigned int x, unsigned int y);
    virtual void OnMouseWheel(unsigned int keys, short delta, unsigned int x, unsigned int y);
    virtual void OnRButtonDBClick(unsigned int x, unsigned int y);
    virtual void OnRButtonDown(unsigned int x, unsigned int y);
    virtual void OnRButtonUp(unsigned int x, unsigned int y);
    virtual bool OnSetCursor();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual ~CQorWnd();
    virtual int DestroyWnd();
    virtual int CreateWnd(const char* szText, int n1, int n2, int n3, int n4, int n5,
                          CQorWnd* pParent, const char* szText2, int n6, int n7);
    virtual void SetStyle(unsigned int style);
    virtual bool IsHookShortcut(unsigned int key, int v2, int v3);
    virtual void EnableWindow(bool enable);
    virtual void ShowQorWnd(bool show);
    virtual void ShowQorWndToTop();
    virtual void SetWindowRect(const tagRECT& rc);
    virtual void OnSetWindowRect();
    virtual void SetQorWndText(const std::string& text);
    virtual const std::string& GetQorWndText();
    virtual void SetWndTextColor(TEXT_COLOR_SEL sel, unsigned int color);
    virtual unsigned int GetWndTextColor(TEXT_COLOR_SEL sel);
    virtual void SetWndTextBcColor(TEXT_COLOR_SEL sel, unsigned int color);
    virtual unsigned int GetWndTextBcColor(TEXT_COLOR_SEL sel);
    virtual CQorWnd* GetResWnd(int index);
    virtual void DrawWndBackground();

    // ---- identity and script handler ----
    int GetWndID() const { return m_nID; }
    void RegisterPyHandler(IQorGUIScriptHandler* handler);
    IQorGUIScriptHandler* GetPyHandler() const { return m_pPyHandler; }

    // ---- lifecycle and resources ----
    int Create(const char* szResFile, CQorWnd* pParent);
    int ReCreateRes(const char* szRes);
    int CopyFromWnd(CQorWnd* pSrc, bool bDeep);
    void RegisterAccelKey(bool bCtrl, bool bAlt, bool bShift, unsigned char key, unsigned int value,
                          bool bFlag4, bool bGlobal);
    void UnRegisterAccelKey(bool bCtrl, bool bAlt, bool bShift, unsigned char key, bool bGlobal);

    // ---- messaging and hierarchy ----
    int SendMessageA(unsigned int msg, unsigned int wParam, int lParam);
    void SendMsgToParent(CTRL_MSG cm);
    CQorWnd* GetRootWnd();
    CQorWnd* GetModuleWnd();
    CQorWnd* GetParent();
    CQorWnd* GetDlgChild(const std::string& name);
    bool GetDlgChild(CQorWnd& child, const std::string& name);
    CQorScrollBar* GetHScrollBar();
    CQorScrollBar* GetVScrollBar();

    // ---- attributes ----
    unsigned int GetStyle();
    void AddStyle2AllChild(unsigned int bits);
    void AddStyle(unsigned int bits);
    int GetFontSize();
    const char* GetFontName();
    int GetGroupID();
    void SetGroupID(int id);
    const char* GetMouseOverDesc();
    void SetMouseOverDesc(const char* desc);
    const char* GetMsgFx(EMsgFx kind);
    void SetMsgFx(EMsgFx kind, const char* fx);
    unsigned int GetLockFlag();
    void SetLockFlag(unsigned int flag);
    void SetActive();
    void SetFocus();
    int GetQorWndWidth();
    int GetQorWndHeight();
    bool IsActive();
    bool IsEnable();
    bool IsShow();
    bool IsCreated();
    bool SetFont(const char* name, unsigned int size);
    void SetTransparent(float value);
    float GetTransparent();
    void FadeQorWnd(bool fadeIn, unsigned int duration);

    // ---- geometry ----
    void WndToScreen(tagRECT& rc);
    void ScreenToWnd(tagRECT& rc);
    TPos GetCursorPos();
    void GetWindowRect(tagRECT& rc);

    // ---- the GUI's own bookkeeping (not used by scripts) ----
    const std::string& GetWndName() const { return m_strName; }
    void SetWndName(const std::string& name) { m_strName = name; }
    const std::vector<CQorWnd*>& GetChildren() const { return m_children; }
    void AttachChild(CQorWnd* child, bool owned);  // child gets this parent
    void DetachFromParent();
    const tagRECT& GetRect() const { return m_rc; }  // relative to the parent
    bool IsOwnedByParent() const { return m_bOwnedByParent; }
    // A list's cell: its row deletes it, as a parent deletes the children it owns.
    void SetOwnedByRow() { m_bOwnedByRow = true; }
    // For the GUI's input (hit-testing, gestures): read without a journal entry.
    bool IsShownFlag() const { return m_bShow; }
    bool IsEnabledFlag() const { return m_bEnable; }
    bool IsSubWindow() const { return m_bSubWindow; }  // a scroll bar inside its window
    // Its deletion has begun: its end is being told, or what it owns taken down.
    bool IsGoing() const { return m_going != Going::No; }
    // Whether deleting it now tells its handler of its end (TellEnd).
    bool TellsItsEnd() const {
        return m_pPyHandler && (m_bCreated || m_bSubWindow ||
                                (m_bWasDestroyed && (m_bOwnedByParent || m_bOwnedByRow)));
    }
    CQorWnd* GetParentWnd() const { return m_pParent; }
    tagRECT GetScreenRect() const;  // the rectangle on the screen
    // A control telling its parents of something (a check button ticked):
    // the message climbs as the parent's default handling passes it on.
    void TellParent(CTRL_MSG cm) { ChildMsgToParent(cm); }

protected:
    int m_nID;
    IQorGUIScriptHandler* m_pPyHandler = nullptr;
    CQorWnd* m_pParent = nullptr;
    std::vector<CQorWnd*> m_children;
    bool m_bOwnedByParent = false;
    std::string m_strName;
    std::string m_strText;
    std::string m_strResFile;
    tagRECT m_rc{0, 0, 0, 0};
    unsigned int m_nStyle = 0;
    unsigned int m_nLockFlag = 0;
    std::string m_strFontName = "SimSun";
    int m_nFontSize = 12;
    int m_nGroupID = 0;
    std::string m_strMouseOverDesc;
    std::map<int, std::string> m_msgFx;
    std::map<uint32_t, unsigned int> m_textColor;
    std::map<uint32_t, unsigned int> m_textBcColor;
    float m_fTransparent = 1.0f;
    bool m_bShow = true;
    bool m_bEnable = true;
    bool m_bActive = false;
    bool m_bCreated = false;
    bool m_bFocus = false;
    TPos m_cursor{0, 0};
    std::vector<CQorWnd*> m_resWnds;
    struct AccelKey {
        bool ctrl, alt, shift;
        unsigned char key;
        unsigned int value;
        bool flag4;
    };
    std::vector<AccelKey> m_accelKeys;
    std::unique_ptr<CQorScrollBar> m_pHScrollBar;
    std::unique_ptr<CQorScrollBar> m_pVScrollBar;

    void MakeScrollBars();  // every window but a scroll bar has two
    void DeleteOwnedChildren();

private:
    friend class QorWndBuilder;  // layouts and copies fill windows field by field

    bool m_bSubWindow = false;     // a scroll bar inside its window: no child, never moved
    bool m_bWasDestroyed = false;  // created once, then destroyed: it still has an end to tell of
    bool m_bOwnedByRow = false;
    // How far its deletion got. TornDown: its end told and what it owned
    // gone, so that deleting it only frees it.
    enum class Going : unsigned char { No, Begun, Told, TornDown };
    Going m_going = Going::No;
    std::vector<int> m_resWndIds;  // ids of m_resWnds, to tell the windows still alive

    bool CanLiveUnder(const CQorWnd* parent) const;  // false for itself or a descendant
    void MoveUnder(CQorWnd* parent);                 // null: top level
    void DropLayout();                               // the windows the last layout made
    void ChildMsgToParent(CTRL_MSG cm);              // the parent's child-message handling
    void SetShown(bool show);                        // raises OnWndShow on a change
    void PlaceScrollBars();
    TPos ScreenOrigin() const;  // where the window's top left corner is on the screen
    bool PutLayout(const QorWndDesc& desc, const char* resFile);  // false: we died
    void RaiseCreated(int id, const char* resFile);
    void TellEnd();                      // OnPreDestroy, to the handler or our own handling
    void LetChildrenGo();                // the children left go to the top level, owned by nobody
    static void TearDown(CQorWnd& top);  // all but the freeing of `top`, without recursion
};

class QORGUI_API CQorWndClass {
public:
    // A new window of the named class ("CQorWnd", "CQorListBox", ...), or null.
    static CQorWnd* CreateQorWndobject(const char* type);
};
