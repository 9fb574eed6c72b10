// The SDL host: events become the window object's handlers; it decides nothing itself.
#include "platform/SdlHost.h"

#include "app/VantorDlg.h"
#include "gfx/Text.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* MenuEntry = "关于 Vantor(&A)...";

unsigned VirtualKey(SDL_Keycode sym)
{
    if (sym == SDLK_DELETE || sym == SDLK_BACKSPACE)
        return VK_DELETE; // a laptop's Backspace withdraws as well: some have no Delete of their own
    if (sym >= 'a' && sym <= 'z')
        return static_cast<unsigned>(sym - 'a' + 'A');
    if (sym == ' ' || (sym >= '0' && sym <= '9'))
        return static_cast<unsigned>(sym);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<unsigned>('1' + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0)
        return '0';
    switch (sym) {
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    // What presenters' remotes send.
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_F5:
        return VK_F5;
    // The volume: the keypad's + and -, and the main keyboard's = + and - _ keys.
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return VK_OEM_PLUS;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    default:
        return 0; // other keys' characters would read as the virtual keys that share their codes ('.' as
                  // Delete)
    }
}

bool IsEnter(SDL_Keycode sym) { return sym == SDLK_RETURN || sym == SDLK_KP_ENTER; }

volatile std::sig_atomic_t frameDumpAsked = 0;

extern "C" void AskFrameDump(int) { frameDumpAsked = 1; }

bool InitDesktopVideo(CString* why)
{
    // SDL falls back on its off-screen driver when no desktop answers, and the draw would then run
    // where nobody sees it: only a real desktop counts, unless SDL_VIDEODRIVER asks for another.
    const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!asked) {
#ifndef _WIN32
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool haveX11 = x11 && *x11, haveWayland = wayland && *wayland;
        if (!haveX11 && !haveWayland) {
            if (why)
                *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, haveWayland ? (haveX11 ? "wayland,x11" : "wayland") : "x11");
#endif
    }
    // A desktop that is starting, or busy, may refuse the first connection: it gets two seconds.
    for (int attempt = 0; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; ++attempt) {
        if (attempt == 8) {
            if (why)
                *why = SDL_GetError();
            return false;
        }
        SDL_Delay(250);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!asked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (why)
            *why = "no desktop answered";
        return false;
    }
    return true;
}

} // namespace

std::vector<DisplayInfo> ListDisplays()
{
    std::vector<DisplayInfo> displays;
    if (!InitDesktopVideo(nullptr))
        return displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        SDL_DisplayMode mode;
        if (SDL_GetDisplayBounds(d, &bounds) != 0 || SDL_GetDesktopDisplayMode(d, &mode) != 0)
            continue;
        const char* name = SDL_GetDisplayName(d);
        displays.push_back(
            { name ? name : "", { bounds.x, bounds.y, bounds.x + mode.w, bounds.y + mode.h } });
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return displays;
}

CSdlHost::CSdlHost()
{
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!InitDesktopVideo(&m_failure))
        return;
    // On X11 the window surface is best the desktop's own shared-memory image, which takes each
    // update rectangle as it is. SDL would otherwise go through a renderer's texture, which on
    // software rendering uploads and draws the whole window for any change, however small.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Hidden at first, as a dialog is until its initialisation has run.
    m_window = SDL_CreateWindow(
        "Vantor", 0, 0, m_client.cx, m_client.cy, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (const char* dump = std::getenv("VANTOR_TEST_FRAME_DUMP")) {
        m_dumpPath = dump;
#ifdef SIGUSR1 // the tests' signal on Linux; Windows has none to send
        std::signal(SIGUSR1, AskFrameDump);
#endif
    }
}

