// The desktop the window object runs on: one SDL window, its events, timers and painting.
#pragma once

#include "app/AboutDlg.h"
#include "app/WindowHost.h"
#include "gfx/FrameDiff.h"

#include <SDL.h>
#include <map>
#include <vector>

class CVantorDlg;

// The desktop's displays, the primary first, asked without opening a window; none without a desktop.
std::vector<DisplayInfo> ListDisplays();

class CSdlHost : public CWindowHost {
public:
    CSdlHost();
    ~CSdlHost() override;

    bool IsReady() const { return m_window != nullptr; }
    // Why there is no window: no desktop to show it on.
    CString Failure() const { return m_failure.empty() ? CString(SDL_GetError()) : m_failure; }
    // The draw goes on the display `index` (counted from 0, as ListDisplays lists them) when the
    // desktop has it, else on the primary; false then.
    bool UseDisplay(int index);
    // Runs the window object until its dialog ends; returns the dialog's result.
    int DoModal(CVantorDlg& dlg);

    CSize GetScreenSize() const override;
    void SetIcon(const CImage& icon) override;
    void MoveWindow(int x, int y, int width, int height) override;
    void SetTimer(int id, int elapseMs) override;
    void KillTimer(int id) override;
    CRect GetClientRect() const override;
    void Invalidate() override;
    void Present(const CCanvas& backBuffer) override;
    void SetCursor(int cursorId) override;
    void MessageBox(const CString& text, const CString& caption) override;
    void ShowAboutBox() override;
    void EndDialog(int result) override;
    CSize OperatorViewSize() const override;
    void PresentOperatorView(const CCanvas& page) override;

private:
    CString m_failure;
    // What receives the keyboard and the mouse now.
    enum class Mode { Window, Menu, About, MessageBox };
    struct Timer {
        int interval;
        Uint64 due;
    };

    void Pump();
    void Dispatch(const SDL_Event& e);
    void DispatchToWindow(const SDL_Event& e);
    void DispatchToMenu(const SDL_Event& e);
    void DispatchToBox(const SDL_Event& e, const CRect& button, CPoint origin);
    void FireDueTimers();
    void Repaint();
    void BlitOverlay(SDL_Surface* target, const CCanvas& overlay, int x, int y);
    void CloseBox();

    // The display the draw goes on, by its name, which stays when displays come and go, and
    // where the window object last placed the window on it.
    void FollowDisplay();
    int m_display = 0;
    // The operator's view: open on the first display the draw does not use, when there is one;
    // closed when the displays become one, or by the operator.
    void PlaceOperatorView();
    bool IsOperatorEvent(const SDL_Event& e) const;
    SDL_Window* m_operator = nullptr;
    bool m_operatorClosed = false;
    CString m_displayName;
    CPoint m_placed;

    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    int m_cursor = IDC_ARROW;
    CVantorDlg* m_dlg = nullptr;
    CSize m_client { 480, 325 };
    std::map<int, Timer> m_timers;
    bool m_invalid = false;
    // The frame last put on the screen, to find what the next one changes. The whole of it goes
    // when the desktop lost the picture, or a box or menu came or went.
    CFrameDiff m_shown;
    // For the window tests: with VANTOR_TEST_FRAME_DUMP set, SIGUSR1 holds the screen still and
    // writes the frame it shows to that file; the next SIGUSR1 lets the frames run on.
    CString m_dumpPath;
    bool m_frozen = false;
    void DumpShownFrame(const CCanvas& backBuffer);
    bool m_presentAll = true;
    SDL_Surface* m_shownSurface = nullptr;
    bool m_ended = false;
    int m_result = IDCANCEL;
    Mode m_mode = Mode::Window;
    Mode m_shownMode = Mode::Window;
    // The open box (About over the window, or a message box window of its own).
    CBoxFace m_box;
    CCanvas m_boxCanvas;
    CCanvas m_menuCanvas;
    bool m_boxOpen = false;
    SDL_Window* m_boxWindow = nullptr;
};
