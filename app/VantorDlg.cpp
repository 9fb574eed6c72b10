// The main window object: construction, start-up in its fixed order, timers, painting, the end.
#include "app/VantorDlg.h"

#include "app/CommandLine.h"
#include "assets/Fingerprint.h"
#include "assets/Settings.h"
#include "assets/Sounds.h"
#include "engine/Random.h"
#include "gfx/AppIcon.h"
#include "os/ExeDir.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the end waits for the photo loader, which stops after the photos in work.
constexpr std::chrono::seconds LoaderEndWait { 10 };
// The exit status of a program that ended without its loader: the draw's results are safe, but
// something is wrong with this machine or a photo, and a script or a test must see it.
constexpr int LoaderHungStatus = 3;

} // namespace

CVantorDlg::CVantorDlg(CWindowHost& host, RunOptions options)
    : m_host(host)
    , m_options(std::move(options))
    , m_startTime(std::time(nullptr))
{
    if (m_options.eventDir.empty())
        m_options.eventDir = GetExeDir();
    if (m_options.skinsDir.empty())
        m_options.skinsDir = m_options.eventDir + "skins/";
    m_hIcon = DrawAppIcon(32);
}

CVantorDlg::~CVantorDlg()
{
    // Esc may end the window while photos load: the loader stops after the files in work. The
    // results are safe first; a loader that still does not stop (a photo that takes its decoder
    // minutes) must not keep the program, and the event's lock with it, alive: the process ends
    // without it.
    m_loader.Stop();
    m_results.Close();
    if (!m_loader.End(LoaderEndWait)) {
        Tell(Tr("the photo loader did not stop within {0} seconds; the program ends without it",
            { std::to_string(LoaderEndWait.count()) }));
        std::fflush(nullptr);
        std::_Exit(LoaderHungStatus);
    }
}

bool CVantorDlg::OnInitDialog()
{
    m_host.SetIcon(m_hIcon);
    const CSize screen = m_host.GetScreenSize();
    const int sx = screen.cx, sy = screen.cy;
    draw.stopTicks = 0;
    if (!LoadSkins()) {
        m_host.MessageBox("无法加载皮肤资源", "错误");
        m_host.EndDialog(IDCANCEL);
        return true;
    }
    m_nameCards = std::make_unique<CNameCards>(m_skins.m_imgUnknown);
    m_loader.UseNameCards(m_nameCards.get());
    m_winnerPhotos.UseNameCards(m_nameCards.get());
    SeedRandom(EntropySeed());
    draw.drawRandom = CDrawRandom(m_entropySeed = EntropyDigest());
    m_host.MoveWindow(0, 0, sx, sy);
    draw.boardZoomActive = 0;
    draw.prizeCount = 0;
    draw.allowRepeat = false;
    ReadSettings();
    m_results.Open();
    StartSound();
    std::fill(draw.photoStatus.begin(), draw.photoStatus.end(), PhotoAbsent);
    m_skins.PrepareForDrawing();
    const CRect rc = m_host.GetClientRect();
    const int cw = rc.Width(), ch = rc.Height();
    m_memDC = CCanvas(sx, sy);
    m_font.CreateCaptionFont(sx / 20);
    draw.photoPattern = EventDir() + "imgs/*.jpg";
    draw.stage = StageScan;
    draw.buttonState = ButtonNormal;
    draw.LayoutStrip({ sx, sy });
    draw.LayoutButton({ cw, ch }, m_skins.ButtonCell());
    draw.slotTargetRect = {};
    draw.boardZoomRect = {};
    draw.zoomImage.reset();
    draw.animRect = { 0, 0, 0, 1 };
    m_painter.DrawBackground(m_memDC, sx, sy);
    m_host.SetTimer(TimerStartup, 0);
    m_host.SetTimer(TimerFrame, FrameIntervalMs);
    return true;
}

bool CVantorDlg::LoadSkins()
{
    CString failure;
    if (m_skins.Load(SkinsDir(), &failure))
        return true;
    Tell(Tr("cannot load the skins: {0}", { failure }));
    return false;
}

