// What a team would write instead of the proxy: plain C entry points for
// Python's ctypes, each looking the window up by id through the host
// interface and calling the same GUI operation. Built only for the
// benchmarks, loaded into the benchmark process with ctypes.PyDLL.

#include "QorGUI/QorControls.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"

namespace {

constexpr int kNotFound = -17;

CQorWnd* Find(int wid) {
    return PyInintMoudleClass::GetQorWndByPyWndID(unsigned(wid));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int qb_get_style(int wid) {
    CQorWnd* w = Find(wid);
    return w ? int(w->GetStyle()) : kNotFound;
}

__attribute__((visibility("default"))) int qb_set_window_rect(int wid, int left, int top, int right,
                                                              int bottom) {
    CQorWnd* w = Find(wid);
    if (!w) return kNotFound;
    w->SetWindowRect(tagRECT{left, top, right, bottom});
    return 0;
}

// The rectangle goes into the caller's ctypes structure of four ints.
__attribute__((visibility("default"))) int qb_get_window_rect(int wid, tagRECT* out) {
    CQorWnd* w = Find(wid);
    if (!w || !out) return kNotFound;
    w->GetWindowRect(*out);
    return 0;
}

__attribute__((visibility("default"))) int qb_listbox_add_item(int wid, const char* text, int n1,
                                                               int n2, int n3, int n4) {
    auto* box = dynamic_cast<CQorListBox*>(Find(wid));
    if (!box) return kNotFound;
    return box->AddItem(text ? text : "", n1, n2, n3, n4);
}

__attribute__((visibility("default"))) int qb_wnd_on_mouse_move(int wid, unsigned x, unsigned y) {
    CQorWnd* w = Find(wid);
    if (!w) return kNotFound;
    w->OnMouseMove(x, y);
    return 0;
}

}  // extern "C"
