// The rehearsal: every file the draw would read, read as the draw reads it, and reported in plain
// words before the evening rather than discovered in front of the room.
#include "app/Rehearsal.h"

#include "assets/EventFolder.h"
#include "assets/PhotoCatalogue.h"
#include "assets/ResultsRecord.h"
#include "assets/Settings.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "render/Caption.h"
#include "render/CaptionPlaces.h"

#include "os/Files.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Below this many pixels a caption cannot be read on the screen it is shown on.
constexpr int LegibleHeight = 12;
// Pixels a face needs across and down to be recognised on the board.
constexpr int SmallestFace = 20;
// How many examples a warning about many files names.
constexpr size_t ExamplesShown = 5;

struct Report {
    std::FILE* out;
    std::vector<CString> warnings;
    std::vector<CString> problems; // what keeps the event from running

    void Line(const CString& text) { std::fprintf(out, "%s\n", text.c_str()); }
};

CString Plural(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a name ending in .jpg or .jpeg stands for when it is no file that can be read: the draw
// passes over it without a word. Empty for a file.
CString NotAFile(const CString& path)
{
    const PathInfo info = InspectPath(path);
    switch (info.kind) {
    case PathKind::LinkLoop:
        return "a link that leads round in a circle";
    case PathKind::BrokenLink:
        return "a link to nothing (its photo is gone)";
    case PathKind::Pipe:
        return "a named pipe, not a photo";
    case PathKind::Device:
        return info.link ? "a link to a device, not a photo" : "a device, not a photo";
    case PathKind::Socket:
        return "a socket, not a photo";
    default:
        return {};
    }
}

// What in imgs/ is not a participant but looks as if it was meant to be.
void ReportStrays(Report& report, const CString& photoDir)
{
    std::vector<std::string> pictures, folders, notFiles;
    for (const std::string& name : FolderEntries(photoDir)) {
        if (IsFolder(photoDir + name))
            folders.push_back(name + "/");
        else if (!IsPhotoName(name) && IsOtherPictureName(name))
            pictures.push_back(name);
        else if (const CString why = IsPhotoName(name) ? NotAFile(photoDir + name) : CString(); !why.empty())
            notFiles.push_back(name + ": " + why);
    }
    std::sort(pictures.begin(), pictures.end());
    std::sort(folders.begin(), folders.end());
    std::sort(notFiles.begin(), notFiles.end());
    for (const std::string& name : pictures)
        report.Line("  not read: imgs/" + name + ": only .jpg and .jpeg files take part");
    for (const std::string& name : folders)
        report.Line("  not read: imgs/" + name + ": photos in sub-folders do not take part");
    for (const std::string& line : notFiles)
        report.Line("  not read: imgs/" + line);
    if (!notFiles.empty())
        report.warnings.push_back(Plural(notFiles.size(), "entry", "entries")
            + " of imgs/ named as photos are no photo files (named above) and do not take part: "
              "put the photos themselves there");
    if (!pictures.empty())
        report.warnings.push_back(Plural(pictures.size(), "picture", "pictures")
            + " in imgs/ in another format than JPEG do not take part (save them as .jpg)");
    if (!folders.empty())
        report.warnings.push_back(Plural(folders.size(), "sub-folder", "sub-folders")
            + " of imgs/: the photos in them do not take part (move them into imgs/ itself)");
}

// Decodes every photo as the loader does, one worker per core; the names of those that decode.
std::vector<CString> DecodePhotos(Report& report, const std::vector<FoundPhoto>& photos, CSize cell)
{
    const size_t count = photos.size();
    std::vector<CString> why(count);
    std::vector<char> decoded(count, 0);
    std::atomic<size_t> next { 0 };
    const auto fit = [cell](int w, int h) { return FitIntoCell(w, h, cell.cx, cell.cy); };
    auto work = [&] {
        const CThreadHandles handles;
        for (size_t k; (k = next++) < count;)
            decoded[k] = !LoadPhoto(photos[k].path, fit, DecodePath::Fast, &why[k]).IsNull();
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            workers.emplace_back(work);
    }
    std::vector<CString> names;
    for (size_t k = 0; k < count; ++k) {
        if (decoded[k])
            names.push_back(photos[k].name);
        else
            report.Line("  skipped: imgs/" + photos[k].path.substr(photos[k].path.rfind('/') + 1) + ": " + why[k]);
    }
    return names;
}

// The height a caption is drawn at when it is asked `fontHeight` high within `maxWidth`.
class CCaptionMeasure {
public:
    explicit CCaptionMeasure(int screenWidth)
    {
        m_layoutFont.CreateCaptionFont(CCaptionCache::LayoutHeight);
        m_mainFont.CreateCaptionFont(screenWidth / 20);
    }

    int Height(const CString& text, int fontHeight, int maxWidth) const
    {
        const CSize box = CTextLayout(m_layoutFont, text).ScaledSize(m_mainFont.CellHeight());
        if (box.cx <= 0 || box.cy <= 0)
            return fontHeight;
        // Shrunk below one pixel to fit, a caption comes at the desktop's small default height and
        // runs far past its place: nobody reads it there.
        if (maxWidth > 0 && static_cast<long long>(box.cy) * maxWidth / box.cx <= 0)
            return 0;
        return ChooseCaptionFont(box.cx, box.cy, fontHeight, maxWidth).height;
    }

private:
    CFont m_layoutFont, m_mainFont;
};

// Captions the board and the prize's announcement shrink below what the room can read.
void CheckCaptions(Report& report, const DrawState& board, CSize screen, const std::vector<CString>& participants)
{
    const int W = screen.cx;
    const CCaptionMeasure measure(W);
    for (int i = 0; i < board.prizeCount; ++i) {
        const CString& name = board.prizeNames[i];
        const CaptionFit row = PrizeNameFit(board, i, W), announcement = AnnouncementFit(screen);
        const int onBoard = measure.Height(name, row.fontHeight, row.maxWidth);
        const int announced = measure.Height("下面抽取“" + name + "”", announcement.fontHeight, announcement.maxWidth);
        if (std::min(onBoard, announced) < LegibleHeight)
            report.warnings.push_back("the prize name \"" + name + "\" is drawn " + std::to_string(std::min(onBoard, announced))
                + " pixels high on this screen: shorten it");
    }
    // A prize of more slots than the board can show faces in, even wrapped onto several lines.
    for (int i = 0; i < board.prizeCount; ++i) {
        if (board.prizeSlots[i] <= 0)
            continue;
        const CRect& slot = board.prizeSlotRects[i][0];
        if (slot.Width() < SmallestFace || slot.Height() < SmallestFace)
            report.warnings.push_back("the prize \"" + board.prizeNames[i] + "\" has "
                + std::to_string(board.prizeSlots[i]) + " winners: on this screen its slots are "
                + std::to_string(std::max(slot.Width(), 0)) + " x " + std::to_string(std::max(slot.Height(), 0))
                + " pixels, too small to recognise a face: split it into smaller prizes");
    }
    // A winner's name on the board: in the slot that leaves it the least room, of the rows whose
    // names are drawn legibly at all.
    CaptionFit tightest { 0, W };
    for (int i = 0; i < board.prizeCount; ++i)
        for (int j = 0; j < board.prizeSlots[i]; ++j) {
            const CaptionFit fit = WinnerNameFit(board, i, board.prizeSlotRects[i][j]);
            if (fit.maxWidth > 0 && fit.fontHeight >= LegibleHeight
                && (tightest.fontHeight == 0 || fit.maxWidth * 1000LL / fit.fontHeight < tightest.maxWidth * 1000LL / tightest.fontHeight))
                tightest = fit;
        }
    if (tightest.fontHeight == 0)
        return;
    std::vector<CString> shrunk;
    for (const CString& name : participants)
        if (measure.Height(name, tightest.fontHeight, tightest.maxWidth) < LegibleHeight)
            shrunk.push_back(name);
    if (shrunk.empty())
        return;
    CString examples;
    for (size_t i = 0; i < std::min(shrunk.size(), ExamplesShown); ++i)
        examples += (i ? ", \"" : "\"") + shrunk[i] + "\"";
    report.warnings.push_back(Plural(shrunk.size(), "participant's name is", "participants' names are")
        + " too long to read in a slot of the board on this screen (" + examples
        + (shrunk.size() > ExamplesShown ? ", ..." : "") + "): shorten the file names");
}

} // namespace