void CVantorDlg::ReadSettings()
{
    const Settings settings = ReadSettingsFile(EventDir() + "setting.txt");
    SetPrizeTable(draw, settings);
    if (settings.prizeLineFound)
        LayoutBoard();
}

void CVantorDlg::StartSound()
{
    const SoundSetting setting = ReadSoundSetting(EventDir());
    draw.sound.volume = setting.volume;
    draw.sound.muted = setting.muted;
    const SoundSet set = FindSounds(EventDir(), m_options.soundsDir);
    std::array<CString, SoundRoles> paths;
    for (size_t role = 0; role < paths.size(); ++role)
        paths[role] = set.files[role].path;
    m_sound->Load(paths);
}

void CVantorDlg::LayoutBoard() { draw.LayoutBoard(ClientSize(), m_skins.PlaceholderSize()); }

CSize CVantorDlg::ClientSize() const
{
    const CRect rc = m_host.GetClientRect();
    return { rc.Width(), rc.Height() };
}

void CVantorDlg::OnPaint() { m_host.Present(m_memDC); }

void CVantorDlg::OnSysCommand(unsigned id)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX)
        m_host.ShowAboutBox();
}

void CVantorDlg::OnTimer(int id)
{
    if (id == TimerStartup) {
        m_host.KillTimer(TimerStartup);
        const int s = draw.stage.load(std::memory_order_acquire);
        if (s == StageScan)
            ScanPhotos();
        else if (s == StageLoad)
            m_loader.Start();
    } else if (id == TimerFrame) {
        ComposeFrame();
    }
}

void CVantorDlg::ScanPhotos()
{
    const CString dir = m_loader.Scan();
    if (!m_loader.ListError().empty()) {
        m_host.MessageBox(m_loader.ListError(), "错误");
        m_host.EndDialog(IDOK);
        return;
    }
    if (draw.photoCount == 0) {
        // Named, so that whoever started the program from a menu sees where it looked.
        m_host.MessageBox("没有找到图片\n" + dir, "错误");
        m_host.EndDialog(IDOK);
        return;
    }
    m_ran = true;
    if (!m_loader.List().empty())
        m_listWatch.Begin(m_loader.List(), dir, m_loader.Entrants(), draw.stripWidth, *m_nameCards);
    draw.FreeThumbnails();
    draw.loadIndex = 0;
    draw.stage = StageLoad;
    m_host.SetTimer(TimerStartup, 1);
}

void CVantorDlg::ResumeIfDue()
{
    if (!m_results.ResumeDue())
        return;
    m_results.Resume(ClientSize(), m_skins.PlaceholderSize());
    // The operator's view lists the earlier run's winners as the board holds them.
    for (int i = 0; i < draw.prizeCount; ++i)
        for (int j = 0; j < draw.prizeSlots[i]; ++j)
            if (draw.prizeWinners[i][j] >= 0)
                m_wins.push_back({ draw.prizeWinners[i][j], i, j });
}

void CVantorDlg::SeedIfDue()
{
    const int s = draw.stage.load(std::memory_order_acquire);
    if (m_seeded || s == StageScan || s == StageLoad)
        return;
    m_seeded = true;
    TakeFingerprint();
    if (const auto& evening = m_results.EveningSoFar()) {
        // The evening is one sequence: a resumed run goes on with the record's seed where it stood.
        draw.drawRandom = CDrawRandom(evening->seed);
        draw.drawRandom.SkipTo(evening->drawn);
        draw.stopPresses = evening->presses;
        draw.roomNumber = evening->room;
        draw.roomNumberSet = true;
        Tell(Tr("the draw goes on from the record's seed {0}, after {1} numbers",
            { CSha256::Hex(evening->seed), std::to_string(evening->drawn) }));
        OpenRun(evening->seed);
    } else if (!m_options.roomNumber.empty()) {
        TakeRoomNumber(m_options.roomNumber);
    } else {
        Tell(Tr("no number from the room: the draw's seed comes from the system's entropy, {0}",
            { CSha256::Hex(m_entropySeed) }));
        OpenRun(m_entropySeed);
    }
}

