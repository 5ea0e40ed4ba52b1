"""Writes the records qorhost holds, qorsim.rows() and qorsim.events_table(),
as JSON to the path given, for tools/gen_reference.py. Runs inside qorhost:

    qorhost tools/dump_decls.py out.json

Texts are bytes as the library logs them; they travel as latin-1, one
character a byte, and the reader takes them back to bytes. Written with the
kit's writer: the game's Python 2.5 has no json module.
"""
from __future__ import with_statement

import sys

import qorsim
import qortest

with open(sys.argv[1], "w") as f:
    f.write(qortest.to_json({"rows": qorsim.rows(), "events": qorsim.events_table()},
                            encoding="latin-1"))
