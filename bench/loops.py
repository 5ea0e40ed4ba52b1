"""The benchmarks' runners of one call, for qorbench's cases and qorrows'
alike: the loop each variant is timed in is the same code whichever bench
measures it."""


def loop(f, *args):
    """A runner: n calls of f(*args), the function and arguments in locals."""
    names = ["a%d" % k for k in range(len(args))]
    ns = dict(zip(names, args))
    ns["f"] = f
    exec ("def run(n, f=f%s):\n    for _ in xrange(n):\n        f(%s)\n"
          % ("".join(", %s=%s" % (a, a) for a in names), ", ".join(names))) in ns
    return ns["run"]
