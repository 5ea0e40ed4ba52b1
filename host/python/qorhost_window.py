"""The script side of qorhost --window: runs the script in __main__, tells
which of the files it rests on changed, and runs it again after taking
down what it made.

The tracebacks of the script functions the library calls (the handlers
of a click, a key...) are noted too, for the window to show.

The files watched are the script, the user's modules it imported (those
whose source lies in the script's folder or below it) and the layout files
the GUI read (handed in by the host).

With --record the host hands in each gesture of the person's, on a control
named by its layout path; when the window closes the session is written as
a qortest test that does it again and checks what each control it touched
showed.
"""

import gc
import os
import sys
import traceback

_script = None
_folder = None
_stamps = {}  # path -> modification time when last run
_failed = []  # tracebacks of script functions the library called, not yet shown


def _stamp(path):
    try:
        return os.stat(path).st_mtime
    except OSError:
        return None


def _source(module):
    path = getattr(module, "__file__", None)
    if not path:
        return None
    if path.endswith((".pyc", ".pyo")):
        path = path[:-1]
    return os.path.abspath(path)


def _user_modules():
    """Modules whose source lies under the script's folder: name -> source."""
    found = {}
    for name, module in list(sys.modules.items()):
        if module is None or name == "__main__":
            continue
        path = _source(module)
        if path and path.startswith(_folder + os.sep):
            found[name] = path
    return found


def watched(layouts):
    """Every file watched, script first."""
    paths = [_script] + sorted(set(_user_modules().values()))
    return paths + [os.path.abspath(p) for p in layouts if os.path.abspath(p) not in paths]


def _note(layouts):
    # A file watched once stays watched: a module saved with a syntax error
    # is in no run's imports, and its mend must still be seen.
    global _stamps
    _stamps = dict((p, _stamp(p)) for p in set(watched(layouts)) | set(_stamps))


def changed(layouts):
    """The watched files changed since the last run (new layouts are noted)."""
    moved = [p for p, t in _stamps.items() if _stamp(p) != t]
    for p in watched(layouts):
        _stamps.setdefault(p, _stamp(p))
    return moved


def _run(layouts):
    """Runs the script in a fresh __main__; the traceback, or ''."""
    main = sys.modules["__main__"]
    keep = main.__dict__.get("__builtins__")
    main.__dict__.clear()
    main.__dict__.update(__name__="__main__", __file__=_script, __builtins__=keep)
    text = ""
    try:
        execfile(_script, main.__dict__)
    except SystemExit, e:
        if e.code not in (None, 0):
            text = "the script exited with %r\n" % (e.code,)
    except BaseException:
        kind, value, tb = sys.exc_info()
        # From the script's own frame on: this module's is no concern of its author.
        text = "".join(traceback.format_exception(kind, value, tb.tb_next))
        del tb
    if text:
        sys.stderr.write(text)
    sys.stdout.flush()
    _note(layouts)
    return text


def _noting_hook(shown):
    """sys.excepthook: the library hands it the error of a script function
    it called (a handler that raised on a click); the window shows it too."""
    def hook(kind, value, tb):
        _failed.append("".join(traceback.format_exception(kind, value, tb)))
        shown(kind, value, tb)
    return hook


def handler_failure(layouts):
    """The tracebacks of the script functions that raised since last asked, or ''."""
    text = "".join(_failed)
    del _failed[:]
    return text


def start(script, layouts):
    global _script, _folder
    _script = os.path.abspath(script)
    _folder = os.path.dirname(_script)
    if _folder not in sys.path:
        sys.path.insert(0, _folder)
    sys.excepthook = _noting_hook(sys.excepthook)
    return _run(layouts)


def take_down():
    """Deletes the script windows on the list, the newest (children) first."""
    from script.gameclient.gui import PyGUIProxy

    listed = PyGUIProxy.GetWndList()
    for wid in sorted(listed, reverse=True):
        wnd = listed[wid]
        if PyGUIProxy.FindWnd(wid) is wnd:
            try:
                wnd.delete()
            except Exception:
                traceback.print_exc()
    gc.collect()


def _forget_user_modules():
    """Forgets every user module, so that the next run imports them afresh,
    whichever of them changed and however they are reached. A user package
    that also holds modules of ours (the packages "script" and
    "script.gameclient" span both trees) stays, without its user
    submodules: the library is bound to the framework's modules as loaded."""
    users = _user_modules()
    others = [name for name in sys.modules if name not in users]
    kept = set(name for name in users
               if any(other.startswith(name + ".") for other in others))
    for name in users:
        if name not in kept:
            del sys.modules[name]
    for name in users:
        parent, _, leaf = name.rpartition(".")
        if name not in kept and parent in kept:
            if getattr(sys.modules[parent], leaf, None) is not None:
                delattr(sys.modules[parent], leaf)