CSdlHost::~CSdlHost()
{
    if (m_boxWindow)
        SDL_DestroyWindow(m_boxWindow);
    if (m_operator)
        SDL_DestroyWindow(m_operator);
    if (m_hand)
        SDL_FreeCursor(m_hand);
    if (m_arrow)
        SDL_FreeCursor(m_arrow);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

int CSdlHost::DoModal(CVantorDlg& dlg)
{
    m_dlg = &dlg;
    dlg.OnInitDialog();
    if (!m_ended) {
        SDL_ShowWindow(m_window);
        PlaceOperatorView();
        SDL_RaiseWindow(m_window);
        Repaint(); // the first paint shows the background before any timer runs
        while (!m_ended)
            Pump();
    }
    m_dlg = nullptr;
    return m_result;
}

bool CSdlHost::UseDisplay(int index)
{
    const bool there = index >= 0 && index < SDL_GetNumVideoDisplays();
    m_display = there ? index : 0;
    const char* name = SDL_GetDisplayName(m_display);
    m_displayName = name ? name : "";
    return there;
}

void CSdlHost::FollowDisplay()
{
    // Displays are numbered afresh when one comes or goes: the draw's is found by its name.
    int found = -1;
    for (int d = 0; d < SDL_GetNumVideoDisplays() && found < 0; ++d)
        if (const char* name = SDL_GetDisplayName(d); name && m_displayName == name)
            found = d;
    if (found < 0) {
        // Its cable pulled: the draw goes on the primary display, as it stands.
        Tell(Tr("the display the draw was on ({0}) is gone: the draw goes on the primary display",
            { m_displayName }));
        UseDisplay(0);
    } else {
        m_display = found;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(m_display, &bounds) == 0)
        SDL_SetWindowPosition(m_window, bounds.x + m_placed.x, bounds.y + m_placed.y);
    PlaceOperatorView();
    m_presentAll = true;
    Invalidate();
}

void CSdlHost::PlaceOperatorView()
{
    const int other
        = OperatorDisplayFor(m_display, static_cast<size_t>(std::max(0, SDL_GetNumVideoDisplays())));
    if (other < 0 || m_operatorClosed) {
        if (m_operator)
            SDL_DestroyWindow(m_operator);
        m_operator = nullptr;
        return;
    }
    if (m_operator && SDL_GetWindowDisplayIndex(m_operator) == other)
        return; // where it is, at the size the operator left it
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(other, &bounds) != 0)
        return;
    // An ordinary window, three quarters of its display, which the operator may move and size.
    const int width = bounds.w * 3 / 4, height = bounds.h * 3 / 4;
    const int x = bounds.x + (bounds.w - width) / 2, y = bounds.y + (bounds.h - height) / 2;
    if (m_operator) {
        SDL_SetWindowSize(m_operator, width, height);
        SDL_SetWindowPosition(m_operator, x, y);
        return;
    }
    m_operator = SDL_CreateWindow("Vantor - 操作", x, y, width, height, SDL_WINDOW_RESIZABLE);
    if (!m_operator)
        return;
    SDL_ShowWindow(m_operator);
    // The keyboard stays with the draw's window; keys the view gets reach the draw all the same.
    SDL_RaiseWindow(m_window);
}

bool CSdlHost::IsOperatorEvent(const SDL_Event& e) const
{
    if (!m_operator)
        return false;
    const Uint32 id = SDL_GetWindowID(m_operator);
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID == id;
    case SDL_MOUSEMOTION:
        return e.motion.windowID == id;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID == id;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID == id;
    default:
        return false; // keys act on the draw whichever window has them
    }
}

CSize CSdlHost::OperatorViewSize() const
{
    int width = 0, height = 0;
    if (m_operator)
        SDL_GetWindowSize(m_operator, &width, &height);
    return { width, height };
}

void CSdlHost::PresentOperatorView(const CCanvas& page)
{
    SDL_Surface* target = m_operator ? SDL_GetWindowSurface(m_operator) : nullptr;
    if (!target)
        return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(page.Data()), page.Width(),
        page.Height(), 32, page.Stride(), SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(m_operator);
}

CSize CSdlHost::GetScreenSize() const
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(m_display, &mode) != 0)
        return m_client;
    return { mode.w, mode.h };
}

