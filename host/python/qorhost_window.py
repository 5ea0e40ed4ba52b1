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
showed. A path the written test could not follow back to that very control
(qorsim.find meets another of the name first, or two controls share it) is
written as a comment, and the person told, rather than as a gesture on, or
a check of, some other control. A test that cannot be written where asked
is written to a temporary file (or shown) and the host exits with status 1.

For the inspector (F12 in the window) it answers the line a test finds a
control by, and prints what the person's click on a control took.
"""

import gc
import os
import re
import sys
import tempfile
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
    # The real file's folder, a link resolved, as python puts it on sys.path.
    _folder = os.path.dirname(os.path.realpath(_script))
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
_notes = []  # the gestures: [kind, path, values, why the path cannot name it, or None]


_first = {}  # path -> what the control showed when the recording started


def record_start(path, paths):
    _record[:] = [os.path.abspath(path)]
    del _notes[:]
    _first.clear()
    _first.update(_showing(paths))


# ---- whether a layout path names its control ----
#
# qorsim.find takes each part of a path as the first window of that name
# below the one before, so a path can lead to another control than the one
# it was taken from (a dialog's own "ok" after a panel's "ok"), and two
# controls can have the same path (one dialog opened twice). The GUI's
# picture tells each window's place in the tree: a path is kept only when
# find reaches, part by part, the named windows the control lies in, and no
# other control has that path.

_WINDOW = re.compile(r'<g class="wnd[^"]*" data-wid="(-?\d+)" data-key="([0-9.]+)"'
                     r' data-class="[^"]*"(?: data-name="([^"]*)")?')
_picture_file = []


def _tree():
    """The live windows as the picture shows them: (id -> key, key -> its
    name, or '' when it has none). A window without area is left out."""
    import qorsim
    if not _picture_file:
        fd, path = tempfile.mkstemp(prefix="qorhost_record_", suffix=".svg")
        os.close(fd)
        _picture_file.append(path)
        import atexit
        atexit.register(_remove, path)
    qorsim.snapshot(_picture_file[0], "", 0)
    f = open(_picture_file[0])
    try:
        svg = f.read()
    finally:
        f.close()
    keys, names = {}, {}
    for wid, key, name in _WINDOW.findall(svg):
        keys[int(wid)] = key
        names[key] = name
    return keys, names


def _remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


def _named_chain(key, names):
    """The keys of the named windows from the top-level window's child down
    to the window of `key`, as its layout path names them; None when one of
    the windows on the way is not in the picture."""
    parts = key.split(".")
    chain = []
    for depth in range(2, len(parts) + 1):
        at = ".".join(parts[:depth])
        if at not in names:
            return None
        if names[at]:
            chain.append(at)
    return chain


def _unescaped(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"') \
        .replace("&apos;", "'").replace("&amp;", "&")


def naming(path, tree=None):
    """None when `path` names exactly one control and qorsim.find, as the
    written test uses it, reaches that one; else why not, in words. `tree`:
    what _tree answered, when the GUI has not changed since."""
    if not path:
        return None  # the root: the written test takes it as it is
    import qorsim
    steps = []
    at = qorsim.root()
    try:
        for part in path.split("/"):
            at = qorsim.find(at, part)
            steps.append(at)
    except (LookupError, ValueError):
        return "qorsim.find finds no control by it"
    try:
        keys, names = tree or _tree()
    except (IOError, OSError), e:
        return ("the GUI's picture, which shows where it leads, could not be taken (%s)"
                % (e.strerror or e))
    key = keys.get(steps[-1])
    chain = key is not None and _named_chain(key, names) or None
    if chain is None:
        return "a window on its way has no size, and so no place in the GUI's picture"
    if chain != [keys.get(wid) for wid in steps]:
        found = "/".join([_unescaped(names[k]) for k in chain])
        return "qorsim.find meets another control of that name first (%r)" % found
    mine = [names[k] for k in chain]
    twins = 0
    for other in names:
        if other == key or not names[other] or names[other] != mine[-1]:
            continue
        theirs = _named_chain(other, names)
        if theirs is None or [names[k] for k in theirs] == mine:
            twins += 1
    if twins:
        return "%d other control%s ha%s the same path" % (
            twins, twins > 1 and "s" or "", twins > 1 and "ve" or "s")
    return None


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
    type_text; the second press of a double click makes its click one.
    While recording, each gesture's path is checked as the GUI is then."""
    last = _notes and _notes[-1] or None
    if kind == "text" and last and last[0] == "text" and last[1] == path:
        last[2] += text
        return
    if kind == "text":
        values = text
    elif kind == "double_click":
        if last and last[0] == "click" and last[1] == path:
            _notes.pop()
        values = _located(a, b, c, text)
    elif kind == "drag":
        values = ((a, b), (c, d))
    elif kind == "wheel":
        values = (a, b, c)
    elif kind == "key":
        values = (a, b, c, d)
    else:
        values = _located(a, b, c, text)
    _notes.append([kind, path, values, _record and naming(path) or None])


