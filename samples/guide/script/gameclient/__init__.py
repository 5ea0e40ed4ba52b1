# The game client's scripts.