void CSdlHost::SetIcon(const CImage& icon)
{
    if (icon.IsNull() || !icon.Surface())
        return;
    const int size = icon.GetWidth();
    SDL_Surface* surface
        = SDL_CreateRGBSurfaceWithFormat(0, size, icon.GetHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    // The desktop wants straight alpha.
    for (int y = 0; y < icon.GetHeight(); ++y) {
        const uint8_t* src = icon.GetPixelAddress(0, y);
        uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            const uint8_t a = src[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                dst[4 * x + c] = a ? static_cast<uint8_t>(std::min(255, src[4 * x + c] * 255 / a)) : 0;
            dst[4 * x + 3] = a;
        }
    }
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void CSdlHost::MoveWindow(int x, int y, int width, int height)
{
    m_client = { width, height };
    m_presentAll = true;
    m_placed = { x, y };
    SDL_Rect bounds { 0, 0, 0, 0 };
    SDL_GetDisplayBounds(m_display, &bounds);
    SDL_SetWindowPosition(m_window, bounds.x + x, bounds.y + y);
    SDL_SetWindowSize(m_window, width, height);
    Invalidate();
}

void CSdlHost::SetTimer(int id, int elapseMs)
{
    m_timers[id] = { std::max(elapseMs, 0), SDL_GetTicks64() + static_cast<Uint64>(std::max(elapseMs, 0)) };
}

void CSdlHost::KillTimer(int id) { m_timers.erase(id); }

CRect CSdlHost::GetClientRect() const { return { 0, 0, m_client.cx, m_client.cy }; }

void CSdlHost::Invalidate() { m_invalid = true; }

void CSdlHost::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
}

void CSdlHost::SetCursor(int cursorId)
{
    if (cursorId == m_cursor)
        return;
    m_cursor = cursorId;
    SDL_SetCursor(cursorId == IDC_HAND ? m_hand : m_arrow);
}

void CSdlHost::Pump()
{
    // Sleep until the next timer is due or an event arrives.
    Uint64 now = SDL_GetTicks64();
    Uint64 wait = 100;
    for (const auto& [id, timer] : m_timers)
        wait = std::min(wait, timer.due > now ? timer.due - now : 0);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(wait))) {
        Dispatch(e);
        while (!m_ended && SDL_PollEvent(&e))
            Dispatch(e);
    }
    FireDueTimers();
    if (frameDumpAsked) {
        frameDumpAsked = 0;
        // The frame that goes to the screen now is the one that stays there, and on file.
        if (!m_frozen && m_dlg && !m_ended)
            Repaint();
        m_frozen = !m_frozen;
        if (m_frozen && m_dlg)
            DumpShownFrame(m_dlg->m_memDC);
    }
    if (m_invalid && !m_ended && !m_frozen)
        Repaint();
}

void CSdlHost::FireDueTimers()
{
    const Uint64 now = SDL_GetTicks64();
    std::vector<int> due;
    for (const auto& [id, timer] : m_timers)
        if (timer.due <= now)
            due.push_back(id);
    for (int id : due) {
        auto timer = m_timers.find(id);
        if (timer == m_timers.end() || m_ended)
            continue;
        // A timer firing late fires once: the ticks it missed are not made up.
        timer->second.due = now + static_cast<Uint64>(std::max(timer->second.interval, 1));
        if (m_dlg)
            m_dlg->OnTimer(id);
    }
}

void CSdlHost::Repaint()
{
    m_invalid = false;
    if (m_dlg)
        m_dlg->OnPaint();
}

void CSdlHost::BlitOverlay(SDL_Surface* target, const CCanvas& overlay, int x, int y)
{
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(overlay.Data()),
        overlay.Width(), overlay.Height(), 32, overlay.Stride(), SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    SDL_Rect at { x, y, overlay.Width(), overlay.Height() };
    SDL_BlitSurface(source, nullptr, target, &at);
    SDL_FreeSurface(source);
}