_LOCATORS = {1: "row", 2: "node"}  # what the host says a click landed on


def _located(x, y, kind, text):
    """A click's point, and with a list's row or a tree's node the locator
    that finds it again by its text: (x, y) or (x, y, ("row", "Sword"))."""
    if kind in _LOCATORS:
        return (x, y, (_LOCATORS[kind], text))
    return (x, y)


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
    # An identifier of ASCII letters and digits: Python 2 takes no other.
    stem = re.sub("[^A-Za-z0-9]+", "_", stem)
    words = [w for w in stem.split("_") if w and w[0].isalpha()]
    return "".join([w[0].upper() + w[1:] for w in words]) or "Recorded"


_SHOWN = ("text", "enabled", "visible", "checked", "rows", "selected", "expanded", "pos")
# What a control shows unless told otherwise: a check of it is left out
# where the control showed it all through the session.
_DEFAULTS = {"text": "", "enabled": True, "visible": True, "checked": 0, "selected": -1,
             "rows": [], "expanded": [], "pos": 0}


def _keywords(path, shown):
    """assertShows' keywords for what the control shows, without those
    that only restate a default it always had; visible=True where nothing
    else is left, so that the check still says the control is there."""
    first = _first.get(path)
    kept = []
    for k in _SHOWN:
        if k not in shown:
            continue
        default = _DEFAULTS[k]
        if k == "selected" and isinstance(shown[k], bool):
            default = False  # an item window's
        elif k == "selected" and not isinstance(shown[k], int):
            default = None  # a tree's
        if shown[k] == default and (first is None or first.get(k, default) == default):
            continue
        kept.append(k)
    if not kept:
        kept = ["visible"]
    values = dict([(k, shown[k]) for k in kept])
    rows = shown.get("rows")
    at = values.get("selected")
    if rows is not None and type(at) is int and 0 <= at < len(rows):
        values["selected"] = rows[at]  # a list's row by its text, as it reads
    return ", ".join(["%s=%r" % (k, values[k]) for k in kept])


def _finals(paths):
    """What each control shows now, as assertShows' keywords; None where it
    is gone; (None, why) where the path does not name it alone."""
    import qorsim
    finals = []
    tree = []
    for path in paths:
        try:
            wid = qorsim.find(qorsim.root(), path)
        except LookupError:
            finals.append((path, None))
            continue
        if not tree:
            try:
                tree.append(_tree())
            except (IOError, OSError):
                tree.append(None)  # naming tries again, and says why
        why = naming(path, tree[0])
        if why:
            finals.append((path, (None, why)))
            continue
        finals.append((path, _keywords(path, qorsim.shows(wid))))
    return finals


