# The GUI scripts: PyGUIProxy receives the GUI library's events, PyWndBaseClass
# holds the window objects that script authors derive from.
