// Layout files, and building windows from the description of a window tree.
//
// A layout is a JSON window object:
//   {"class": "CQorWnd", "name": "dlg", "text": "Title", "rect": [l, t, r, b],
//    "style": 0, "show": true, "children": [ ...window objects... ]}
// Every key may be left out ("class" is then "CQorWnd"); other keys are
// ignored. Texts are kept as the file's bytes, so GBK files work: bytes from
// 0x80 up pass through unchanged, and a \u escape yields that byte below
// U+0100 and UTF-8 from there on.

#include "QorLayout.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "QorGUI/QorControls.h"

using nlohmann::json;

namespace {

// A layout named by an absolute path ("/x", and on Windows "C:\\x" or "\\x")
// is that file; any other name is below the layout folder.
bool IsAbsolute(const std::string& name) {
#if defined(_WIN32)
    if (name.size() > 2 && name[1] == ':' && (name[2] == '/' || name[2] == '\\')) return true;
    if (name[0] == '\\') return true;
#endif
    return name[0] == '/';
}

std::string PathOf(const char* resFile) {
    const std::string name = resFile;
    if (IsAbsolute(name)) return name;
    std::string root = QorGuiPriv::LayoutRoot();
    if (root.back() != '/') root += '/';
    return root + name;
}

// The JSON reader takes UTF-8 only: each byte from 0x80 up is handed to it
// as the escape \u00XX, which FromJsonText turns back into that byte.
// False for such a byte right after a lone backslash (no JSON at all).
bool EscapeHighBytes(const std::string& in, std::string& out) {
    static const char kHex[] = "0123456789abcdef";
    size_t start = 0;
    if (in.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a UTF-8 byte order mark
    out.reserve(in.size() + in.size() / 4);
    size_t backslashes = 0;
    for (size_t i = start; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c >= 0x80) {
            if (backslashes % 2 == 1) return false;
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return true;
}

std::string FromJsonText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
            out += static_cast<char>(((c & 0x1F) << 6) | (next & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool ReadInt(const json& v, long long lo, long long hi, long long& out) {
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        if (n < lo || n > hi) return false;
        out = n;
        return true;
    }
    if (v.is_number_unsigned()) {
        const unsigned long long n = v.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<long long>(n);
        return true;
    }
    return false;
}

bool ReadText(const json& obj, const char* key, std::string& out) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = FromJsonText(it->get_ref<const std::string&>());
    return true;
}

// Why a window object was refused, and where in the file: the GUI reports it.
struct Refusal {
    std::string where = "the top window";
    std::string why;
    bool Set(const std::string& at, const std::string& text) {
        where = at;
        why = text;
        return false;
    }
};

bool ReadWindow(const json& obj, int depth, const std::string& at, QorWndDesc& d, Refusal& no) {
    if (!obj.is_object()) return no.Set(at, "is no JSON object");
    if (depth > QorGuiPriv::kMaxLayoutDepth)
        return no.Set(at, "nests deeper than " + std::to_string(QorGuiPriv::kMaxLayoutDepth));
    if (!ReadText(obj, "class", d.cls)) return no.Set(at, "has a \"class\" that is no text");
    if (!QorGuiPriv::IsKnownClass(d.cls))
        return no.Set(at, "names the unknown window class \"" + d.cls + "\"");
    if (!ReadText(obj, "name", d.name)) return no.Set(at, "has a \"name\" that is no text");
    if (!ReadText(obj, "text", d.text)) return no.Set(at, "has a \"text\" that is no text");

    auto it = obj.find("rect");
    if (it != obj.end() && !it->is_null()) {
        if (!it->is_array() || it->size() != 4)
            return no.Set(at, "has a \"rect\" that is not four integers");
        long long v[4];
        for (size_t k = 0; k < 4; ++k) {
            if (!ReadInt((*it)[k], INT_MIN, INT_MAX, v[k]))
                return no.Set(at, "has a \"rect\" value that is no 32-bit integer");
        }
        d.rc = tagRECT{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                       static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])};
    }
    it = obj.find("style");
    if (it != obj.end() && !it->is_null()) {
        // The bits, written either as unsigned or as signed 32-bit numbers.
        long long bits = 0;
        if (!ReadInt(*it, INT_MIN, UINT_MAX, bits))
            return no.Set(at, "has a \"style\" that is no 32-bit number");
        d.hasStyle = true;
        d.style = static_cast<unsigned int>(bits);
    }
    it = obj.find("show");
    if (it != obj.end() && !it->is_null()) {
        long long n = 0;
        if (it->is_boolean()) {
            d.show = it->get<bool>();
        } else if (ReadInt(*it, LLONG_MIN, LLONG_MAX, n)) {
            d.show = n != 0;
        } else {
            return no.Set(at, "has a \"show\" that is neither a flag nor a number");
        }
    }
    it = obj.find("children");
    if (it != obj.end() && !it->is_null()) {
        if (!it->is_array()) return no.Set(at, "has \"children\" that are no list");
        d.children.resize(it->size());
        const std::string prefix = depth == 1 ? "" : at + ".";
        for (size_t k = 0; k < it->size(); ++k) {
            if (!ReadWindow((*it)[k], depth + 1, prefix + "children[" + std::to_string(k) + "]",
                            d.children[k], no))
                return false;
        }
    }
    return true;
}

void Refuse(const char* resFile, const std::string& why) {
    QorSim::ReportFault(std::string("layout file \"") + resFile + "\" " + why);
}

bool IsFolder(const std::string& path) noexcept {
    try {
        std::error_code ec;
        return !path.empty() && std::filesystem::is_directory(path, ec);
    } catch (...) {
        return false;
    }
}

// The report of a failure that came from below, made inside its handler
// (the exception lives only there); one that fails in turn, for want of
// memory, is the one thing left unsaid.
void Report(const char* resFile, const char* why, const std::string& path,
            const std::exception* cause) noexcept {
    try {
        std::string text = why;
        if (!path.empty()) text += " (" + path + ")";
        if (cause) text += std::string(": ") + cause->what();
        Refuse(resFile, text);
    } catch (...) {
    }
}

}  // namespace

