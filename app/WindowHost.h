// What the window object asks of the desktop it runs on, and the codes its handlers use.
#pragma once

#include "engine/DrawState.h"

// Virtual-key codes.
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_ESCAPE = 27;
constexpr unsigned VK_SPACE = 32;
constexpr unsigned VK_DELETE = 46;
constexpr unsigned VK_APPS = 0x5D; // the window's menu (Alt+Space, F1)
// OnKeyDown's flags: the key was down already, so this key-down is the keyboard's auto-repeat.
constexpr unsigned KF_REPEAT = 0x4000;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_ADD = 0x6B; // the keypad's + and -
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_OEM_PLUS = 0xBB; // the main keyboard's = + and - _ keys
constexpr unsigned VK_OEM_MINUS = 0xBD;
// What presenters' remotes send: "next" and "back", "blank screen", "start show".
constexpr unsigned VK_PRIOR = 0x21; // Page Up
constexpr unsigned VK_NEXT = 0x22; // Page Down
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_OEM_PERIOD = 0xBE;
constexpr unsigned VK_F5 = 0x74;

// The window's timers.
enum TimerId : int {
    TimerStartup = 0,
    TimerFrame = 1,
};
constexpr int FrameIntervalMs = 33;

// Dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The system-menu command of the About entry.
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// A display the desktop has, in physical pixels.
struct DisplayInfo {
    CString name;
    CRect bounds;
};
// The display the draw goes on, counted from 0: `asked` (counted from 1 as people count them; 0 for
// none) when there are that many, else the primary, the first.
inline int DisplayFor(int asked, size_t displays)
{
    return asked >= 1 && static_cast<size_t>(asked) <= displays ? asked - 1 : 0;
}

// The display of the operator's view when the draw is on `draw`: the first other one, or -1 when
// there is no other.
inline int OperatorDisplayFor(int draw, size_t displays)
{
    for (size_t d = 0; d < displays; ++d)
        if (static_cast<int>(d) != draw)
            return static_cast<int>(d);
    return -1;
}

class CWindowHost {
public:
    virtual ~CWindowHost() = default;
    // The screen the draw goes on in physical pixels: the primary display's unless another was
    // chosen.
    virtual CSize GetScreenSize() const = 0;
    virtual void SetIcon(const CImage& icon) = 0;
    virtual void MoveWindow(int x, int y, int width, int height) = 0;
    virtual void SetTimer(int id, int elapseMs) = 0;
    virtual void KillTimer(int id) = 0;
    virtual CRect GetClientRect() const = 0;
    virtual void Invalidate() = 0; // the whole client area, without erasing
    virtual void Present(const CCanvas& backBuffer) = 0; // what OnPaint does with m_memDC
    virtual void SetCursor(int cursorId) = 0;
    // Modal, owned by the window, error icon and one OK button; returns when it is closed.
    virtual void MessageBox(const CString& text, const CString& caption) = 0;
    // Modal About box over the window; the window's timers keep running behind it.
    virtual void ShowAboutBox() = 0;
    virtual void EndDialog(int result) = 0;
    // The operator's view, a window of its own on a display the draw does not use: its size, empty
    // while there is none (one display, or the operator closed it).
    virtual CSize OperatorViewSize() const { return {}; }
    virtual void PresentOperatorView(const CCanvas&) { }
};
