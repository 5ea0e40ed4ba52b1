"""Every script given compiles with the interpreter that runs this file
(the game's Python 2.5), and what it imports from the standard library is
there, names included:

    python2.5 tests/check_python25.py FILE_OR_FOLDER ...

An import inside a try whose handler takes ImportError is a fallback, and
not checked; the host's modules, and modules among the given trees, are
not the interpreter's to have. A name imported from a module of the given
trees (a package's modules importing each other, as the kit's do) must be
one that module defines at its top, or a module below it. Compiles in
memory: Python 2.5 has no switch that keeps it from writing .pyc files
beside the sources.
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


def dotted(path):
    """The module name a file is imported by: its name below the packages
    (folders holding __init__.py) it lies in."""
    folder, name = os.path.split(os.path.splitext(os.path.abspath(path))[0])
    parts = name != "__init__" and [name] or []
    while os.path.isfile(os.path.join(folder, "__init__.py")):
        folder, package = os.path.split(folder)
        parts.insert(0, package)
    return ".".join(parts)


def defined(tree):
    """The names a module binds at its top (through its if, try and loop
    blocks, not its functions' or classes' bodies); None when it imports *."""
    names = set()
    nodes = [tree.node]
    while nodes:
        node = nodes.pop()
        if isinstance(node, (ast.Function, ast.Class)):
            names.add(node.name)
            continue
        if isinstance(node, ast.AssName):
            names.add(node.name)
        elif isinstance(node, ast.Import):
            for name, alias in node.names:
                names.add(alias or name.split(".")[0])
        elif isinstance(node, ast.From):
            for name, alias in node.names:
                if name == "*":
                    return None
                names.add(alias or name)
        if isinstance(node, (ast.Lambda, ast.GenExpr)):
            continue  # scopes of their own (a list comprehension's names are the module's)
        nodes.extend(node.getChildNodes())
    return names


def undefined(module, names, modules):
    """What of `names` the given trees' modules named `module` (a package
    may span trees) lack, or None. `modules`: the parsed files of the given
    trees by the name they are imported by."""
    bound = set()
    for tree in modules[module]:
        found = defined(tree)
        if found is None:
            return None
        bound |= found
    for name in names:
        if name != "*" and name not in bound and "%s.%s" % (module, name) not in modules:
            return "no %s in %s (of the given trees)" % (name, module)
    return None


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
    parsed, modules = [], {}
    for path in files:
        source = open(path).read()
        if not source.endswith("\n"):
            source += "\n"
        try:
            compile(source, path, "exec")
        except SyntaxError, e:
            faults.append("%s:%s: %s" % (path, e.lineno, e.msg))
            continue
        tree = compiler.parse(source)
        modules.setdefault(dotted(path), []).append(tree)
        parsed.append((path, tree))
    for path, tree in parsed:
        for line, module, names, fallback in imports(tree):
            top = module.split(".")[0]
            if fallback or top in HOST_MODULES:
                continue
            if module in modules:
                fault = names and undefined(module, names, modules)
            elif top in local:
                continue
            else:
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
