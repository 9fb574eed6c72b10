// The main window object: the draw state with the window's resources, its start-up and handlers.
#pragma once

#include "app/ListWatch.h"
#include "app/OperatorView.h"
#include "app/PhotoLoader.h"
#include "app/ResultsKeeper.h"
#include "app/RunOptions.h"
#include "app/SoundHost.h"
#include "app/WindowHost.h"
#include "app/WinnerPhotos.h"
#include "assets/Skins.h"
#include "engine/DrawState.h"
#include "gfx/Text.h"
#include "render/NameCard.h"
#include "render/Scene.h"

#include <condition_variable>
#include <ctime>
#include <future>
#include <map>
#include <mutex>
#include <thread>

// The window holds the draw state and the skins and puts a desktop around them: the handlers gather
// the facts (the client size, the placeholder's size), call the draw's rules and talk to the host.
class CVantorDlg {
public:
    explicit CVantorDlg(CWindowHost& host, RunOptions options = {});
    ~CVantorDlg();
    CVantorDlg(const CVantorDlg&) = delete;
    CVantorDlg& operator=(const CVantorDlg&) = delete;

    // The desktop's sound; without one the draw is silent. Before OnInitDialog.
    void SetSoundHost(CSoundHost& player) { m_sound = &player; }

    // Handlers, all on the UI thread.
    bool OnInitDialog();
    // Whether the draw got as far as its photos: false when the run ended on a missing skin or an
    // empty photo folder.
    bool Ran() const { return m_ran; }
    void OnPaint();
    void OnSysCommand(unsigned id);
    void OnTimer(int id);
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnLButtonDown(unsigned flags, CPoint point);
    void OnLButtonUp(unsigned flags, CPoint point);
    void OnSetCursor();
    // The operator's view: a click (the button released) at `point` of its window, and its window
    // to be painted again as it stands.
    void OnOperatorClick(CPoint point);
    void OnOperatorPaint();
    void OnOK();
    void OnCancel();

    // Start-up.
    bool LoadSkins();
    // The event's sounds or the default set, at the volume the operator left for this event.
    void StartSound();
    void ReadSettings();
    // The board laid out for this window's client area and placeholder.
    void LayoutBoard();

    // The photo folder scanned; the loader started when it found photos.
    void ScanPhotos();
    CPhotoLoader& Loader() { return m_loader; }

    // One frame: painted as the state stands, then the state stepped.
    void ComposeFrame();
    // How the stop gets the winner's photo enlarged for this client area: decoded again from its
    // file, or, when the file no longer decodes, the thumbnail enlarged.
    EnlargePhoto Enlarger(CSize client);
    // The results record of this run.
    const CResultsRecord& Record() const { return m_results.File(); }
    // The folders this run reads: the event's and its skins'.
    const CString& EventDir() const { return m_options.eventDir; }
    const CString& SkinsDir() const { return m_options.skinsDir; }

    DrawState draw;
    Skins m_skins;
    CImage m_hIcon;
    CCanvas m_memDC;
    CFont m_font;
    CScenePainter m_painter { m_skins, m_font };

private:
    bool m_ran = false;
    CSize ClientSize() const;
    // The earlier run's winners on the board, once the loader is done: every handler and tick that
    // may see the board asks here first, so that nothing is drawn from a board without them.
    void ResumeIfDue();
    // The draw's seed once everyone is loaded: from the event's fingerprint and the number from the
    // room when there is one; the system's entropy drawn at start-up stays otherwise.
    void SeedIfDue();
    // The event's fingerprint over who takes part now and the prizes.
    void TakeFingerprint();
    // The draw's seed from the fingerprint and `number`, for the whole room to check.
    void TakeRoomNumber(const CString& number);
    // This run's opening line in the record, for a draw from `seed`.
    void OpenRun(const CSha256::Digest& seed);
    // The organiser's list looked at, and a change read on the side taken when the board shows.
    void WatchList(bool asked = false);
    void TakeListChange();
    // The notice line for the list: shown unless the record's trouble holds it; empty to take it down.
    void ShowListNotice(const CString& text);

    // A winner withdrawn, from the board or the operator's view, into the record.
    void RecordWithdrawal(const DrawnWinner& withdrawn);
    // The operator's view read from the draw, and drawn and shown when it changed.
    void ShowOperatorView();

    // The mute and volume keys: true when the key was one of them.
    bool PressSoundKey(unsigned key);

    CWindowHost& m_host;
    CSilentSound m_silence;
    CSoundHost* m_sound = &m_silence;
    bool m_soundSettingFailed = false; // said once on standard error
    bool m_seeded = false;
    CSha256::Digest m_entropySeed {};
    CSha256::Digest m_fingerprint {};
    std::string m_fingerprintText; // what it is taken over
    CSha256::Digest m_runSeed {}; // the seed this run's opening line states
    CString m_listNotice; // the list's line at the board's foot, while it shows
    bool m_listNoticeGoes = false; // it goes with the next draw's start (a change taken; not a fault)
    RunOptions m_options;
    std::time_t m_startTime;
    CResultsKeeper m_results { draw, m_options, m_startTime };
    // Ended when the window object goes, after asking it to stop.
    // People without a photo, drawn on the skins' empty slot once they are loaded.
    std::unique_ptr<CNameCards> m_nameCards;
    CPhotoLoader m_loader { draw, m_options.cacheDir };
    CWinnerPhotos m_winnerPhotos { draw };
    CListWatch m_listWatch { draw };
    // The evening's winners in the order drawn (an earlier run's first), for the operator's view.
    std::vector<DrawnWinner> m_wins;
    // The win the operator's view asks to confirm withdrawing: the row, not the person, who may
    // have won twice when repeated wins are allowed.
    std::optional<DrawnWinner> m_armed;
    CCanvas m_operatorDC;
    OperatorPage m_operatorPage;
};