def _drop_compiled(moved):
    """Removes the compiled files of the changed sources: a .pyc holds its
    source's time to the second, so a source saved within the second it was
    compiled in would pass for the old one. (Python 2.5, the game's, always
    writes them; 2.7 unless told not to.)"""
    for path in moved:
        if path.endswith(".py"):
            for compiled in (path + "c", path + "o"):
                try:
                    os.remove(compiled)
                except OSError:
                    pass


def rerun(moved, layouts):
    """Takes the dialog down, forgets the user modules, runs the script
    again; the traceback, or ''."""
    del _notes[:]  # a recording is of the last run: what came before went with it
    print "qorhost: %s changed: running %s again" % (
        ", ".join(os.path.basename(p) for p in moved), os.path.basename(_script))
    take_down()
    _forget_user_modules()
    _drop_compiled(moved)
    return _run(layouts)


# ---- the session written as a test (--record) ----

_record = []  # the test file, once recording
_notes = []  # the gestures: [kind, path, values]


_first = {}  # path -> what the control showed when the recording started


def record_start(path, paths):
    _record[:] = [os.path.abspath(path)]
    del _notes[:]
    _first.clear()
    _first.update(_showing(paths))


def _showing(paths):
    """path -> what the control there shows, for the named controls."""
    import qorsim
    found = {}
    for path in paths:
        try:
            found.setdefault(path, qorsim.shows(qorsim.find(qorsim.root(), path)))
        except LookupError:
            pass
    return found


def note(kind, path, text, a, b, c, d):
    """One gesture, as the host saw it. Typing into one control is one
    type_text; the second press of a double click makes its click one."""
    last = _notes and _notes[-1] or None
    if kind == "text":
        if last and last[0] == "text" and last[1] == path:
            last[2] += text
        else:
            _notes.append(["text", path, text])
    elif kind == "double_click":
        if last and last[0] == "click" and last[1] == path:
            _notes.pop()
        _notes.append(["double_click", path, (a, b)])
    elif kind == "drag":
        _notes.append([kind, path, ((a, b), (c, d))])
    elif kind == "wheel":
        _notes.append([kind, path, (a, b, c)])
    elif kind == "key":
        _notes.append([kind, path, (a, b, c, d)])
    else:
        _notes.append([kind, path, (a, b)])


# The names a recorded test presses keys by, qorsim.keys' own.
_KEY_NAMES = ["LEFT", "RIGHT", "UP", "DOWN", "HOME", "END", "PRIOR", "NEXT", "INSERT",
              "DELETE", "RETURN", "BACK", "TAB", "ESCAPE", "SPACE"]


def _key_name(vk):
    import qorsim
    for name in _KEY_NAMES + ["F%d" % n for n in range(1, 25)]:
        if getattr(qorsim.keys, name, None) == vk:
            return name
    if 0x41 <= vk <= 0x5A:
        return chr(vk)
    if 0x30 <= vk <= 0x39:
        return "D" + chr(vk)
    return None


def _key(vk, ctrl, alt, shift):
    """How the test presses the key: qorsim.keys.LEFT, a chord 'ctrl+a', a code."""
    name = _key_name(vk)
    if ctrl or alt:
        if name is None:
            return None
        mods = [m for m, on in (("ctrl", ctrl), ("alt", alt), ("shift", shift)) if on]
        key = (len(name) == 2 and name[0] == "D") and name[1] or name.lower()
        return repr("+".join(mods + [key]))
    if name is None:
        return "0x%02X" % vk
    return "qorsim.keys." + name


def _relative(path, start):
    """os.path.relpath, which Python 2.5 lacks, written with "/" (which
    Windows reads too), so that a test written on one system runs on the other."""
    to = os.path.abspath(path).split(os.sep)
    at = os.path.abspath(start).split(os.sep)
    common = 0
    while common < min(len(to), len(at)) and to[common] == at[common]:
        common += 1
    if common <= 1:
        return os.path.abspath(path)
    return "/".join([os.pardir] * (len(at) - common) + to[common:])


def _class_name(test_file):
    stem = os.path.splitext(os.path.basename(test_file))[0]
    if stem.startswith("test_"):
        stem = stem[5:]
    words = [w for w in stem.replace("-", "_").split("_") if w and w[0].isalpha()]
    return "".join([w[0].upper() + w[1:] for w in words]) or "Recorded"


