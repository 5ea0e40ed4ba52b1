"""Reference pictures: where a test's pictures lie, and the difference of
two pictures (the snapshot's SVG texts) as a picture of its own, the
windows that differ marked."""
from __future__ import absolute_import

import os
import re
import sys

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True

UPDATE_PICTURES = "QORTEST_UPDATE_PICTURES"
_PICTURE_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*$")


def _updating_pictures():
    return os.environ.get(UPDATE_PICTURES, "") not in ("", "0")


def _pictures_folder(test):
    if test.pictures:
        return test.pictures
    module = sys.modules.get(test.__class__.__module__)
    path = getattr(module, "__file__", None)
    here = path and os.path.dirname(os.path.abspath(path)) or os.getcwd()
    return os.path.join(here, "pictures")


def _shown_path(path):
    """A path as the author reads it: from the current folder when under it."""
    here = os.getcwd() + os.sep
    return path.startswith(here) and path[len(here):] or path


def _read(path):
    try:
        f = open(path, "rb")
    except IOError:
        return None
    try:
        return f.read()
    finally:
        f.close()


def _write(path, text):
    f = open(path, "wb")
    try:
        f.write(text)
    finally:
        f.close()


def _remove(*paths):
    for path in paths:
        if os.path.exists(path):
            os.remove(path)


PNG_KINDS = (("expected", ".svg"), ("new", ".new.svg"), ("diff", ".diff.svg"))


def _png_paths(folder, name):
    """The PNGs a failed look leaves: NAME.expected.png (the reference),
    NAME.new.png and NAME.diff.png."""
    return [os.path.join(folder, "%s.%s.png" % (name, kind)) for kind, _ in PNG_KINDS]


def _write_pngs(folder, name):
    """Draws as PNGs those of the reference, the picture now and the
    difference that are there, for a person to open (the SVGs stay what is
    compared). Answers the lines the failure tells: their paths, or why
    there are none."""
    import qorsim
    lines = []
    for (kind, ext), png in zip(PNG_KINDS, _png_paths(folder, name)):
        svg = os.path.join(folder, name + ext)
        _remove(png)
        if not os.path.exists(svg):
            continue
        try:
            qorsim.svg_to_png(svg, png)
        except (NotImplementedError, IOError), e:
            return ["  no PNGs: %s" % e]
        lines.append(png)
    if not lines:
        return []
    return ["  as PNGs:    %s" % ", ".join([_shown_path(p) for p in lines])]


_WINDOW = re.compile(r'<g class="wnd[^"]*"[^>]*>')
_ATTRIBUTE = re.compile(r'([\w-]+)="([^"]*)"')
_CLIP_BOX = re.compile(r'<clipPath id="c\d+"><rect x="(-?\d+)" y="(-?\d+)" '
                       r'width="(\d+)" height="(\d+)"')
_CLIP_ID = re.compile(r'(id="|url\(#)c\d+')
_VIEW_BOX = re.compile(r'viewBox="(-?\d+) (-?\d+) (\d+) (\d+)"')


def picture_windows(svg):
    """The windows of a picture, in drawing order: dicts of key (the place in
    the tree), name, class, box (x, y, width, height) and the drawing
    (clip numbers aside, which shift when a window comes or goes)."""
    starts = [m.start() for m in _WINDOW.finditer(svg)]
    end = svg.rfind("</svg>")
    found = []
    for k in range(len(starts)):
        chunk = svg[starts[k]:k + 1 < len(starts) and starts[k + 1] or end]
        attrs = dict(_ATTRIBUTE.findall(_WINDOW.match(chunk).group(0)))
        box = _CLIP_BOX.search(chunk)
        found.append({"key": attrs.get("data-key", str(k)), "name": attrs.get("data-name", ""),
                      "class": attrs.get("data-class", ""),
                      "box": box and tuple([int(v) for v in box.groups()]) or (0, 0, 0, 0),
                      "drawing": _CLIP_ID.sub(r"\1c", chunk)})
    return found


def _inner(svg, prefix):
    """What a picture draws, its clip ids made its own within another."""
    body = svg[svg.index(">", svg.index("<svg")) + 1:svg.rfind("</svg>")]
    return body.replace('id="c', 'id="%sc' % prefix).replace("url(#c", "url(#%sc" % prefix)


def _marks(windows, keys, colour, dashed=""):
    out = []
    for w in windows:
        if w["key"] in keys:
            x, y, width, height = w["box"]
            out.append('<rect class="changed" data-key="%s" x="%d" y="%d" width="%d" height="%d" '
                       'fill="%s" fill-opacity="0.18" stroke="%s" stroke-width="3"%s/>\n'
                       % (w["key"], x - 1, y - 1, width + 2, height + 2, colour, colour, dashed))
    return "".join(out)


def picture_difference(old, new, name="picture"):
    """The difference of two pictures as an SVG: the reference and the
    picture now side by side, the windows that differ marked on both (one
    only in the reference dashed red, one only now green). Answers the SVG
    text and the names of the windows that differ."""
    before, after = picture_windows(old), picture_windows(new)
    was = dict([(w["key"], w) for w in before])
    now = dict([(w["key"], w) for w in after])
    changed = [k for k in now if k in was and now[k]["drawing"] != was[k]["drawing"]]
    gone = [k for k in was if k not in now]
    came = [k for k in now if k not in was]
    differing = []
    for w in after + [w for w in before if w["key"] in gone]:
        if w["key"] in changed or w["key"] in gone or w["key"] in came:
            label = w["name"] or "%s %s" % (w["class"], w["key"])
            if w["key"] in gone:
                label += " (gone)"
            elif w["key"] in came:
                label += " (new)"
            differing.append(label)
    boxes = []
    for svg in (old, new):
        m = _VIEW_BOX.search(svg)
        boxes.append(m and tuple([int(v) for v in m.groups()]) or (0, 0, 320, 200))
    gap, head = 24, 44
    width = boxes[0][2] + gap + boxes[1][2]
    height = head + max(boxes[0][3], boxes[1][3])
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
           'font-family="DejaVu Sans, Noto Sans CJK SC, sans-serif">\n'
           % (width, height, width, height),
           '<rect x="0" y="0" width="%d" height="%d" fill="#ffffff"/>\n' % (width, height),
           '<text x="8" y="16" font-size="12" font-weight="bold">the reference: %s.svg</text>\n'
           % _xml(name),
           '<text x="%d" y="16" font-size="12" font-weight="bold">now: %s.new.svg</text>\n'
           % (boxes[0][2] + gap, _xml(name)),
           '<text x="8" y="34" font-size="11" fill="#c0007a">%s</text>\n'
           % _xml(differing and "differ: " + ", ".join(differing)
                  or "the windows agree; the picture differs outside them")]
    for k, (svg, windows, prefix, x) in enumerate([(old, before, "r", 0),
                                                   (new, after, "n", boxes[0][2] + gap)]):
        vx, vy, vw, vh = boxes[k]
        out.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d">\n'
                   % (x, head, vw, vh, vx, vy, vw, vh))
        out.append(_inner(svg, prefix))
        out.append(_marks(windows, changed, "#e0008a"))
        out.append(k == 0 and _marks(windows, gone, "#d00000", ' stroke-dasharray="6 3"')
                   or _marks(windows, came, "#00a040"))
        out.append("</svg>\n")
    out.append("</svg>\n")
    return "".join(out), differing


def _xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
