/*
 * Turns window events into virtual calls whose first argument, wid, names the window concerned, so
 * one handler object can serve many windows. Most methods only notify; OnCommand, OnDrag,
 * OnPreShowtMouseDesc and OnSetCursor also return an answer to the GUI. All are pure virtual, so
 * adding or reordering one changes the table that separately built modules must agree on.
 */
#pragma once
// The event interface through which the GUI hands a window's events to the
// script layer. No virtual destructor: the object is ended through Release.

#include "QorGUI/QorGUIDefs.h"

class IQorGUIScriptHandler {
public:
    virtual void Release() = 0;
    virtual int OnCommand(int wid, int, int) = 0;
    virtual void OnChildmsg(int wid, const CTRL_MSG& cm) = 0;
    virtual void OnHeld(int wid, int xScreen, int yScreen) = 0;
    // Both positions are screen coordinates, while OnMouseMove and the button events get theirs
    // relative to the window's top left corner.
    virtual TPos OnDrag(int wid, const TPos&, const TPos&) = 0;
    virtual void OnActive(int wid, bool) = 0;
    virtual void OnCreate(int wid) = 0;
    virtual void OnResCreate(int wid, const char* szResInfo) = 0;
    virtual void OnChildCreate(int wid) = 0;
    virtual void OnParentWndMoved(int wid, int, int) = 0;
    virtual void OnWndMoved(int wid, int, int) = 0;
    virtual void OnWndShow(int wid, bool) = 0;
    virtual int OnPreShowtMouseDesc(int wid) = 0;
    virtual void OnPreDestroy(int wid) = 0;
    virtual void OnDestroyed(int wid) = 0;
    virtual void OnSetWindowRect(int wid) = 0;
    virtual void OnMouseEnter(int wid) = 0;
    virtual void OnMouseLeave(int wid) = 0;
    virtual void OnChar(int wid, unsigned int, unsigned int) = 0;
    virtual void OnImeChar(int wid, unsigned int, unsigned int) = 0;
    virtual void OnKeyDown(int wid, int, int) = 0;
    virtual void OnKeyUp(int wid, int, int) = 0;
    virtual void OnMButtonDBClick(int wid, unsigned int, int, int) = 0;
    virtual void OnMButtonDown(int wid, unsigned int, int, int) = 0;
    virtual void OnMButtonUp(int wid, unsigned int, int, int) = 0;
    virtual void OnMouseWheel(int wid, unsigned int, short, int, int) = 0;
    virtual bool OnSetCursor(int wid) = 0;
    virtual void OnMouseMove(int wid, int, int) = 0;
    virtual void OnLButtonDBClick(int wid, int, int) = 0;
    virtual void OnLButtonDown(int wid, int, int) = 0;
    virtual void OnLButtonUp(int wid, int, int) = 0;
    virtual void OnRButtonDBClick(int wid, int, int) = 0;
    virtual void OnRButtonDown(int wid, int, int) = 0;
    virtual void OnRButtonUp(int wid, int, int) = 0;
    // Carries no position: a scroll bar's is read from its m_fPos.
    virtual void OnPosChanged(int wid) = 0;
    virtual void OnCheck(int wid, int) = 0;
    virtual void OnMatchMaxTextLength(int wid) = 0;
    virtual void OnNodeExpand(int wid, int) = 0;
    // The int is CQorTreeCtrl::EventValue of the node, the low 32 bits of its address:
    // 0x7F0012345678 arrives as 0x12345678, which cannot be cast back to a pointer.
    virtual void OnLClickNode(int wid, int) = 0;
    virtual void OnLDBClickNode(int wid, int) = 0;
    virtual void OnRClickNode(int wid, int) = 0;
    virtual void OnRDBClickNode(int wid, int) = 0;

protected:
    IQorGUIScriptHandler() = default;
    // Protected, so deleting through this type does not compile; being non-virtual, it would skip
    // the derived destructor.
    ~IQorGUIScriptHandler() = default;
};
