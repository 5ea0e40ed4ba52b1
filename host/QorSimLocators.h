#pragma once
// What the live window's recorder asks of the locators (QorSimLocators.cpp):
// the row or the node a click lands on, by the text qorsim.row or
// qorsim.node finds it again by.

#include <string>

class CQorWnd;

struct LocatedItem {
    enum Kind { None, Row, Node } kind = None;
    std::string text;  // the row's text; the node's path of texts
};

// For a click at the screen point on `w`: its row (a list box, a list
// control) or its node's label (a tree), when the locator would find that
// same one by its text; None for anything else (a tree's expander, a row
// whose text an earlier row has too, a window without a name of its own).
LocatedItem LocateAt(CQorWnd* w, int sx, int sy);
