// The GUI calls windows and the script handler through their tables of
// virtual operations, so the slot of each operation is part of the contract.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "CWndPyHandler.h"
#include "QorGUI/IQorGUIScriptHandler.h"
#include "QorGUI/QorWnd.h"

namespace {

// Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset
// of its slot.
template <class M>
long Slot(M member) {
    // The code below relies on a member pointer being two words: the slot or address, then an
    // adjustment of this. A platform with another layout stops here at compile time instead of
    // giving wrong slots.
    static_assert(sizeof(M) == 2 * sizeof(void*), "Itanium member pointer");
    uintptr_t bits;
    // Only the first word is copied, since a member pointer cannot be cast to an integer. With
    // 8-byte pointers, slot 3 lies at byte 24 and is held as 25: the low bit is set, and (25 - 1)
    // / 8 gives 3 back.
    std::memcpy(&bits, &member, sizeof bits);
    // A member that is not virtual holds its plain address here, with the low bit clear, and the
    // number returned for it means nothing.
    EXPECT_EQ(bits & 1u, 1u) << "not a virtual operation";
    return long((bits - 1) / sizeof(void*));
}

// An operation's place in the array is the slot it must have, so the rows may not be sorted or
// regrouped. An overloaded name would not compile here, as Slot could not deduce which one is
// meant.
TEST(VirtualSlots, WindowOperationsInOrder) {
    // The destructor takes two slots (complete and deleting) after OnMouseLeave.
    const long expected[] = {
        Slot(&CQorWnd::GetWndClassName),  Slot(&CQorWnd::OnChildMsg),
        Slot(&CQorWnd::OnHeld),           Slot(&CQorWnd::OnDrag),
        Slot(&CQorWnd::OnActive),         Slot(&CQorWnd::OnCreate),
        Slot(&CQorWnd::OnResCreate),      Slot(&CQorWnd::OnChildCreate),
        Slot(&CQorWnd::OnParentWndMoved), Slot(&CQorWnd::OnWndMoved),
        Slot(&CQorWnd::OnWndShow),        Slot(&CQorWnd::OnPreShowtMouseDesc),
        Slot(&CQorWnd::OnPreDestroy),     Slot(&CQorWnd::OnChar),
        Slot(&CQorWnd::OnCommand),        Slot(&CQorWnd::OnImeChar),
        Slot(&CQorWnd::OnKeyDown),        Slot(&CQorWnd::OnKeyUp),
        Slot(&CQorWnd::OnLButtonDBClick), Slot(&CQorWnd::OnLButtonDown),
        Slot(&CQorWnd::OnLButtonUp),      Slot(&CQorWnd::OnMButtonDBClick),
        Slot(&CQorWnd::OnMButtonDown),    Slot(&CQorWnd::OnMButtonUp),
        Slot(&CQorWnd::OnMouseMove),      Slot(&CQorWnd::OnMouseWheel),
        Slot(&CQorWnd::OnRButtonDBClick), Slot(&CQorWnd::OnRButtonDown),
        Slot(&CQorWnd::OnRButtonUp),      Slot(&CQorWnd::OnSetCursor),
        Slot(&CQorWnd::OnMouseEnter),     Slot(&CQorWnd::OnMouseLeave),
    };
    // An operation added or removed in the middle shifts each one after it, so the first mismatch
    // reported shows where the order broke.
    for (long k = 0; k < long(sizeof expected / sizeof expected[0]); ++k)
        EXPECT_EQ(expected[k], k) << "operation " << k;

    // The 32 operations above fill slots 0 to 31 and the destructor 32 and 33, so the first one
    // here is expected in slot 34 and the last of the 17 in slot 50.
    const long after[] = {
        Slot(&CQorWnd::DestroyWnd),        Slot(&CQorWnd::CreateWnd),
        Slot(&CQorWnd::SetStyle),          Slot(&CQorWnd::IsHookShortcut),
        Slot(&CQorWnd::EnableWindow),      Slot(&CQorWnd::ShowQorWnd),
        Slot(&CQorWnd::ShowQorWndToTop),   Slot(&CQorWnd::SetWindowRect),
        Slot(&CQorWnd::OnSetWindowRect),   Slot(&CQorWnd::SetQorWndText),
        Slot(&CQorWnd::GetQorWndText),     Slot(&CQorWnd::SetWndTextColor),
        Slot(&CQorWnd::GetWndTextColor),   Slot(&CQorWnd::SetWndTextBcColor),
        Slot(&CQorWnd::GetWndTextBcColor), Slot(&CQorWnd::GetResWnd),
        Slot(&CQorWnd::DrawWndBackground),
    };
    for (long k = 0; k < long(sizeof after / sizeof after[0]); ++k)
        EXPECT_EQ(after[k], 34 + k) << "operation after the destructor " << k;
}

TEST(VirtualSlots, ScriptHandlerOperationsInOrder) {
    using H = IQorGUIScriptHandler;
    // Release comes first, and no destructor interrupts the row, so place and slot agree from 0 to
    // 41.
    const long slots[] = {
        Slot(&H::Release),
        Slot(&H::OnCommand),
        Slot(&H::OnChildmsg),
        Slot(&H::OnHeld),
        Slot(&H::OnDrag),
        Slot(&H::OnActive),
        Slot(&H::OnCreate),
        Slot(&H::OnResCreate),
        Slot(&H::OnChildCreate),
        Slot(&H::OnParentWndMoved),
        Slot(&H::OnWndMoved),
        Slot(&H::OnWndShow),
        Slot(&H::OnPreShowtMouseDesc),
        Slot(&H::OnPreDestroy),
        Slot(&H::OnDestroyed),
        Slot(&H::OnSetWindowRect),
        Slot(&H::OnMouseEnter),
        Slot(&H::OnMouseLeave),
        Slot(&H::OnChar),
        Slot(&H::OnImeChar),
        Slot(&H::OnKeyDown),
        Slot(&H::OnKeyUp),
        Slot(&H::OnMButtonDBClick),
        Slot(&H::OnMButtonDown),
        Slot(&H::OnMButtonUp),
        Slot(&H::OnMouseWheel),
        Slot(&H::OnSetCursor),
        Slot(&H::OnMouseMove),
        Slot(&H::OnLButtonDBClick),
        Slot(&H::OnLButtonDown),
        Slot(&H::OnLButtonUp),
        Slot(&H::OnRButtonDBClick),
        Slot(&H::OnRButtonDown),
        Slot(&H::OnRButtonUp),
        Slot(&H::OnPosChanged),
        Slot(&H::OnCheck),
        Slot(&H::OnMatchMaxTextLength),
        Slot(&H::OnNodeExpand),
        Slot(&H::OnLClickNode),
        Slot(&H::OnLDBClickNode),
        Slot(&H::OnRClickNode),
        Slot(&H::OnRDBClickNode),
    };
    // The loop below runs to a fixed 42, so the count has to stop the test before a shorter array
    // is read past its end.
    ASSERT_EQ(sizeof slots / sizeof slots[0], 42u);
    for (long k = 0; k < 42; ++k) EXPECT_EQ(slots[k], k) << "operation " << k;
}

// A handler operation whose parameters differ from the interface's would hide it instead of
// overriding it, and get a new slot behind the interface's own.
TEST(VirtualSlots, TheHandlersGeneratedOperationsTakeTheInterfacesSlots) {
    // The handler declares its operations in its records' order; each must
    // land in the slot of the interface's operation of that name, and the
    // records must name every operation after Release once.
    struct Op {
        const char* name;
        long handler, iface;
    };
    // Each record of the included list becomes one row: its name as text and its slot in both
    // classes. The record's other arguments are dropped.
    const Op ops[] = {
#define QOR_EVENT(OP, ...) {#OP, Slot(&CWndPyHandler::OP), Slot(&IQorGUIScriptHandler::OP)},
#include "ScriptEvents.def"
    };
    ASSERT_EQ(sizeof ops / sizeof ops[0], 41u);
    bool taken[42] = {};
    // 41 rows with no slot named twice, all between 1 and 41, can only be a full cover of the
    // interface.
    for (const Op& op : ops) {
        EXPECT_EQ(op.handler, op.iface) << op.name;
        // These two stop the test before the slot is used as an index into taken.
        ASSERT_GT(op.iface, 0) << op.name;  // slot 0 is Release
        ASSERT_LT(op.iface, 42) << op.name;
        EXPECT_FALSE(taken[op.iface]) << op.name << " named twice";
        taken[op.iface] = true;
    }
    // Release has no record, so it is compared by hand.
    EXPECT_EQ(Slot(&CWndPyHandler::Release), 0);
}

// A virtual destructor in the interface would take two slots of its own and push back whatever is
// declared after it. The window does have one, which is the gap counted in the first test.
TEST(VirtualSlots, ScriptHandlerHasNoVirtualDestructor) {
    EXPECT_FALSE(std::has_virtual_destructor<IQorGUIScriptHandler>::value);
    EXPECT_TRUE(std::has_virtual_destructor<CQorWnd>::value);
}

}  // namespace
