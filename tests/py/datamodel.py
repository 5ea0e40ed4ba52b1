"""What the tests read of the data model, said once.

Scripts see one surface on every build: that of the original platform,
where int, long and pointers are 32 bits wide. What still differs between
builds is the interpreter's own (sys.maxint, the width of a pointer) and the
value of a handle: there the address itself, here a value of the library's
table (both 32-bit integers).
"""
import struct

POINTER_BITS = 8 * struct.calcsize("P")
# Handles are the addresses of their objects only where those fit 32 bits.
ADDRESS_IS_HANDLE = POINTER_BITS == 32

# An integer unit given a value beyond 32 bits fails as a C long of 32 bits,
# before its own range is tested: the text of the game's parser (Python 2.5).
TOO_LARGE = "long int too large to convert to int"

# The reference interpreter the host is held against is the machine's own
# python2.7, 64-bit: on the 32-bit build its str hashes (a C long wide) cannot
# be the host's.
REFERENCE_POINTER_BITS = 64
