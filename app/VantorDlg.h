// The main window object: the whole draw state, its start-up and its handlers.
#pragma once

#include "app/WindowHost.h"
#include "engine/DrawState.h"
#include "gfx/Image.h"
#include "gfx/Text.h"

#include <array>
#include <atomic>
#include <future>
#include <thread>

class CCaptionCache;

class CVantorDlg {
public:
    explicit CVantorDlg(CWindowHost& host);
    ~CVantorDlg();
    CVantorDlg(const CVantorDlg&) = delete;
    CVantorDlg& operator=(const CVantorDlg&) = delete;

    // Handlers, all on the UI thread.
    bool OnInitDialog();
    void OnPaint();
    void OnSysCommand(unsigned id);
    void OnTimer(int id);
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnLButtonDown(unsigned flags, CPoint point);
    void OnLButtonUp(unsigned flags, CPoint point);
    void OnSetCursor();
    void OnOK();
    void OnCancel();

    // Skins and settings.
    bool LoadSkins();
    void ReadSettings();
    void LayoutBoard();

    // Photo catalogue and loader.
    void ScanPhotos();
    void FreeThumbnails();
    static unsigned LoaderThreadProc(void* param);
    void LoadThumbnails();
    void DrawLoadProgress(CCanvas& dc, int W, int H);

    // Photo strip.
    void DrawStrip(CCanvas& dc, int x, int y, int offset, int d);
    void DrawStripPhotos(CCanvas& dc, int x, int y, int offset, int d);
    int ComputeStripTotal() const;
    void ReadyStep();
    void AccelerateStep();
    void FullSpeedStep();
    void DecelerateStep(int W, int H);

    // Prize board.
    void DrawBoardFrame(CCanvas& dc, int W, int H);
    void PlaceWinner();
    void ToggleBoardZoom(CPoint point);

    // Scene.
    void ComposeFrame();
    void DrawCaption(CCanvas& dc, int x, int y, CString text, int sweep, int maxWidth, int fontHeight);
    void LaunchFireworks();

    // The draw state, in its order of declaration.
    CImage m_hIcon;
    std::array<std::unique_ptr<CImage>, MaxPhotos> thumbs;
    std::array<CString, MaxPhotos> thumbPaths;
    std::array<CString, MaxPhotos> photoNames;
    std::array<int, MaxPhotos> photoStatus {};
    std::array<CString, MaxPrizes> prizeNames;
    int boardRowHeight = 0;
    std::array<std::unique_ptr<int[]>, MaxPrizes> prizeWinners;
    std::array<std::unique_ptr<CRect[]>, MaxPrizes> prizeSlotRects;
    std::array<int, MaxPrizes> prizeSlots {};
    CString currentPrizeName;
    int currentPrize = -1;
    int prizeCount = 0;
    int thumbCount = 0;
    CString photoPattern;
    std::array<CString, MaxPhotos> photoPaths;
    int photoCount = 0;
    std::atomic<int> stage { StageScan };
    int stripWidth = 0;
    std::atomic<int> loadIndex { 0 };
    CCanvas m_memDC;
    int buttonState = ButtonNormal;
    CRect buttonRect;
    CRect stripRect;
    CImage m_imgButtons;
    CImage m_imgBack;
    CImage m_imgFrame;
    CImage m_imgTextBk;
    CImage m_imgUnknown;
    std::unique_ptr<CImage> zoomImage;
    CImage m_imgPad;
    int handCursor = 0;
    int stripTotal = 0;
    int stripOffset = 0;
    double stripSpeed = 0.5;
    std::array<Particle, MaxParticles> particles {};
    CRect animRect;
    CRect revealRect;
    CRect slotTargetRect;
    CRect boardZoomRect;
    int revealTicks = 0;
    int selectedPhoto = -1;
    CFont m_font;
    int stopTicks = 0;
    int boardZoomActive = 0;
    bool allowRepeat = false;

private:
    void StartLoader();
    void DrawBackground(CCanvas& dc, int W, int H);
    void DrawButton(CCanvas& dc, int row);
    void DrawPrizeCaption(CCanvas& dc, int W, int H);
    void DrawReveal(CCanvas& dc, int W, int H);
    void MakeStop(int W, int H);
    void StartWinnerDecode(int W, int H);

    CWindowHost& m_host;
    // The background scaled once to the client size; the tick copies it.
    CImage m_backScaled;
    std::unique_ptr<CCaptionCache> m_captions;
    // The loader: joined only when the window object goes, after asking it to stop.
    std::thread m_loader;
    std::atomic<bool> m_stopLoading { false };
    // The winner's enlarged photo, decoded while the strip stands still before the stop.
    struct WinnerDecode {
        int photo = -1;
        CSize client;
        std::future<CImage> image;
    } m_winnerDecode;
};