_SHOWN = ("text", "enabled", "visible", "checked", "selected", "pos")


def _finals(paths):
    """What each control shows now, as assertShows' keywords; None where
    it is gone."""
    import qorsim
    finals = []
    for path in paths:
        try:
            wid = qorsim.find(qorsim.root(), path)
        except LookupError:
            finals.append((path, None))
            continue
        shown = qorsim.shows(wid)
        finals.append((path, ", ".join(["%s=%r" % (k, shown[k]) for k in _SHOWN if k in shown])))
    return finals


_TEST = '''"""A session in qorhost --window with %(script_name)s, written by --record.
Run it again with: qorhost %(test_name)s
The gestures name the controls by their layout paths; the checks at the
end say what each control showed when the window was closed."""
import qorsim
import qortest


class %(cls)sSession(qortest.SessionTest):
    script = %(script)r  # from this file's folder

    def test_the_session(self):
%(body)s


if __name__ == "__main__":
    qortest.main()
'''


def _game_root(folder):
    """The folder at or above `folder` that holds script/gameclient, or None."""
    while True:
        if os.path.isdir(os.path.join(folder, "script", "gameclient")):
            return folder
        up = os.path.dirname(folder)
        if up == folder:
            return None
        folder = up


def recorded_test(test_file, script, notes, changed=()):
    """The text of the test that does the gestures again, then checks what
    each control it touched shows, and each in `changed` (paths)."""
    lines = []
    for kind, path, values in notes:
        if kind == "text":
            lines.append("self.type_text(%r, %r)" % (path, values))
        elif kind == "key":
            key = _key(*values)
            if key is not None:
                lines.append("self.key(%r, %s)" % (path, key))
        elif kind == "drag":
            lines.append("self.drag(%r, %r, %r)" % (path, values[0], values[1]))
        elif kind == "wheel":
            lines.append("self.wheel(%r, %d, %d, %d)" % ((path,) + tuple(values)))
        else:
            lines.append("self.%s(%r, %d, %d)" % ((kind, path) + tuple(values)))
    touched = []
    for kind, path, values in notes:
        if path and path not in touched:
            touched.append(path)
    for path in changed:
        if path not in touched:
            touched.append(path)
    checks = []
    for path, shown in _finals(touched):
        if shown is None:
            checks.append("self.assertGone(%r)" % path)
        else:
            checks.append("self.assertShows(%r, %s)" % (path, shown))
    body = lines or ["pass  # nothing was done"]
    if checks:
        body += ["", "# What the controls the session touched or changed showed at its end."]
        body += checks
    folder = os.path.dirname(os.path.abspath(test_file))
    root = _game_root(folder)
    shown = root and _relative(test_file, root) or os.path.abspath(test_file)
    return _TEST % {"script_name": os.path.basename(script),
                    "test_name": root and shown + " (from the game tree's root)" or shown,
                    "cls": _class_name(test_file), "script": _relative(script, folder),
                    "body": "\n".join([line and "        " + line or "" for line in body])}


def finish_recording(paths):
    """Writes the test of the session, given the paths of the named
    controls there are now; '' (or why it was not written)."""
    if not _record:
        return ""
    path = _record[0]
    try:
        last = _showing(paths)
        changed = [p for p in paths if p in last and _first.get(p) != last[p]]
        changed += [p for p in _first if p not in last]  # gone
        text = recorded_test(path, _script, _notes, changed)
        f = open(path, "w")
        try:
            f.write(text)
        finally:
            f.close()
    except Exception:
        traceback.print_exc()
        return "the session was not written"
    print "qorhost: the session (%d gestures) is written to %s" % (len(_notes), path)
    return ""


# ---- what the picture draws as a button ----

_CLICKS = ("OnLButtonDown", "OnLButtonUp", "OnLButtonDBClick")


def clickable():
    """The ids of the listed script windows that do something of their own
    with a click (a method of their class's, or one set on the window,
    in place of PyWndBase's): the picture draws a plain one as a button,
    and one that only shows a text as a label."""
    from script.gameclient.gui import PyGUIProxy
    from script.gameclient.gui.PyWndBaseClass import PyWndBase
    base = [getattr(PyWndBase, name).im_func for name in _CLICKS]
    found = []
    for wid, wnd in PyGUIProxy.GetWndList().items():
        own = getattr(wnd, "__dict__", {})
        cls = type(wnd)
        for k in range(len(_CLICKS)):
            method = getattr(cls, _CLICKS[k], None)
            if _CLICKS[k] in own or getattr(method, "im_func", None) is not base[k]:
                found.append(wid)
                break
    found.sort()
    return found