// Every refusal is reported with the file and why, whatever refused it: the
// JSON reader (bad syntax, a number no double holds), the stream, or memory.
// Only a report that cannot be made for want of memory is left unsaid.
bool ReadLayout(const char* resFile, QorWndDesc& out) {
    if (!resFile || !*resFile) {
        QorSim::ReportFault("no layout file named: the name is empty");
        return false;
    }
    std::string path;
    try {
        path = PathOf(resFile);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Some systems refuse to open a folder as a stream (Windows).
            Refuse(resFile, IsFolder(path) ? "is a folder, not a file (" + path + ")"
                                           : "cannot be opened (looked for " + path + ")");
            return false;
        }
        QorGuiPriv::NoteLayoutRead(path);
        const std::string raw((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        if (in.bad()) {
            Refuse(resFile, "cannot be read (" + path + ")");
            return false;
        }
        std::string text;
        if (!EscapeHighBytes(raw, text)) {
            Refuse(resFile, "is no JSON: a backslash before a byte above 0x7F");
            return false;
        }
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::parse_error& e) {
            Refuse(resFile, std::string("is no JSON: ") + e.what());
            return false;
        } catch (const json::exception& e) {
            // Well-formed, but not to be read: a number past a double's range.
            Refuse(resFile, std::string("is refused: ") + e.what());
            return false;
        }
        QorWndDesc desc;
        Refusal no;
        if (!ReadWindow(doc, 1, "the top window", desc, no)) {
            Refuse(resFile, "is refused: " + no.where + " " + no.why);
            return false;
        }
        out = std::move(desc);
        return true;
    } catch (const std::bad_alloc&) {
        Report(resFile, "cannot be loaded: out of memory", std::string(), nullptr);
    } catch (const std::exception& e) {
        // Others open a folder, and fail its first read.
        if (IsFolder(path)) {
            Report(resFile, "is a folder, not a file", path, nullptr);
        } else {
            Report(resFile, path.empty() ? "cannot be loaded" : "cannot be read", path, &e);
        }
    } catch (...) {
        Report(resFile, "cannot be loaded: an unknown failure", path, nullptr);
    }
    return false;
}

