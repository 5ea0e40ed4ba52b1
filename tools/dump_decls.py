"""Writes the records qorhost holds, qorsim.rows() and qorsim.events_table(),
as JSON to the path given, for tools/gen_reference.py. Runs inside qorhost:

    qorhost tools/dump_decls.py out.json

Texts are bytes as the library logs them; they travel as latin-1, one
character a byte, and the reader takes them back to bytes.
"""
import json
import sys

import qorsim

with open(sys.argv[1], "w") as f:
    json.dump({"rows": qorsim.rows(), "events": qorsim.events_table()}, f, encoding="latin-1",
              indent=1, sort_keys=True)
