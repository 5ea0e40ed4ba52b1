# Scripts of the game client proper.