void CVantorDlg::TakeFingerprint()
{
    m_fingerprintText = FingerprintText(Participants(draw), draw);
    m_fingerprint = CSha256::Of(m_fingerprintText);
    Tell(Tr("the event's fingerprint: {0}", { CSha256::Hex(m_fingerprint) }));
}

void CVantorDlg::TakeRoomNumber(const CString& number)
{
    const CSha256::Digest seed = DrawSeed(m_fingerprint, number);
    draw.drawRandom = CDrawRandom(seed);
    draw.roomNumber = number;
    draw.roomNumberSet = true;
    Tell(Tr("the number from the room: {0}; the draw's seed: {1}", { number, CSha256::Hex(seed) }));
    OpenRun(seed);
}

void CVantorDlg::OpenRun(const CSha256::Digest& seed)
{
    CString version = VersionText();
    version.erase(version.find_last_not_of('\n') + 1);
    m_runSeed = seed;
    m_results.BeginRun({ CSha256::Hex(m_fingerprint), draw.roomNumberSet ? draw.roomNumber : CString(),
                           CSha256::Hex(seed), version },
        m_fingerprintText);
}

void CVantorDlg::WatchList(bool asked)
{
    const int s = draw.stage.load(std::memory_order_acquire);
    if (!m_listWatch.Watching() || s == StageScan || s == StageLoad)
        return;
    m_listWatch.Poll(CListWatch::Clock::now(), asked);
    // Between draws only: nobody's chance changes while a strip runs. The loader writes the
    // thumbnail cache from the thumbnails after the board shows; a change replaces some.
    if (s == StageBoard && m_listWatch.Ready() && m_loader.Done())
        TakeListChange();
}

void CVantorDlg::TakeListChange()
{
    const bool fresh = !draw.AnyoneDrawn();
    const CListWatch::Outcome outcome = m_listWatch.Take();
    const CString file = outcome.list.substr(outcome.list.rfind('/') + 1);
    if (!outcome.error.empty()) {
        Tell(Tr("{0}: the draw goes on with the list as it was", { outcome.error }));
        m_listNoticeGoes = false;
        ShowListNotice(file + " 无法读取：沿用原来的名单");
        return;
    }
    for (const RosterRemark& remark : outcome.remarks)
        Tell(remark.line > 0
                ? Tr("{0}, line {1}: {2}", { outcome.list, std::to_string(remark.line), remark.what })
                : Tr("{0}: {1}", { outcome.list, remark.what }));
    if (outcome.joined == 0 && outcome.left == 0 && outcome.renamed == 0 && outcome.leftOut == 0) {
        Tell(Tr("{0} read again: nobody changed", { outcome.list }));
        ShowListNotice({});
        return;
    }
    LayoutBoard();
    Tell(Tr("{0} changed: {1} take part now; {2} joined, {3} left, {4} changed their name, group or photo",
        { outcome.list, std::to_string(outcome.takingPart), std::to_string(outcome.joined),
            std::to_string(outcome.left), std::to_string(outcome.renamed) }));
    if (outcome.leftOut > 0)
        Tell(
            Tr("{0} newcomers do not fit in the draw and take no part", { std::to_string(outcome.leftOut) }));
    if (m_seeded) {
        // The record says from which list the draws on go. Before the evening's first draw the list
        // is the event's, as if the program had started with it: a seed from the room's number
        // follows from its fingerprint.
        TakeFingerprint();
        if (fresh && draw.roomNumberSet && !draw.roomNumber.empty())
            TakeRoomNumber(draw.roomNumber);
        else
            OpenRun(m_runSeed);
    }
    m_listNoticeGoes = true;
    ShowListNotice(file + " 已更新：" + std::to_string(outcome.takingPart) + " 人参加");
}

void CVantorDlg::ShowListNotice(const CString& text)
{
    if (draw.notice.empty() || draw.notice == m_listNotice)
        draw.notice = text;
    m_listNotice = text;
}

void CVantorDlg::OnOK() { }

void CVantorDlg::OnCancel()
{
    m_loader.Stop();
    m_host.EndDialog(IDCANCEL);
}
