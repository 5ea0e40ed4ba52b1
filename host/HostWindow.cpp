// The live window. What it shows is the snapshot's picture of the screen
// (QorSnapshot.cpp), drawn through librsvg and cairo into the SDL window, so
// that the window and a snapshot never disagree; it is drawn again whenever
// the picture changes. What the person does goes to the GUI as raw input
// (QorGUI/QorInput.h), which routes it as it routes the test gestures.

#include "HostInspector.h"
#include "HostPlatform.h"
#include "HostWindow.h"  // the entry points it gives

#include <Python.h>
#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGestures.h"
#include "QorSimLocators.h"
#include "QorSnapshot.h"

namespace {

constexpr Uint32 kTipDelayMs = 500;  // the pointer rests this long before a description shows
constexpr Uint32 kWatchEveryMs = 250;

// The virtual key of an SDL key, as the GUI names keys (0: none).
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 0x0D;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_TAB:
            return 0x09;
        case SDLK_ESCAPE:
            return 0x1B;
        case SDLK_SPACE:
            return 0x20;
        case SDLK_PAGEUP:
            return 0x21;
        case SDLK_PAGEDOWN:
            return 0x22;
        case SDLK_END:
            return 0x23;
        case SDLK_HOME:
            return 0x24;
        case SDLK_LEFT:
            return 0x25;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        case SDLK_INSERT:
            return 0x2D;
        case SDLK_DELETE:
            return 0x2E;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 0x11;
        case SDLK_LALT:
        case SDLK_RALT:
            return 0x12;
    }
    if (key > 0 && key < 0x80) return gesture::VirtualKey(static_cast<unsigned char>(key));
    return 0;
}

// Keys whose press also types a character, as the GUI's message loop
// translates them (text input reports the printable ones).
unsigned int ControlChar(SDL_Keycode key) {
    const int vk = VirtualKey(key);
    return vk == 0x0D || vk == 0x08 || vk == 0x09 || vk == 0x1B ? unsigned(vk) : 0;
}

// Typed text arrives as UTF-8; the GUI's characters are GBK (the host's
// conversion, which this module finds in qorhost).
std::string Utf8ToGbk(const char* text) {
    return qorhost::platform::Utf8ToGbk(text);
}

void TypeText(const std::string& gbk) {
    for (size_t k = 0; k < gbk.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(gbk[k]);
        if (c >= 0x81 && c <= 0xFE && k + 1 < gbk.size())
            QorInput::Char((unsigned(c) << 8) | static_cast<unsigned char>(gbk[++k]));
        else
            QorInput::Char(c);
    }
}

// The helper module's functions, called with the layouts the GUI read.
PyObject* LayoutList() {
    const std::vector<std::string> read = QorSim::LayoutsRead();
    PyObject* list = PyList_New(Py_ssize_t(read.size()));
    for (size_t k = 0; list && k < read.size(); ++k)
        PyList_SET_ITEM(list, Py_ssize_t(k), PyString_FromString(read[k].c_str()));
    return list;
}

// Calls helper.name(args..., layouts); answers the result, or null (printed).
PyObject* CallHelper(PyObject* helper, const char* name, PyObject* first) {
    PyObject* layouts = LayoutList();
    PyObject* r = nullptr;
    if (layouts) {
        r = first ? PyObject_CallMethod(helper, const_cast<char*>(name), const_cast<char*>("OO"),
                                        first, layouts)
                  : PyObject_CallMethod(helper, const_cast<char*>(name), const_cast<char*>("O"),
                                        layouts);
    }
    Py_XDECREF(layouts);
    if (!r) PyErr_Print();
    return r;
}

// A traceback text answered by the helper ('' when the script ran well).
std::string TakeText(PyObject* r) {
    std::string text;
    if (r && PyString_Check(r)) text.assign(PyString_AS_STRING(r), size_t(PyString_GET_SIZE(r)));
    Py_XDECREF(r);
    return text;
}

// ---- the session written as a test (--record) ----

// Where a gesture went, as the written test names it: the nearest window
// holding the one under the pointer (or with the keyboard) that has a name,
// by the names from its top-level window down ("party_dialog/title/close"),
// and the point relative to it. A gesture on a window whose names lead
// nowhere names the root (""), with the point on the screen: the GUI finds
// the window under it as it did.
struct Spot {
    std::string path;
    int x = 0, y = 0;
};

