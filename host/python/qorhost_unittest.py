"""What qorhost -m unittest adds to discovery (Python 2.7): a game tree keeps
its tests in a folder without __init__.py (tests/), beside its script/
package. Discovery only enters packages, so from the tree's root it would
run none of those tests and report success. When a discovery finds no test
at all, each folder directly under its start that is no package and holds
files matching the pattern is discovered as `discover -s FOLDER` would
(the folder its own top: its files import as top-level modules), and
sys.stderr says so. A test named through such a folder
(tests.test_gift.GiftTest.test_opens) is loaded from it in the same way."""
import fnmatch
import os
import sys

try:
    from unittest import loader
except ImportError:  # 2.5 and 2.6 have no discovery
    loader = None


def _no_package(folder):
    return os.path.isdir(folder) and not os.path.exists(os.path.join(folder, "__init__.py"))


def _test_folders(start, pattern):
    found = []
    for name in sorted(os.listdir(start)):
        folder = os.path.join(start, name)
        if not _no_package(folder):
            continue
        for leaf in os.listdir(folder):
            if leaf.endswith(".py") and fnmatch.fnmatch(leaf, pattern):
                found.append(folder)
                break
    return found


def _install():
    discover = loader.TestLoader.discover

    def discover_test_folders(self, start_dir, pattern="test*.py", top_level_dir=None):
        suite = discover(self, start_dir, pattern, top_level_dir)
        if suite.countTestCases() or not os.path.isdir(start_dir):
            return suite
        for folder in _test_folders(start_dir, pattern):
            sys.stderr.write("qorhost: %s has no __init__.py: its tests run as with "
                             "'discover -s %s'\n" % (folder, folder))
            suite.addTests(discover(self, folder, pattern, folder))
        return suite

    load = loader.TestLoader.loadTestsFromName

    def load_from_test_folder(self, name, module=None):
        parts = name.split(".")
        if (module is None and len(parts) > 1 and _no_package(parts[0])
                and os.path.isfile(os.path.join(parts[0], parts[1] + ".py"))):
            folder = os.path.abspath(parts[0])
            if folder not in sys.path:
                sys.path.insert(0, folder)
            name = ".".join(parts[1:])
        return load(self, name, module)

    discover_test_folders.__doc__ = discover.__doc__
    load_from_test_folder.__doc__ = load.__doc__
    loader.TestLoader.discover = discover_test_folders
    loader.TestLoader.loadTestsFromName = load_from_test_folder


if loader is not None:
    _install()