void CSdlHost::DumpShownFrame(const CCanvas& backBuffer)
{
    CCanvas shown(backBuffer.Width(), backBuffer.Height());
    cairo_t* cr = shown.Context();
    cairo_set_source_surface(cr, backBuffer.Surface(), 0, 0);
    cairo_paint(cr);
    if (m_mode == Mode::About) {
        cairo_set_source_surface(cr, m_boxCanvas.Surface(), (m_client.cx - m_boxCanvas.Width()) / 2,
            (m_client.cy - m_boxCanvas.Height()) / 2);
        cairo_paint(cr);
    }
    if (m_mode == Mode::Menu) {
        cairo_set_source_surface(cr, m_menuCanvas.Surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_surface_flush(shown.Surface());
    cairo_surface_write_to_png(shown.Surface(), m_dumpPath.c_str());
}

void CSdlHost::Present(const CCanvas& backBuffer)
{
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    // Without a graphics card every pixel sent costs: only the tiles that changed since the last
    // frame go to the screen, unless the desktop lost the picture or a box or menu came or went.
    if (m_presentAll || m_mode != m_shownMode || target != m_shownSurface)
        m_shown.Reset();
    std::vector<SDL_Rect> changes;
    for (const CRect& r : m_shown.TakeChanges(backBuffer, backBuffer.TakeTouched()))
        changes.push_back({ r.left, r.top, r.Width(), r.Height() });
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(backBuffer.Data()),
        backBuffer.Width(), backBuffer.Height(), 32, backBuffer.Stride(), SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    for (SDL_Rect change : changes) {
        SDL_Rect at = change;
        SDL_BlitSurface(source, &change, target, &at);
    }
    SDL_FreeSurface(source);
    // The About box and the menu lie over the frame, never in the back buffer.
    const auto overlay = [&](const CCanvas& canvas, int x, int y) {
        BlitOverlay(target, canvas, x, y);
        changes.push_back({ x, y, canvas.Width(), canvas.Height() });
    };
    if (m_mode == Mode::About)
        overlay(
            m_boxCanvas, (m_client.cx - m_boxCanvas.Width()) / 2, (m_client.cy - m_boxCanvas.Height()) / 2);
    if (m_mode == Mode::Menu)
        overlay(m_menuCanvas, 0, 0);
    if (!changes.empty())
        SDL_UpdateWindowSurfaceRects(m_window, changes.data(), static_cast<int>(changes.size()));
    m_presentAll = false;
    m_shownMode = m_mode;
    m_shownSurface = target;
    // Without a window manager nothing keeps a message box above its owner.
    if (m_boxWindow)
        SDL_RaiseWindow(m_boxWindow);
}

void CSdlHost::Dispatch(const SDL_Event& e)
{
    if (e.type == SDL_QUIT) {
        if (m_mode != Mode::Window)
            CloseBox();
        if (m_dlg)
            m_dlg->OnCancel();
        return;
    }
    if (e.type == SDL_DISPLAYEVENT) {
        FollowDisplay();
        return;
    }
    if (IsOperatorEvent(e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // Closed by the operator: the draw goes on without it.
            m_operatorClosed = true;
            PlaceOperatorView();
        } else if (e.type == SDL_WINDOWEVENT && m_dlg) {
            m_dlg->OnOperatorPaint();
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && m_dlg
            && m_mode != Mode::MessageBox) {
            m_dlg->OnOperatorClick({ e.button.x, e.button.y });
        }
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (m_boxWindow && e.window.windowID == SDL_GetWindowID(m_boxWindow))
                CloseBox();
            else if (m_mode == Mode::Window && m_dlg)
                m_dlg->OnCancel();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN
            || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
            // The desktop keeps no copy of the window: whatever it lost is painted again, whole.
            if (m_boxWindow && e.window.windowID == SDL_GetWindowID(m_boxWindow)) {
                DispatchToBox(e, BoxButtonRect(m_box), { 0, 0 });
            } else {
                m_presentAll = true;
                Invalidate();
            }
        }
        return;
    }
    switch (m_mode) {
    case Mode::Window:
        DispatchToWindow(e);
        break;
    case Mode::Menu:
        DispatchToMenu(e);
        break;
    case Mode::About: {
        const CPoint origin { (m_client.cx - m_boxCanvas.Width()) / 2,
            (m_client.cy - m_boxCanvas.Height()) / 2 };
        DispatchToBox(e, BoxButtonRect(m_box), origin);
        break;
    }
    case Mode::MessageBox:
        // The box has the keyboard whichever window the desktop gave it to; clicks on the
        // window behind the box are dropped, as for any modal box.
        if (e.type == SDL_KEYDOWN
            || ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && m_boxWindow
                && e.button.windowID == SDL_GetWindowID(m_boxWindow)))
            DispatchToBox(e, BoxButtonRect(m_box), { 0, 0 });
        break;
    }
}