Spot SpotOf(CQorWnd* w, int sx, int sy) {
    CQorWnd* anchor = w;
    while (anchor && anchor->GetWndName().empty()) anchor = anchor->GetParentWnd();
    Spot spot;
    spot.x = sx;
    spot.y = sy;
    if (!anchor || !anchor->GetParentWnd()) return spot;  // the root, or beside it
    int depth = 0;
    for (CQorWnd* p = anchor; p && p->GetParentWnd() && depth < 64; p = p->GetParentWnd(), ++depth)
        if (!p->GetWndName().empty())
            spot.path = p->GetWndName() + (spot.path.empty() ? "" : "/" + spot.path);
    const tagRECT rc = anchor->GetScreenRect();
    spot.x = int((long long)sx - rc.left);
    spot.y = int((long long)sy - rc.top);
    return spot;
}

// The layout paths of every named window there is, as a list. Taken whole
// before the list is made: an allocation may run a script's __del__, which
// may delete windows.
PyObject* NamedPaths() {
    std::vector<std::string> paths;
    for (CQorWnd* w : QorSim::LiveWindows()) {
        if (w->GetWndName().empty()) continue;
        Spot at = SpotOf(w, 0, 0);
        if (!at.path.empty()) paths.push_back(std::move(at.path));
    }
    PyObject* list = PyList_New(Py_ssize_t(paths.size()));
    for (size_t k = 0; list && k < paths.size(); ++k) {
        PyObject* path = PyString_FromStringAndSize(paths[k].data(), Py_ssize_t(paths[k].size()));
        if (!path) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, Py_ssize_t(k), path);
    }
    return list;
}

// Hands each gesture to the helper, which writes the test at the end; what
// the named windows show is taken at the start and at the end, so that the
// test also checks those the session changed without touching them.
class Recorder {
public:
    Recorder(PyObject* helper, const std::string& file) : helper_(helper), on_(!file.empty()) {
        if (!on_) return;
        PyObject* paths = NamedPaths();
        PyObject* r = paths ? PyObject_CallMethod(helper_, const_cast<char*>("record_start"),
                                                  const_cast<char*>("sO"), file.c_str(), paths)
                            : nullptr;
        if (!r) PyErr_Print();
        Py_XDECREF(r);
        Py_XDECREF(paths);
    }

    bool On() const { return on_; }

    void Finish() {
        if (!on_) return;
        PyObject* paths = NamedPaths();
        PyObject* r = paths ? PyObject_CallMethod(helper_, const_cast<char*>("finish_recording"),
                                                  const_cast<char*>("O"), paths)
                            : nullptr;
        if (!r) PyErr_Print();
        Py_XDECREF(r);
        Py_XDECREF(paths);
    }

    void Note(const char* kind, const Spot& at, const std::string& text, int a, int b, int c = 0,
              int d = 0) {
        if (!on_) return;
        PyObject* r = PyObject_CallMethod(helper_, const_cast<char*>("note"),
                                          const_cast<char*>("ss#s#iiii"), kind, at.path.data(),
                                          int(at.path.size()), text.data(), int(text.size()), a, b,
                                          c, d);  // s#: an int without PY_SSIZE_T_CLEAN
        if (!r) PyErr_Print();
        Py_XDECREF(r);
    }

    // A press, noted when the button comes up: a click where it went down,
    // a drag where it moved.
    void Press(CQorWnd* over, bool left, bool twice, int sx, int sy) {
        if (!on_) return;
        // The row or node before the press reaches the GUI, which may select
        // or open what is there.
        press_ = Pressed{true, left, twice, SpotOf(over, sx, sy), sx, sy, LocateAt(over, sx, sy)};
        if (!over) press_.held = false;  // nothing took it
    }