// ---- building ----

QorWndDesc QorWndBuilder::Describe(CQorWnd& wnd, bool withChildren) {
    struct Step {
        CQorWnd* wnd;
        QorWndDesc* desc;
        int depth;
    };
    QorWndDesc top;
    std::vector<Step> todo{Step{&wnd, &top, 1}};
    while (!todo.empty()) {
        const Step s = todo.back();
        todo.pop_back();
        CQorWnd& w = *s.wnd;
        QorWndDesc& d = *s.desc;
        d.cls = w.GetWndClassName();
        d.name = w.m_strName;
        d.text = w.m_strText;
        d.rc = w.m_rc;
        d.hasStyle = true;
        d.style = w.m_nStyle;
        d.show = w.m_bShow;
        d.full = true;
        d.enable = w.m_bEnable;
        d.created = w.m_bCreated;
        d.fontName = w.m_strFontName;
        d.fontSize = w.m_nFontSize;
        d.groupID = w.m_nGroupID;
        d.mouseOverDesc = w.m_strMouseOverDesc;
        d.msgFx = w.m_msgFx;
        d.textColor = w.m_textColor;
        d.textBcColor = w.m_textBcColor;
        d.transparent = w.m_fTransparent;
        d.lockFlag = w.m_nLockFlag;
        d.resFile = w.m_strResFile;
        if (!withChildren || s.depth >= QorGuiPriv::kMaxLayoutDepth) continue;
        // Sized before any pointer into it is taken.
        d.children.resize(w.m_children.size());
        for (size_t k = 0; k < w.m_children.size(); ++k) {
            todo.push_back(Step{w.m_children[k], &d.children[k], s.depth + 1});
        }
    }
    return top;
}

void QorWndBuilder::Apply(CQorWnd& w, const QorWndDesc& d, bool withName) {
    if (withName && !d.name.empty()) w.m_strName = d.name;
    w.m_strText = d.text;
    w.m_rc = d.rc;
    w.PlaceScrollBars();
    if (d.hasStyle) w.m_nStyle = d.style;
    w.m_bShow = d.show;
    if (!d.full) return;
    w.m_bEnable = d.enable;
    w.m_strFontName = d.fontName;
    w.m_nFontSize = d.fontSize;
    w.m_nGroupID = d.groupID;
    w.m_strMouseOverDesc = d.mouseOverDesc;
    w.m_msgFx = d.msgFx;
    w.m_textColor = d.textColor;
    w.m_textBcColor = d.textBcColor;
    w.m_fTransparent = d.transparent;
    w.m_nLockFlag = d.lockFlag;
}

// Depth is bounded by the layout depth cap (ReadLayout refuses deeper files,
// Describe stops there), so plain recursion is safe. Nothing here runs
// script code (no handler is installed yet).
void QorWndBuilder::BuildChildren(CQorWnd& parent, const QorWndDesc& desc,
                                  std::vector<CQorWnd*>& made, std::vector<int>& ids) {
    for (const QorWndDesc& c : desc.children) {
        CQorWnd* w = CQorWndClass::CreateQorWndobject(c.cls.c_str());
        if (!w) continue;
        Apply(*w, c, true);
        w->m_bCreated = c.full ? c.created : true;
        parent.AttachChild(w, true);
        made.push_back(w);
        ids.push_back(w->m_nID);
        if (w->m_bCreated) w->OnCreate();  // no handler yet: its own handling
        BuildChildren(*w, c, made, ids);
    }
}