void CSdlHost::DispatchToWindow(const SDL_Event& e)
{
    if (!m_dlg)
        return;
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_ESCAPE) {
            m_dlg->OnCancel();
            break;
        }
        // Every other key reaches the window, also one it gives no meaning: that one still ends
        // what a first press began.
        const bool menu = (sym == SDLK_SPACE && (e.key.keysym.mod & KMOD_ALT)) || sym == SDLK_F1;
        const unsigned key = menu ? VK_APPS : IsEnter(sym) ? VK_RETURN : VirtualKey(sym);
        m_dlg->OnKeyDown(key, 1, e.key.repeat ? KF_REPEAT : 0);
        if (menu) {
            // The window's own menu, in place of the system menu a borderless window lacks here.
            m_mode = Mode::Menu;
            const double scale = BoxScale(m_client);
            const CSize size = MenuSize(scale);
            m_menuCanvas = CCanvas(size.cx, size.cy);
            DrawMenu(m_menuCanvas, MenuEntry, scale);
            Invalidate();
        } else if (IsEnter(sym)) {
            m_dlg->OnOK();
        }
        break;
    }
    case SDL_MOUSEMOTION:
        m_dlg->OnSetCursor();
        m_dlg->OnMouseMove(0, { e.motion.x, e.motion.y });
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            m_dlg->OnSetCursor();
            m_dlg->OnLButtonDown(0, { e.button.x, e.button.y });
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            m_dlg->OnLButtonUp(0, { e.button.x, e.button.y });
        break;
    default:
        break;
    }
}

void CSdlHost::DispatchToMenu(const SDL_Event& e)
{
    bool choose = false, close = false;
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode sym = e.key.keysym.sym;
        choose = sym == SDLK_a || IsEnter(sym);
        close = sym == SDLK_ESCAPE;
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        choose = MenuItemRect(BoxScale(m_client)).PtInRect({ e.button.x, e.button.y });
        close = !choose;
    }
    if (choose || close) {
        m_mode = Mode::Window;
        Invalidate();
    }
    if (choose && m_dlg)
        m_dlg->OnSysCommand(IDM_ABOUTBOX);
}

void CSdlHost::DispatchToBox(const SDL_Event& e, const CRect& button, CPoint origin)
{
    bool close = false;
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode sym = e.key.keysym.sym;
        close = IsEnter(sym) || sym == SDLK_ESCAPE || sym == SDLK_SPACE;
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        close = button.PtInRect({ e.button.x - origin.x, e.button.y - origin.y });
    }
    if (close) {
        CloseBox();
        return;
    }
    if (m_boxWindow) {
        if (SDL_Surface* target = SDL_GetWindowSurface(m_boxWindow)) {
            BlitOverlay(target, m_boxCanvas, 0, 0);
            SDL_UpdateWindowSurface(m_boxWindow);
        }
    }
}

void CSdlHost::CloseBox()
{
    m_boxOpen = false;
    m_mode = Mode::Window;
    Invalidate();
}

void CSdlHost::ShowAboutBox()
{
    m_box = CAboutDlg::Face(BoxScale(m_client));
    const CSize size = BoxSize(m_box);
    m_boxCanvas = CCanvas(size.cx, size.cy);
    DrawBox(m_boxCanvas, m_box);
    m_mode = Mode::About;
    m_boxOpen = true;
    Invalidate();
    // The window's timers keep running behind the box, so the draw goes on.
    while (m_boxOpen && !m_ended)
        Pump();
    m_mode = Mode::Window;
}

void CSdlHost::MessageBox(const CString& text, const CString& caption)
{
    const double scale = BoxScale(GetScreenSize());
    m_box = { caption, DrawErrorIcon(static_cast<int>(32 * scale)), text, false, scale };
    const CSize size = BoxSize(m_box);
    m_boxCanvas = CCanvas(size.cx, size.cy);
    DrawBox(m_boxCanvas, m_box);
    const CSize screen = GetScreenSize();
    m_boxWindow = SDL_CreateWindow(caption.c_str(), (screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2,
        size.cx, size.cy, SDL_WINDOW_SHOWN);
    if (!m_boxWindow)
        return;
    SDL_SetWindowModalFor(m_boxWindow, m_window);
    SDL_RaiseWindow(m_boxWindow);
    if (SDL_Surface* target = SDL_GetWindowSurface(m_boxWindow)) {
        BlitOverlay(target, m_boxCanvas, 0, 0);
        SDL_UpdateWindowSurface(m_boxWindow);
    }
    m_mode = Mode::MessageBox;
    m_boxOpen = true;
    while (m_boxOpen)
        Pump();
    SDL_DestroyWindow(m_boxWindow);
    m_boxWindow = nullptr;
    m_mode = Mode::Window;
}
