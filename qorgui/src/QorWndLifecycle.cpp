// Creating a window from a layout file or from parameters, destroying it,
// rebuilding and copying it, and its accelerator keys.
//
// Every event goes out last, or is followed by a check that the window still
// lives: a script handler may delete or destroy the window it is told about.

#include <algorithm>

#include "QorLayout.h"

using QorGuiPriv::IsLiveWnd;
using QorGuiPriv::WndArg;

namespace {

// A parent pointer that is no live window is taken as none.
CQorWnd* LiveOrNull(CQorWnd* wnd) {
    return IsLiveWnd(wnd) ? wnd : nullptr;
}

}  // namespace

bool CQorWnd::PutLayout(const QorWndDesc& desc, const char* resFile) {
    const int id = m_nID;
    DropLayout();  // may raise events
    if (!IsLiveWnd(this, id)) return false;
    std::vector<CQorWnd*> made;
    std::vector<int> ids;
    QorWndBuilder::BuildChildren(*this, desc, made, ids);
    m_resWnds.swap(made);
    m_resWndIds.swap(ids);
    m_strResFile = resFile ? resFile : "";
    return true;
}

void CQorWnd::RaiseCreated(int id, const char* resFile) {
    if (m_pPyHandler) {
        m_pPyHandler->OnCreate(id);
    } else {
        OnCreate();
    }
    if (!resFile || !IsLiveWnd(this, id) || !m_bCreated) return;
    if (m_pPyHandler) {
        m_pPyHandler->OnResCreate(id, resFile);
    } else {
        OnResCreate(resFile);
    }
}

// Loads the layout into this window: the file's top object describes the
// window itself (its class is not changed), the objects under it become
// its children. The window moves under `pParent`, or to the top level.
// 1 when created; 0 for a missing or bad file or a parent inside the window.
int CQorWnd::Create(const char* szResFile, CQorWnd* pParent) {
    QOR_NOTE("Create", szResFile, WndArg(pParent));
    pParent = LiveOrNull(pParent);
    QorWndDesc desc;
    if (!ReadLayout(szResFile, desc)) return 0;
    if (!m_bSubWindow && !CanLiveUnder(pParent)) return 0;
    const int id = m_nID;
    if (!PutLayout(desc, szResFile)) return 0;
    QorWndBuilder::Apply(*this, desc, true);
    MoveUnder(pParent);
    m_bCreated = true;
    RaiseCreated(id, szResFile);
    return 1;
}

// The integers, in order:
//   n1, n2  left and top within the parent (on the screen at the top level)
//   n3, n4  width and height; negative ones count as 0
//   n5      style bits
//   n6      group id
//   n7      flags: 1 starts the window hidden, 2 starts it disabled
// szText is the window's text; szText2, when not empty, names a layout file
// whose children are built under the window (the file's top object only
// gives them a home: the parameters describe the window itself).
// 1 when created; 0 for a layout that cannot be read or a parent inside the window.
int CQorWnd::CreateWnd(const char* szText, int n1, int n2, int n3, int n4, int n5, CQorWnd* pParent,
                       const char* szText2, int n6, int n7) {
    QOR_NOTE("CreateWnd", szText, n1, n2, n3, n4, n5, WndArg(pParent), szText2, n6, n7);
    pParent = LiveOrNull(pParent);
    const bool withLayout = szText2 && *szText2;
    QorWndDesc desc;
    if (withLayout && !ReadLayout(szText2, desc)) return 0;
    if (!m_bSubWindow && !CanLiveUnder(pParent)) return 0;
    const int id = m_nID;
    if (!PutLayout(withLayout ? desc : QorWndDesc{}, withLayout ? szText2 : nullptr)) return 0;

    m_strText = szText ? szText : "";
    m_rc = tagRECT{n1, n2, QorGuiPriv::WrapAdd(n1, std::max(n3, 0)),
                   QorGuiPriv::WrapAdd(n2, std::max(n4, 0))};
    PlaceScrollBars();
    m_nStyle = static_cast<unsigned int>(n5);
    m_nGroupID = n6;
    m_bShow = (n7 & 1) == 0;
    m_bEnable = (n7 & 2) == 0;
    MoveUnder(pParent);
    m_bCreated = true;
    RaiseCreated(id, withLayout ? szText2 : nullptr);
    return 1;
}

