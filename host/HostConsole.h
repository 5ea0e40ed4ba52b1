#pragma once
// A person at the terminal: their lines are read by the host, through the
// interpreter's readline module when it is loaded, so that an empty line
// stays an empty line ("game"'s "readline" drops the newline, as it must
// for the game). Scripts without a person keep reading through "game".

namespace qorhost {

// When standard input is a terminal, raw_input and input read the person's
// lines while sys.stdin is "game". Call after the library is wired up.
void InstallPersonInput();

// Gives back what InstallPersonInput holds; before Py_Finalize.
void ReleasePersonInput();

}  // namespace qorhost