int RunRehearsal(const RunOptions& options, RehearsalScreen screen, std::FILE* out)
{
    Report report { out, {}, {} };
    const CString& dir = options.eventDir;
    report.Line("Event folder: " + dir);

    // The settings.
    const CString settingsPath = dir + "setting.txt";
    const bool haveSettings = PathExists(settingsPath);
    const Settings settings = ReadSettingsFile(settingsPath);
    auto board = std::make_unique<DrawState>();
    int winners = 0;
    if (!haveSettings) {
        report.Line("Prizes: none (no setting.txt)");
        report.warnings.push_back("no setting.txt in the event folder: the draw has no prizes");
    } else {
        report.Line("Prizes, in the order they are drawn:");
        const int fit = ReelsThatFit(screen.size);
        for (size_t i = 0; i < settings.prizes.size(); ++i) {
            const SettingsPrize& prize = settings.prizes[i];
            int perPress = 1;
            for (const SettingsPrize& each : settings.perPress)
                if (each.name == prize.name)
                    perPress = each.count;
            CString pressed;
            if (perPress > 1)
                pressed = ", " + std::to_string(std::min({ perPress, prize.count, fit })) + " per press"
                    + (perPress > fit && prize.count > fit ? " (" + std::to_string(perPress) + " asked; "
                                  + std::to_string(fit) + " strips fit on this screen)"
                                                           : CString());
            report.Line("  " + std::to_string(i + 1) + ". " + (prize.name.empty() ? "(no name)" : prize.name) + ": "
                + Plural(static_cast<size_t>(prize.count), "winner", "winners") + pressed);
            board->AddPrize(prize.name, prize.count);
            winners += prize.count;
        }
        if (settings.prizes.empty())
            report.Line("  none");
        for (const CString& note : settings.notes)
            report.warnings.push_back("setting.txt: " + note);
        for (const SettingsPrize& each : settings.perPress)
            if (std::none_of(settings.prizes.begin(), settings.prizes.end(),
                    [&](const SettingsPrize& prize) { return prize.name == each.name; }))
                report.warnings.push_back("setting.txt: \"每次抽取\" names \"" + each.name
                    + "\", which is no prize of \"奖项\": it is not used");
    }
    report.Line(CString("Repeated wins: ") + (settings.allowRepeat ? "allowed (允许重复中奖=是)" : "not allowed"));

    // The participants.
    const CString photoDir = dir + "imgs/";
    const int stripWidth = StripWidthFor(screen.size);
    const CSize cell { stripWidth, stripWidth * 3 / 4 };
    std::vector<FoundPhoto> photos = ListPhotos(photoDir, SIZE_MAX);
    if (photos.size() > MaxPhotos) {
        report.warnings.push_back(Plural(photos.size(), "photo", "photos") + " in imgs/: only the first "
            + std::to_string(MaxPhotos) + " by file name take part");
        photos.resize(MaxPhotos);
    }
    report.Line("Participants (imgs/): " + Plural(photos.size(), "photo file", "photo files"));
    const std::vector<CString> participants = DecodePhotos(report, photos, cell);
    ReportStrays(report, photoDir);
    report.Line("  " + Plural(participants.size(), "participant takes", "participants take") + " part");
    if (participants.empty())
        report.problems.push_back(IsFolder(photoDir) ? "no photo in imgs/ decodes: the draw shows \"没有找到图片\""
                                                     : "no folder imgs/: the draw shows \"没有找到图片\"");
    if (photos.size() > participants.size())
        report.warnings.push_back(Plural(photos.size() - participants.size(), "photo does", "photos do")
            + " not decode and will be left out (named above)");
    if (!settings.allowRepeat && winners > static_cast<int>(participants.size()) && !participants.empty())
        report.warnings.push_back(std::to_string(winners) + " winners to draw but only "
            + Plural(participants.size(), "participant", "participants")
            + ", and a winner cannot win again: the last slots stay empty");

    // The skins.
    Skins skins;
    CString failure;
    if (skins.Load(options.skinsDir, &failure)) {
        report.Line("Skins: " + options.skinsDir);
        if (board->prizeCount > 0) {
            board->LayoutBoard(screen.size, skins.PlaceholderSize());
            CheckCaptions(report, *board, screen.size, participants);
        }
    } else {
        report.Line("Skins: cannot load " + failure);
        report.problems.push_back("a skin does not load: the draw shows \"无法加载皮肤资源\"");
    }

    // The results of earlier runs.
    const CString results = dir + "results/";
    const CString newest = NewestRecord(results);
    if (!newest.empty())
        report.Line("Results: --resume would continue results/" + newest.substr(results.size()));
    const std::vector<CString> foreign = ForeignRecords(results);
    for (const CString& name : foreign)
        report.Line("  not read: results/" + name + ": not a record of the program's own");
    if (!foreign.empty())
        report.warnings.push_back(Plural(foreign.size(), "file", "files")
            + " in results/ named .csv are not the program's records (named by their start, as "
              "2026-12-31_193005.csv): --resume leaves them alone");

    report.Line(CString("Screen: ") + std::to_string(screen.size.cx) + " x " + std::to_string(screen.size.cy)
        + (screen.measured ? "" : " (assumed: no display here)"));
    if (!report.warnings.empty()) {
        report.Line("Warnings:");
        for (const CString& warning : report.warnings)
            report.Line("  - " + warning);
    }
    if (!report.problems.empty()) {
        report.Line("The event cannot run:");
        for (const CString& problem : report.problems)
            report.Line("  - " + problem);
        return 1;
    }
    report.Line(report.warnings.empty() ? "The event will run." : "The event will run, with the warnings above.");
    return 0;
}
