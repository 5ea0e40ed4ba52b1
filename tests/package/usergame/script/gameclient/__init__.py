# The game's own scripts: a package that other trees may extend.