_TEST = '''%(coding)s"""A session in qorhost --window with %(script_name)s, written by --record.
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


def _gesture(kind, path, values):
    """The line of the written test that does the gesture; None for none."""
    if kind == "text":
        return "self.type_text(%r, %r)" % (path, values)
    if kind == "key":
        key = _key(*values)
        return key is not None and "self.key(%r, %s)" % (path, key) or None
    if kind == "drag":
        return "self.drag(%r, %r, %r)" % (path, values[0], values[1])
    if kind == "wheel":
        return "self.wheel(%r, %d, %d, %d)" % ((path,) + tuple(values))
    if len(values) == 3:  # a row or a node, by its text
        return "self.%s(self.%s(%r, %r))" % (kind, values[2][0], path, values[2][1])
    return "self.%s(%r, %d, %d)" % ((kind, path) + tuple(values))


_left_out = []  # what the last test written leaves out: (what, path, why)


def recorded_test(test_file, script, notes, changed=()):
    """The text of the test that does the gestures again, then checks what
    each control it touched shows, and each in `changed` (paths). A gesture
    or a check whose path does not name its control alone is written as a
    comment saying why (and listed in _left_out)."""
    del _left_out[:]
    lines = []
    for note in notes:
        kind, path, values = note[:3]
        line = _gesture(kind, path, values)
        why = len(note) > 3 and note[3] or None
        if line is None:
            continue
        if why:
            _left_out.append(("gesture", path, why))
            lines += ["# Left out: %s" % line, "# (%r: %s; do it by hand)" % (path, why)]
        else:
            lines.append(line)
    touched = []
    for note in notes:
        path = note[1]
        if path and path not in touched:
            touched.append(path)
    for path in changed:
        if path not in touched:
            touched.append(path)
    checks = []
    for path, shown in _finals(touched):
        if shown is None:
            checks.append("self.assertGone(%r)" % path)
        elif isinstance(shown, tuple):
            _left_out.append(("check", path, shown[1]))
            checks.append("# %r is not checked: %s." % (path, shown[1]))
        else:
            checks.append("self.assertShows(%r, %s)" % (path, shown))
    body = lines or ["pass  # nothing was done"]
    if checks:
        body += ["", "# What the controls the session touched or changed showed at its end."]
        body += checks
    folder = os.path.dirname(os.path.abspath(test_file))
    root = _game_root(folder)
    shown = root and _relative(test_file, root) or os.path.abspath(test_file)
    fields = {"script_name": os.path.basename(script),
              "test_name": root and shown + " (from the game tree's root)" or shown}
    values = {"coding": "", "cls": _class_name(test_file), "script": _relative(script, folder),
              "body": "\n".join([line and "        " + line or "" for line in body])}
    # Only the docstring holds names as they are; all else is written by repr.
    plain = dict([(k, _in_docstring(v, False)) for k, v in fields.items()])
    text = _TEST % dict(values, **plain)
    if not _ascii(text):
        try:
            text.decode("utf-8")
            values["coding"] = "# -*- coding: utf-8 -*-\n"
        except UnicodeDecodeError:
            plain = dict([(k, _in_docstring(v, True)) for k, v in fields.items()])
        text = _TEST % dict(values, **plain)
    return text


def _ascii(text):
    try:
        text.decode("ascii")
        return True
    except UnicodeDecodeError:
        return False


def _in_docstring(text, escaped):
    """`text` to be written in the test's docstring: its backslashes and
    quotes escaped, and, when `escaped`, every byte that is not ASCII."""
    text = text.replace("\\", "\\\\").replace('"', '\\"')
    if escaped:
        text = "".join([ord(c) < 128 and c or "\\x%02x" % ord(c) for c in text])
    return text


def _write(path, text):
    """Writes the file; None, or why it could not."""
    try:
        f = open(path, "w")
    except (IOError, OSError), e:
        return e.strerror or str(e)
    try:
        try:
            f.write(text)
        finally:
            f.close()
    except (IOError, OSError), e:
        _remove(path)  # no half a test, to be run for the whole
        return e.strerror or str(e)
    return None


def finish_recording(paths):
    """Writes the test of the session, given the paths of the named
    controls there are now, and tells the person where; ''. Where the test
    cannot be written as asked, the session goes to a file of its own in a
    temporary folder (else to standard error) and SystemExit(1) ends the
    host with status 1: the host prints the error that comes back, and
    Python's PyErr_Print obeys a SystemExit."""
    if not _record:
        return ""
    path = _record[0]
    gestures = "%d gesture%s" % (len(_notes), len(_notes) != 1 and "s" or "")
    try:
        last = _showing(paths)
        changed = [p for p in paths if p in last and _first.get(p) != last[p]]
        changed += [p for p in _first if p not in last]  # gone
        text = recorded_test(path, _script, _notes, changed)
    except Exception:
        traceback.print_exc()
        sys.stderr.write("qorhost: the test of the session could not be made; its %s, as the"
                         " window noted them:\n" % gestures)
        for note in _notes:
            sys.stderr.write("  %r\n" % (tuple(note[:3]),))
        raise SystemExit(1)
    why = _write(path, text)
    if why is None:
        print "qorhost: the session (%s) is written to %s" % (gestures, path)
        _tell_left_out()
        return ""
    elsewhere = None
    try:
        elsewhere = os.path.join(tempfile.mkdtemp(prefix="qorhost_session_"),
                                 os.path.basename(path))
    except (IOError, OSError):
        pass
    if elsewhere and _write(elsewhere, text) is None:
        sys.stderr.write("qorhost: the session (%s) could not be written to %s (%s); it is"
                         " written to %s instead, to be moved there\n"
                         % (gestures, path, why, elsewhere))
    else:
        sys.stderr.write("qorhost: the session (%s) could not be written to %s (%s), nor to"
                         " a temporary folder; here it is:\n" % (gestures, path, why))
        sys.stderr.write(text)
    _tell_left_out()
    raise SystemExit(1)


def _tell_left_out():
    for what, path, why in _left_out:
        print ("qorhost: the test leaves a %s on %r out, as a comment: %s"
               % (what, path, why))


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


# ---- the inspector (F12 in the window) ----

def _script_class(wid):
    """The class of the script window of that id, as module.name (the
    framework's by its name); ''."""
    try:
        from script.gameclient.gui import PyGUIProxy
        wnd = PyGUIProxy.FindWnd(wid)
    except Exception:
        return ""
    if wnd is None:
        return ""
    cls = type(wnd)
    if cls.__module__.startswith("script.gameclient.gui."):
        return cls.__name__  # the framework's own: PyWndBase needs no module
    return "%s.%s" % (cls.__module__, cls.__name__)


def inspect_locator(wid, path, named):
    """For the inspector: (the line a test finds the control by, why that
    line may not reach it, the script window's class); '' for none. `path`
    names the control as the recorder does: by the nearest named window
    holding it (`named`: the control itself)."""
    import qorsim
    script = _script_class(wid)
    if not path:
        if wid == qorsim.root():
            return "self.find('')", "", script
        return ("", "neither it nor a window holding it has a name below the root: a test"
                " reaches it by a point on the screen, self.click('', x, y)", script)
    notes = []
    if not named:
        notes.append("it has no name of its own: this finds the named window holding it"
                     " (dashed), as a recorded gesture names it, with a point in it")
    try:
        why = naming(path)
    except Exception, e:
        why = "whether it leads there could not be told (%s)" % (e,)
    if why:
        notes.append(why)
    return "self.find(%r)" % path, "; ".join(notes), script


def inspect_report(panel, locator, not_copied):
    """Prints what the inspector's click took: the panel, then the locator
    as it went to the clipboard (or why it did not)."""
    lines = panel.splitlines()
    print "qorhost: inspected %s" % (lines and lines[0] or "a control")
    for line in lines[1:]:
        print "    " + line
    if not locator:
        print "qorhost: no locator to copy"
    elif not_copied:
        print "qorhost: locator (the clipboard took nothing: %s): %s" % (not_copied, locator)
    else:
        print "qorhost: copied %s" % locator
    # The same outside a SessionTest.
    if locator == "self.find('')":
        print "    or: qorsim.root()"
    elif locator.startswith("self.find("):
        print "    or: qorsim.find(qorsim.root(), %s)" % locator[len("self.find("):-1]
    sys.stdout.flush()
