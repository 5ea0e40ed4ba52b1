"""The script side of qorhost --window: runs the script in __main__, tells
which of the files it rests on changed, and runs it again after taking
down what it made.

The tracebacks of the script functions the library calls (the handlers
of a click, a key...) are noted too, for the window to show.

The files watched are the script, the user's modules it imported (those
whose source lies in the script's folder or below it) and the layout files
the GUI read (handed in by the host).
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
    print "qorhost: %s changed: running %s again" % (
        ", ".join(os.path.basename(p) for p in moved), os.path.basename(_script))
    take_down()
    _forget_user_modules()
    _drop_compiled(moved)
    return _run(layouts)
