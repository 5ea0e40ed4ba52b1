# The game's dialogs.
