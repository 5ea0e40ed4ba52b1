# The game's own dialogs.