    void Release(int sx, int sy) {
        if (!on_ || !press_.held) return;
        press_.held = false;
        const int dx = sx - press_.sx, dy = sy - press_.sy;
        const Spot& at = press_.at;
        // A row or a node goes by its text (the kind 1 or 2 after the point).
        const std::string& item = press_.item.text;
        const int kind = int(press_.item.kind);
        if (press_.twice)
            Note("double_click", at, item, at.x, at.y, kind);
        else if (std::abs(dx) + std::abs(dy) <= 3)
            Note(press_.left ? "click" : "right_click", at, item, at.x, at.y, kind);
        else if (press_.left)
            Note("drag", at, "", at.x, at.y, at.x + dx, at.y + dy);
    }

    // A key the keyboard's window got; printable ones come as text.
    void Key(const SDL_Keysym& key, int vk) {
        CQorWnd* to = QorInput::Focused();
        if (!on_ || !to || vk == 0 || vk == 0x10 || vk == 0x11 || vk == 0x12) return;
        const Spot at = SpotOf(to, 0, 0);
        const bool chord = (key.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
        if (!chord) {
            static const char kTyped[] = {0x0D, '\n', 0x08, '\b', 0x09, '\t', 0x1B, 0x1B};
            for (size_t k = 0; k < sizeof kTyped; k += 2)
                if (vk == kTyped[k]) return Note("text", at, std::string(1, kTyped[k + 1]), 0, 0);
            // Letters, digits, the blank and punctuation arrive as text input.
            if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == ' ' ||
                (vk >= 0xBA && vk <= 0xDE))
                return;
        }
        Note("key", at, "", vk, (key.mod & KMOD_CTRL) ? 1 : 0, (key.mod & KMOD_ALT) ? 1 : 0,
             (key.mod & KMOD_SHIFT) ? 1 : 0);
    }

    void Typed(const std::string& gbk) {
        CQorWnd* to = QorInput::Focused();
        if (on_ && to) Note("text", SpotOf(to, 0, 0), gbk, 0, 0);
    }

    void Wheel(CQorWnd* over, int delta, int sx, int sy) {
        if (!on_ || !over) return;
        const Spot at = SpotOf(over, sx, sy);
        Note("wheel", at, "", delta, at.x, at.y);
    }

private:
    struct Pressed {
        bool held = false, left = true, twice = false;
        Spot at;
        int sx = 0, sy = 0;
        LocatedItem item;
    };
    PyObject* helper_;
    bool on_;
    Pressed press_;
};

class Screen {
public:
    bool Open(const std::string& title) {
        int w = 800, h = 600;
        // Room for every window the script opened, from the screen's corner.
        for (CQorWnd* wnd : QorSim::LiveWindows()) {
            if (wnd->GetParent()) continue;
            const tagRECT rc = wnd->GetScreenRect();
            if (rc.right > w - 20 && rc.right < 4000) w = rc.right + 20;
            if (rc.bottom > h - 20 && rc.bottom < 4000) h = rc.bottom + 20;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   w, h, SDL_WINDOW_RESIZABLE);
        if (!window_) return false;
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        cross_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        return true;
    }

    ~Screen() {
        if (arrow_) SDL_FreeCursor(arrow_);
        if (hand_) SDL_FreeCursor(hand_);
        if (cross_) SDL_FreeCursor(cross_);
        if (window_) SDL_DestroyWindow(window_);
    }

    void SetHand(bool hand) {
        SDL_Cursor* c = hand ? hand_ : arrow_;
        if (c) SDL_SetCursor(c);
    }

    void SetCross() {
        if (cross_) SDL_SetCursor(cross_);
    }

    void Size(int& width, int& height) { SDL_GetWindowSize(window_, &width, &height); }

    // Draws the picture, and the overlay over it (the inspector's; "" for
    // none), when they differ from those shown (or when told).
    void Draw(SnapshotView view, bool force, const std::string& overlay) {
        SDL_GetWindowSize(window_, &view.width, &view.height);
        std::vector<int> clickable;
        SnapshotLook look;
        look.captions = CaptionsAsked();
        if (AskClickable(clickable)) look.clickable = &clickable;
        const std::string svg = SnapshotSvg("", &view, nullptr, &look);
        if (!force && svg == shown_ && overlay == overlaid_) return;
        shown_ = svg;
        overlaid_ = overlay;
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        cairo_surface_t* image =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->w, target->h);
        cairo_t* cr = cairo_create(image);
        Render(cr, svg, view);
        if (!overlay.empty()) Render(cr, overlay, view);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(image), target->w, target->h, 32,
            cairo_image_surface_get_stride(image), SDL_PIXELFORMAT_ARGB8888);
        if (source) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
        }
        cairo_surface_destroy(image);
        SDL_UpdateWindowSurface(window_);
    }

