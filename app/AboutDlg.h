// The program's own small windows, in the default look's palette: the About box, the error
// message box and the window's menu.
#pragma once

#include "gfx/Image.h"
#include "gfx/Text.h"

// A caption, an icon, a text and the default button "确定".
struct CBoxFace {
    CString caption;
    CImage icon; // premultiplied, drawn at 32 x 32 (times the scale)
    CString text;
    bool drawCaption = true; // false where the desktop draws the caption itself
    double scale = 1; // larger on screens with more pixels, so that the box reads the same
};

// The desktop's sans-serif face of the program's own boxes, at a cell height, made once.
const CFont& UiFont(int cellHeight);

// 1 up to a screen 1080 pixels high, growing with the screen's height above it.
double BoxScale(CSize screen);

CSize BoxSize(const CBoxFace& face);
CRect BoxButtonRect(const CBoxFace& face);
// Draws the whole box with its top-left at (0, 0) of `dc`.
void DrawBox(CCanvas& dc, const CBoxFace& face, bool buttonPressed = false);

class CAboutDlg {
public:
    static CBoxFace Face(double scale = 1);
};

// The error icon of message boxes: a white cross on a red disc.
CImage DrawErrorIcon(int size);

// The window's menu: a separator and the About entry, drawn from the canvas's top-left.
CSize MenuSize(double scale);
CRect MenuItemRect(double scale);
void DrawMenu(CCanvas& dc, const CString& entry, double scale);
