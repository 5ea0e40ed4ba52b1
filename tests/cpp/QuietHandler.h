/*
 * Gives tests a complete script handler whose answers never change and which keeps no state.
 * Operations that return a value answer 0 or false, except the drag, which hands back the point it
 * was given, so a derived class sees only the effects of its own overrides.
 */
#pragma once
// A script handler that hears every operation and does nothing: the GUI's
// own tests derive from it and override only what they record.

#include "QorGUI/IQorGUIScriptHandler.h"

class QuietHandler : public IQorGUIScriptHandler {
public:
    // Frees nothing: the object stays with the test that made it and may live on the stack.
    void Release() override {}
    // 0 differs from the window's own handling, which answers 1 for a command taken.
    int OnCommand(int, int, int) override { return 0; }
    void OnChildmsg(int, const CTRL_MSG&) override {}
    void OnHeld(int, int, int) override {}
    // A drag from (0, 0) to (5, 7) answers (5, 7), as the window's own handling does.
    TPos OnDrag(int, const TPos&, const TPos& to) override { return to; }
    void OnActive(int, bool) override {}
    void OnCreate(int) override {}
    void OnResCreate(int, const char*) override {}
    void OnChildCreate(int) override {}
    void OnParentWndMoved(int, int, int) override {}
    void OnWndMoved(int, int, int) override {}
    void OnWndShow(int, bool) override {}
    int OnPreShowtMouseDesc(int) override { return 0; }
    void OnPreDestroy(int) override {}
    void OnDestroyed(int) override {}
    void OnSetWindowRect(int) override {}
    void OnMouseEnter(int) override {}
    void OnMouseLeave(int) override {}
    void OnChar(int, unsigned int, unsigned int) override {}
    void OnImeChar(int, unsigned int, unsigned int) override {}
    void OnKeyDown(int, int, int) override {}
    void OnKeyUp(int, int, int) override {}
    void OnMButtonDBClick(int, unsigned int, int, int) override {}
    void OnMButtonDown(int, unsigned int, int, int) override {}
    void OnMButtonUp(int, unsigned int, int, int) override {}
    void OnMouseWheel(int, unsigned int, short, int, int) override {}
    bool OnSetCursor(int) override { return false; }
    void OnMouseMove(int, int, int) override {}
    void OnLButtonDBClick(int, int, int) override {}
    void OnLButtonDown(int, int, int) override {}
    void OnLButtonUp(int, int, int) override {}
    void OnRButtonDBClick(int, int, int) override {}
    void OnRButtonDown(int, int, int) override {}
    void OnRButtonUp(int, int, int) override {}
    void OnPosChanged(int) override {}
    void OnCheck(int, int) override {}
    void OnMatchMaxTextLength(int) override {}
    void OnNodeExpand(int, int) override {}
    void OnLClickNode(int, int) override {}
    void OnLDBClickNode(int, int) override {}
    void OnRClickNode(int, int) override {}
    void OnRDBClickNode(int, int) override {}

protected:
    // The interface has no virtual destructor, so deleting through a base pointer would skip the
    // derived part. Being protected makes such a delete through QuietHandler a compile error.
    ~QuietHandler() = default;
};
