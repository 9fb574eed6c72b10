// The program's small modal boxes: the About box and the error message box.
#pragma once

#include "gfx/Image.h"

// A caption, an icon, a text and the default button "确定".
struct CBoxFace {
    CString caption;
    CImage icon; // premultiplied, drawn at 32 x 32
    CString text;
    bool drawCaption = true; // false where the desktop draws the caption itself
};

CSize BoxSize(const CBoxFace& face);
CRect BoxButtonRect(const CBoxFace& face);
// Draws the whole box with its top-left at (0, 0) of `dc`.
void DrawBox(CCanvas& dc, const CBoxFace& face, bool buttonPressed = false);

class CAboutDlg {
public:
    static CBoxFace Face();
};

// The error icon of message boxes: a white cross on a red disc.
CImage DrawErrorIcon(int size);
