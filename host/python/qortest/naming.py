"""How the kit's messages name a control: by its layout path from the root
("shop/confirm/yes"), as find takes it and as the author wrote the layout;
by class and id where the control or an ancestor has no name."""
import qorsim

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True


def control_name(wid):
    """'"shop/confirm/yes"', or 'CQorButton #77' for an unnamed control, or
    'window 77' for an id of no window."""
    wid = getattr(wid, "_Wid", wid)
    try:
        path = qorsim.path(wid)
    except (LookupError, ValueError, TypeError):
        return "window %r" % (wid,)
    if path is not None:
        return '"%s"' % path
    return "%s #%d" % (qorsim.shows(wid)["class"], wid)
