"""Every script given compiles with the interpreter that runs this file
(the game's Python 2.5), and what it imports from the standard library is
there, names included:

    python2.5 tests/check_python25.py FILE_OR_FOLDER ...

An import inside a try whose handler takes ImportError is a fallback, and
not checked; the host's modules, and modules among the given trees, are
not the interpreter's to have. Compiles in memory: Python 2.5 has no
switch that keeps it from writing .pyc files beside the sources.
"""
import os
import sys

import compiler
from compiler import ast

# Built into qorhost, the benchmarks' hosts or the game.
HOST_MODULES = set(["PyWindowProxy", "qorsim", "game", "qorfloor"])


def scripts(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, files in os.walk(path):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(".py"):
                        yield os.path.join(folder, name)
        else:
            yield path


def guarded(handlers):
    """Whether an except clause of these takes ImportError."""
    for kind, _, _ in handlers:
        if kind is None:
            return True
        kinds = kind.nodes if isinstance(kind, ast.Tuple) else [kind]
        if [k for k in kinds if isinstance(k, ast.Name) and k.name in ("ImportError",
                                                                      "Exception")]:
            return True
    return False


def imports(node, fallback=False):
    """(line, module, names or None, whether a fallback) of every import."""
    if isinstance(node, ast.Import):
        for name, _ in node.names:
            yield node.lineno, name, None, fallback
    elif isinstance(node, ast.From):
        if node.modname != "__future__" and not getattr(node, "level", 0):
            yield node.lineno, node.modname, [n for n, _ in node.names], fallback
    if isinstance(node, ast.TryExcept):
        for found in imports(node.body, fallback or guarded(node.handlers)):
            yield found
        for _, _, body in node.handlers:
            for found in imports(body, fallback):
                yield found
        if node.else_ is not None:
            for found in imports(node.else_, fallback):
                yield found
        return
    for child in node.getChildNodes():
        for found in imports(child, fallback):
            yield found


def missing(module, names):
    """What of `module` (and `names` from it) the interpreter lacks, or None."""
    try:
        __import__(module)
    except ImportError, e:
        return "no module %s (%s)" % (module, e)
    if names:
        loaded = sys.modules[module]
        for name in names:
            if name == "*" or hasattr(loaded, name):
                continue
            try:
                __import__("%s.%s" % (module, name))
            except ImportError:
                return "no %s in %s" % (name, module)
    return None


def main(paths):
    files = list(scripts(paths))
    # Modules and packages of the trees themselves, by their top-level name.
    local = set()
    for path in files:
        name = os.path.splitext(os.path.basename(path))[0]
        local.add(os.path.basename(os.path.dirname(path)) if name == "__init__" else name)
    faults = []
    for path in files:
        source = open(path).read()
        if not source.endswith("\n"):
            source += "\n"
        try:
            compile(source, path, "exec")
        except SyntaxError, e:
            faults.append("%s:%s: %s" % (path, e.lineno, e.msg))
            continue
        for line, module, names, fallback in imports(compiler.parse(source)):
            top = module.split(".")[0]
            if fallback or top in HOST_MODULES or top in local:
                continue
            fault = missing(module, names)
            if fault:
                faults.append("%s:%d: %s" % (path, line, fault))
    for fault in faults:
        sys.stdout.write(fault + "\n")
    sys.stdout.write("%d scripts, %d faults under Python %s\n" %
                     (len(files), len(faults), sys.version.split()[0]))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