private:
    static void Render(cairo_t* cr, const std::string& svg, const SnapshotView& view) {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                       gsize(svg.size()), &error);
        if (handle) {
            const RsvgRectangle all{0, 0, double(view.width), double(view.height)};
            if (!rsvg_handle_render_document(handle, cr, &all, &error) && error)
                std::fprintf(stderr, "qorhost: the picture did not draw: %s\n", error->message);
            g_object_unref(handle);
        } else if (error) {
            std::fprintf(stderr, "qorhost: the picture did not read: %s\n", error->message);
        }
        if (error) g_error_free(error);
    }

    SDL_Window* window_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* cross_ = nullptr;
    std::string shown_, overlaid_;
};

bool OpenDisplay(std::string& why) {
    const auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        SDL_Quit();
        return false;
    }
    // Without a screen SDL falls back to drawing into memory, which nobody
    // sees; that only counts when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (unseen && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        why = std::string("no DISPLAY or WAYLAND_DISPLAY: SDL found only its \"") + driver +
              "\" driver";
        SDL_Quit();
        return false;
    }
    return true;
}

int Run(const std::string& script, bool watch, const std::string& record) {
    PyObject* helper = PyImport_ImportModule("qorhost_window");
    if (!helper) {
        PyErr_Print();
        SDL_Quit();
        return 1;
    }
    PyObject* path = PyString_FromString(script.c_str());
    std::string failure = TakeText(CallHelper(helper, "start", path));
    Py_XDECREF(path);
    // A handler that raised, shown until the next run or the next failure;
    // a failed run of the script comes first.
    std::string handlerFailure;
    Recorder recorder(helper, record);

    int status = 0;
    {
        Screen screen;
        const std::string base = script.substr(script.find_last_of('/') + 1);
        if (!screen.Open("qorhost: " + base + (watch ? " (watching)" : "") + " - F12: inspector")) {
            std::fprintf(stderr, "qorhost: --window could not open a window: %s\n", SDL_GetError());
            Py_DECREF(helper);
            SDL_Quit();
            return 1;
        }
        SnapshotView view;
        CQorWnd* lastOver = nullptr;
        Uint32 restSince = SDL_GetTicks(), lastWatch = SDL_GetTicks();
        bool asked = false, force = true, running = true;
        int px = INT_MIN, py = INT_MIN;  // where the pointer was last moved to
        // Sees each event first; what it takes, the GUI and the recorder never do.
        inspector::Inspector inspector(helper);
        while (running) {
            SDL_Event ev;
            bool got = SDL_WaitEventTimeout(&ev, 50) != 0, toggled = false;
            while (got) {
                const inspector::Took took = inspector.Take(ev);
                if (took == inspector::Took::Toggled) {
                    toggled = true;
                    view.tip.clear();
                    asked = inspector.On();
                    restSince = SDL_GetTicks();
                    px = inspector.X();
                    py = inspector.Y();
                }
                if (took != inspector::Took::No) {
                    got = running && SDL_PollEvent(&ev) != 0;
                    continue;
                }
                switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_WINDOWEVENT:
                        if (ev.window.event == SDL_WINDOWEVENT_LEAVE && !QorInput::Captured())
                            QorInput::PointerLeft();
                        force = true;
                        break;
                    case SDL_MOUSEMOTION:
                        px = ev.motion.x;
                        py = ev.motion.y;
                        QorInput::PointerMoved(px, py);
                        restSince = SDL_GetTicks();
                        asked = false;
                        view.tip.clear();
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP: {
                        const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                        if (ev.button.button != SDL_BUTTON_LEFT &&
                            ev.button.button != SDL_BUTTON_RIGHT)
                            break;
                        const auto b = ev.button.button == SDL_BUTTON_LEFT
                                           ? QorInput::Button::Left
                                           : QorInput::Button::Right;
                        if (ev.button.x != px || ev.button.y != py) {
                            px = ev.button.x;
                            py = ev.button.y;
                            QorInput::PointerMoved(px, py);
                        }
                        view.tip.clear();
                        asked = true;  // no description while clicking
                        if (!down) {
                            recorder.Release(px, py);
                            QorInput::ButtonUp(b);
                            SDL_CaptureMouse(SDL_FALSE);
                        } else {
                            SDL_CaptureMouse(SDL_TRUE);
                            const bool twice = b == QorInput::Button::Left &&
                                               ev.button.clicks >= 2 && ev.button.clicks % 2 == 0;
                            recorder.Press(QorInput::WindowOver(), b == QorInput::Button::Left,
                                           twice, px, py);
                            if (twice)
                                QorInput::DoubleClick();
                            else
                                QorInput::ButtonDown(b);
                        }
                        break;
                    }
                    case SDL_MOUSEWHEEL: {
                        const int turn =
                            ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                        if (turn) {
                            const short delta = short(std::max(-273, std::min(273, turn)) * 120);
                            recorder.Wheel(QorInput::WindowOver(), delta, px, py);
                            QorInput::Wheel(delta);
                        }
                        break;
                    }
                    case SDL_KEYDOWN:
                        recorder.Key(ev.key.keysym, VirtualKey(ev.key.keysym.sym));
                        if (const int vk = VirtualKey(ev.key.keysym.sym)) QorInput::KeyDown(vk);
                        if (const unsigned int ch = ControlChar(ev.key.keysym.sym))
                            QorInput::Char(ch);
                        break;
                    case SDL_KEYUP:
                        if (const int vk = VirtualKey(ev.key.keysym.sym)) QorInput::KeyUp(vk);
                        break;
                    case SDL_TEXTINPUT: {
                        const std::string gbk = Utf8ToGbk(ev.text.text);
                        recorder.Typed(gbk);
                        TypeText(gbk);
                        break;
                    }
                }
                got = running && SDL_PollEvent(&ev) != 0;
            }
            // Ctrl-C in the terminal ends the window as closing it does.
            if (PyErr_CheckSignals() != 0) {
                PyErr_Clear();
                running = false;
            }
            CQorWnd* over = QorInput::WindowOver();
            if (over != lastOver || toggled) {
                lastOver = over;
                if (inspector.On())
                    screen.SetCross();
                else
                    screen.SetHand(over && QorInput::AskCursor());
            }
            if (!asked && over && !inspector.On() && SDL_GetTicks() - restSince >= kTipDelayMs) {
                asked = true;
                view.tip = QorInput::AskDescription();
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                view.tipX = x;
                view.tipY = y;
            }
            if (watch && SDL_GetTicks() - lastWatch >= kWatchEveryMs) {
                lastWatch = SDL_GetTicks();
                PyObject* moved = CallHelper(helper, "changed", nullptr);
                if (moved && PyObject_IsTrue(moved) == 1) {
                    handlerFailure.clear();
                    TakeText(CallHelper(helper, "handler_failure", nullptr));
                    failure = TakeText(CallHelper(helper, "rerun", moved));
                    lastOver = nullptr;
                    view.tip.clear();
                    inspector.Forget();
                }
                Py_XDECREF(moved);
            }
            const std::string raised = TakeText(CallHelper(helper, "handler_failure", nullptr));
            if (!raised.empty()) handlerFailure = raised;
            view.error = failure.empty() ? handlerFailure : failure;
            int width = 0, height = 0;
            screen.Size(width, height);
            screen.Draw(view, force, inspector.Frame(width, height));
            force = false;
        }
        status = failure.empty() ? 0 : 1;
        recorder.Finish();
    }
    Py_DECREF(helper);
    SDL_Quit();
    return status;
}

}  // namespace

// The module's two entry points, looked up by name when qorhost loads it.
extern "C" [[gnu::visibility("default")]] int qorhost_window_open_display(std::string* why) {
    return OpenDisplay(*why) ? 1 : 0;
}

extern "C" [[gnu::visibility("default")]] int qorhost_window_run(const char* script, int watch,
                                                                 const char* record) {
    return Run(script, watch != 0, record ? record : "");
}