// Takes down what creating made: the layout's windows go, the window object
// stays (and can be created again). 1 when it was created, else 0.
int CQorWnd::DestroyWnd() {
    QOR_NOTE("DestroyWnd");
    if (!m_bCreated) return 0;
    const int id = m_nID;
    if (m_pPyHandler) {
        m_pPyHandler->OnPreDestroy(id);
    } else {
        OnPreDestroy();
    }
    // Deleted, or destroyed by a nested call, while it was told.
    if (!IsLiveWnd(this, id) || !m_bCreated) return 1;
    m_bCreated = false;
    m_bWasDestroyed = true;
    DropLayout();
    if (!IsLiveWnd(this, id)) return 1;
    m_strResFile.clear();
    if (m_pPyHandler) m_pPyHandler->OnDestroyed(id);
    return 1;
}

// Rebuilds the window from a layout where it stands: the old layout's
// windows go, the file's describe the window anew. 1, or 0 when the file
// cannot be read (the window is then left as it was).
int CQorWnd::ReCreateRes(const char* szRes) {
    QOR_NOTE("ReCreateRes", szRes);
    QorWndDesc desc;
    if (!ReadLayout(szRes, desc)) return 0;
    const int id = m_nID;
    if (!PutLayout(desc, szRes)) return 0;
    QorWndBuilder::Apply(*this, desc, true);
    m_bCreated = true;
    if (m_pPyHandler) {
        m_pPyHandler->OnResCreate(id, szRes);
    } else {
        OnResCreate(szRes);
    }
    return 1;
}

// Takes every attribute of the source but its name, id, place and handler;
// a deep copy also replaces the layout's windows with copies of the
// source's children (down to the layout depth). 1, or 0 for no source or
// the window itself.
int CQorWnd::CopyFromWnd(CQorWnd* pSrc, bool bDeep) {
    QOR_NOTE("CopyFromWnd", WndArg(pSrc), bDeep);
    if (!IsLiveWnd(pSrc) || pSrc == this) return 0;
    // All of it first: a deep copy drops our layout, which may hold the source.
    const QorWndDesc desc = QorWndBuilder::Describe(*pSrc, bDeep);
    if (bDeep && !PutLayout(desc, desc.resFile.c_str())) return 0;
    QorWndBuilder::Apply(*this, desc, false);
    if (desc.created) m_bCreated = true;
    return 1;
}

// ---- accelerator keys ----

// One key per combination of modifiers: registering it again replaces the value.
void CQorWnd::RegisterAccelKey(bool bCtrl, bool bAlt, bool bShift, unsigned char key,
                               unsigned int value, bool bFlag4, bool bGlobal) {
    QOR_NOTE("RegisterAccelKey", bCtrl, bAlt, bShift, key, value, bFlag4, bGlobal);
    for (AccelKey& a : m_accelKeys) {
        if (a.ctrl == bCtrl && a.alt == bAlt && a.shift == bShift && a.key == key) {
            a.value = value;
            a.flag4 = bFlag4;
            return;
        }
    }
    m_accelKeys.push_back(AccelKey{bCtrl, bAlt, bShift, key, value, bFlag4});
}

void CQorWnd::UnRegisterAccelKey(bool bCtrl, bool bAlt, bool bShift, unsigned char key,
                                 bool bGlobal) {
    QOR_NOTE("UnRegisterAccelKey", bCtrl, bAlt, bShift, key, bGlobal);
    m_accelKeys.erase(std::remove_if(m_accelKeys.begin(), m_accelKeys.end(),
                                     [&](const AccelKey& a) {
                                         return a.ctrl == bCtrl && a.alt == bAlt &&
                                                a.shift == bShift && a.key == key;
                                     }),
                      m_accelKeys.end());
}
