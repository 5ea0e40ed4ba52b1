# The game's scripts.
