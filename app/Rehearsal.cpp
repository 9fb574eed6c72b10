// The rehearsal: every file the draw would read, read as the draw reads it, and reported in plain
// words before the evening rather than discovered in front of the room.
#include "app/Rehearsal.h"

#include "assets/EventFolder.h"
#include "assets/Fingerprint.h"
#include "assets/PhotoCatalogue.h"
#include "assets/ResultsRecord.h"
#include "assets/Settings.h"
#include "assets/Skins.h"
#include "assets/Sounds.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "render/Caption.h"
#include "render/CaptionPlaces.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Below this many pixels a caption cannot be read on the screen it is shown on.
constexpr int LegibleHeight = 12;
// How many examples a warning about many files names.
constexpr size_t ExamplesShown = 5;

// Line writes at once, while warnings and problems are collected and printed together at the end
// by RunRehearsal. The choice between the two matters: one problem makes the rehearsal return 1,
// while warnings leave the result at 0.
struct Report {
    std::FILE* out;
    std::vector<CString> warnings;
    std::vector<CString> problems; // what keeps the event from running

    void Line(const CString& text) { WriteText(out, text + "\n"); }
};

CString N(size_t n) { return std::to_string(n); }

// What a name ending in .jpg or .jpeg stands for when it is no file that can be read: the draw
// passes over it without a word. Empty for a file.
CString NotAFile(const CString& path)
{
    // The default covers ordinary files and whatever else has no case here; the empty answer tells
    // ReportStrays to say nothing about the entry.
    const PathInfo info = InspectPath(path);
    switch (info.kind) {
    case PathKind::LinkLoop:
        return Tr("a link that leads round in a circle");
    case PathKind::BrokenLink:
        return Tr("a link to nothing (its photo is gone)");
    case PathKind::Pipe:
        return Tr("a named pipe, not a photo");
    case PathKind::Device:
        return info.link ? Tr("a link to a device, not a photo") : Tr("a device, not a photo");
    case PathKind::Socket:
        return Tr("a socket, not a photo");
    default:
        return {};
    }
}

// What in imgs/ is not a participant but looks as if it was meant to be.
void ReportStrays(Report& report, const CString& photoDir)
{
    // Gathered first and sorted below, so that the report reads the same in whatever order the
    // folder hands out its entries.
    std::vector<std::string> pictures, folders, notFiles;
    size_t inFolders = 0;
    for (const std::string& name : FolderEntries(photoDir)) {
        // Folders are tested before names, so a folder called team.jpg is reported as a folder and
        // not as a broken photo. SIZE_MAX asks for the full number of photos inside instead of
        // stopping at the draw's limit.
        if (IsFolder(photoDir + name)) {
            const size_t inside = ListPhotos(photoDir + name + "/", SIZE_MAX).size();
            inFolders += inside;
            folders.push_back(TrPlural("  not read: imgs/{0}/: {1} photo in it, which does not take part",
                "  not read: imgs/{0}/: {1} photos in it, which do not take part", inside,
                { name, N(inside) }));
        } else if (!IsPhotoName(name) && IsOtherPictureName(name))
            pictures.push_back(name);
        else if (const CString why = IsPhotoName(name) ? NotAFile(photoDir + name) : CString(); !why.empty())
            notFiles.push_back(name + ": " + why);
    }
    std::sort(pictures.begin(), pictures.end());
    std::sort(folders.begin(), folders.end());
    std::sort(notFiles.begin(), notFiles.end());
    // The single entries are printed before the warnings are worded, because those appear at the
    // end of the report and refer back to what is "named above".
    for (const std::string& name : pictures)
        report.Line(Tr("  not read: imgs/{0}: only .jpg and .jpeg files take part", { name }));
    for (const std::string& line : folders)
        report.Line(line);
    for (const std::string& line : notFiles)
        report.Line(Tr("  not read: imgs/{0}", { line }));
    if (!notFiles.empty())
        report.warnings.push_back(TrPlural(
            "{0} entry of imgs/ named as a photo is no photo file (named above) and "
            "does not take part: put the photo itself there",
            "{0} entries of imgs/ named as photos are no photo files (named above) and do not take part: put "
            "the photos themselves there",
            notFiles.size(), { N(notFiles.size()) }));
    if (!pictures.empty())
        report.warnings.push_back(
            TrPlural("{0} picture in imgs/ in another format than JPEG does not take part "
                     "(save it as .jpg)",
                "{0} pictures in imgs/ in another format than JPEG do not take part (save them as .jpg)",
                pictures.size(), { N(pictures.size()) }));
    if (!folders.empty())
        report.warnings.push_back(TrPlural(
            "sub-folders of imgs/ hold {0} photo: that person does not take part (move the photo into "
            "imgs/ itself)",
            "sub-folders of imgs/ hold {0} photos: those people do not take part (move their photos into "
            "imgs/ itself)",
            inFolders, { N(inFolders) }));
}

// The names of the photos that decode; the others named in the report.
// Who takes part by the organiser's list: what it says, what is amiss with it, the photos nobody
// claims and those that do not decode.
void ReportList(Report& report, const CString& photoDir, CSize cell, std::vector<CString>& participants,
    std::vector<CString>& entries, std::vector<CString>& groups)
{
    // CastEvent is called with the same limits as in CPhotoLoader::Scan, so the rehearsal meets
    // the same people as the draw.
    CString error;
    const Cast cast = CastEvent(photoDir, MaxPhotos, MaxParticipants, error);
    // Returns with the three vectors still empty. The caller then prints no fingerprint, and the
    // problem recorded here is enough to make the rehearsal fail.
    if (!error.empty()) {
        report.Line(Tr("Participants: {0}", { error }));
        report.problems.push_back(error);
        return;
    }
    std::vector<CString> why;
    const std::vector<VerifiedParticipant> decoded = DecodedCast(cast, cell, why);
    // A person has a file here only if their photo decodes. With 40 people, 35 photos and 2 of
    // those broken, the line reads 33 with a photo and 7 with their name.
    const size_t withPhoto = static_cast<size_t>(std::count_if(
        decoded.begin(), decoded.end(), [](const VerifiedParticipant& p) { return !p.file.empty(); }));
    report.Line(Tr("Participants ({0}): {1} take part, {2} with a photo and {3} with their name; {4} marked "
                   "absent",
        { cast.list, N(decoded.size()), N(withPhoto), N(decoded.size() - withPhoto),
            N(static_cast<size_t>(cast.absent)) }));
    // A remark without a line number concerns the list as a whole. The remark's error flag decides
    // whether it merely warns or keeps the event from running.
    for (const RosterRemark& remark : cast.remarks) {
        const CString where = remark.line > 0
            ? Tr("line {0}: {1}", { std::to_string(remark.line), remark.what })
            : remark.what;
        report.Line("  " + where);
        (remark.error ? report.problems : report.warnings).push_back(Tr("{0}, {1}", { cast.list, where }));
    }
    for (const CString& photo : cast.unclaimed)
        report.Line(Tr("  not on the list: imgs/{0}: does not take part", { photo }));
    if (!cast.unclaimed.empty())
        report.warnings.push_back(
            TrPlural("{0} photo in imgs/ that nobody on the list claims does not take part "
                     "(named above)",
                "{0} photos in imgs/ that nobody on the list claims do not take part (named above)",
                cast.unclaimed.size(), { N(cast.unclaimed.size()) }));
    // why has one entry for each entrant and stays empty for people without a photo, so this names
    // just those whose photo exists but fails.
    for (size_t e = 0; e < cast.entrants.size(); ++e)
        if (!why[e].empty())
            report.Line(Tr("  {0} does not decode ({1}): {2} takes part with their name",
                { cast.entrants[e].photo.substr(cast.entrants[e].photo.rfind('/') + 1), why[e],
                    cast.entrants[e].name }));
    // The three vectors grow together and share an index: names go to the caption check, entries
    // to the fingerprint and groups to the count of who may win a prize.
    for (const VerifiedParticipant& p : decoded) {
        participants.push_back(p.name);
        entries.push_back(ParticipantEntry(p.name, p.id, p.group));
        groups.push_back(p.group);
    }
    if (participants.empty())
        report.problems.push_back(Tr("nobody on the list takes part: the draw shows \"没有找到图片\""));
}

std::vector<CString> DecodePhotos(Report& report, const std::vector<FoundPhoto>& photos, CSize cell)
{
    // PhotosThatDecode fills why by photo index, so a reason can be printed beside its file
    // although the decoding ran on several threads. The names returned keep the order of photos.
    std::vector<CString> why;
    const std::vector<char> decoded = PhotosThatDecode(photos, cell, why);
    std::vector<CString> names;
    for (size_t k = 0; k < photos.size(); ++k) {
        if (decoded[k])
            names.push_back(photos[k].name);
        else
            report.Line(Tr("  skipped: imgs/{0}: {1}",
                { photos[k].path.substr(photos[k].path.rfind('/') + 1), why[k] }));
    }
    return names;
}

// The height a caption is drawn at when it is asked `fontHeight` high within `maxWidth`.
class CCaptionMeasure {
public:
    // Two fonts are needed: texts are measured in the layout font, and the size is then scaled to
    // the main font, whose height is a twentieth of the screen's width, 96 on a screen 1920 wide.
    explicit CCaptionMeasure(int screenWidth)
    {
        m_layoutFont.CreateCaptionFont(CCaptionCache::LayoutHeight);
        m_mainFont.CreateCaptionFont(screenWidth / 20);
    }

    int Height(const CString& text, int fontHeight, int maxWidth) const
    {
        const CSize box = CTextLayout(m_layoutFont, text).ScaledSize(m_mainFont.CellHeight());
        // A text without extent, such as an empty prize name, counts as drawn at the height asked,
        // so it brings no warning; this also keeps box.cx from being a zero divisor below.
        if (box.cx <= 0 || box.cy <= 0)
            return fontHeight;
        // Shrunk below one pixel to fit, a caption comes at the desktop's small default height and
        // runs far past its place: nobody reads it there.
        if (maxWidth > 0 && static_cast<long long>(box.cy) * maxWidth / box.cx <= 0)
            return 0;
        // The same choice of font is asked for as for a real caption, so the answer is the height
        // after shrinking to maxWidth, not the height wished for.
        return ChooseCaptionFont(box.cx, box.cy, fontHeight, maxWidth).height;
    }

private:
    CFont m_layoutFont, m_mainFont;
};

// Captions the board and the prize's announcement shrink below what the room can read.
void CheckCaptions(
    Report& report, const DrawState& board, CSize screen, const std::vector<CString>& participants)
{
    const int W = screen.cx;
    const CCaptionMeasure measure(W);
    for (int i = 0; i < board.prizeCount; ++i) {
        const CString& name = board.prizeNames[i];
        // A prize's name shows in two places with different room: its row on the board, and the
        // announcement across the screen.
        const CaptionFit row = PrizeNameFit(board, W), announcement = AnnouncementFit(screen);
        const int onBoard = measure.Height(name, row.fontHeight, row.maxWidth);
        // Measured with the words around the name, since the whole sentence has to fit the width.
        const int announced
            = measure.Height("下面抽取“" + name + "”", announcement.fontHeight, announcement.maxWidth);
        // The smaller of the two heights decides and is the one reported. It is held at 0 or above
        // before the cast, because a negative number would turn into a huge size_t.
        if (std::min(onBoard, announced) < LegibleHeight)
            report.warnings.push_back(
                Tr("the prize name \"{0}\" is drawn {1} pixels high on this screen: shorten it",
                    { name, N(static_cast<size_t>(std::max(0, std::min(onBoard, announced)))) }));
    }
    // A prize of more slots than the board can show faces in, even wrapped onto several lines.
    for (int i = 0; i < board.prizeCount; ++i) {
        // A prize without slots has no first rectangle worth judging. For the others slot 0 stands
        // for the whole prize.
        if (board.prizeSlots[i] <= 0)
            continue;
        const CRect& slot = board.prizeSlotRects[i][0];
        if (slot.Width() < MinReadableSlot || slot.Height() < MinReadableSlot)
            report.warnings.push_back(Tr(
                "the prize \"{0}\" has {1} winners: on this screen its slots are {2} x {3} "
                "pixels, too small to recognise a face: split it into smaller prizes",
                { board.prizeNames[i], std::to_string(board.prizeSlots[i]),
                    std::to_string(std::max(slot.Width(), 0)), std::to_string(std::max(slot.Height(), 0)) }));
    }
    // A winner's name on the board: a row whose names are drawn too small for anyone's name, and
    // otherwise the slot that leaves a name the least room.
    CaptionFit tightest { 0, W };
    // A font height of 0 in tightest means that no slot has been taken yet; the first usable one
    // replaces it whatever its ratio.
    for (int i = 0; i < board.prizeCount; ++i)
        for (int j = 0; j < board.prizeSlots[i]; ++j) {
            const CaptionFit fit = WinnerNameFit(board, i, board.prizeSlotRects[i][j]);
            // One such slot is enough to warn about the prize, so the loop leaves it there. The
            // slot does not become tightest: shortening a name would not help where the font
            // itself is too small.
            if (fit.fontHeight < LegibleHeight) {
                report.warnings.push_back(
                    Tr("the winners' names of the prize \"{0}\" are drawn {1} pixels high on "
                       "this screen, too small to read: split it into smaller prizes",
                        { board.prizeNames[i], N(static_cast<size_t>(std::max(0, fit.fontHeight))) }));
                break;
            }
            // The ratio of width to font height decides, not the width alone: 120 pixels at height
            // 20 gives 6000, while 150 at height 30 gives 5000 and is the tighter. The factor
            // 1000LL keeps the fraction that integer division would drop. A width of 0 or less
            // sets no limit and is passed over.
            if (fit.maxWidth > 0
                && (tightest.fontHeight == 0
                    || fit.maxWidth * 1000LL / fit.fontHeight
                        < tightest.maxWidth * 1000LL / tightest.fontHeight))
                tightest = fit;
        }
    // No slot limits a name's width in a readable font, so there is nothing to measure the
    // participants against.
    if (tightest.fontHeight == 0)
        return;
    // Names are measured in the tightest slot alone, instead of in each slot of the board.
    std::vector<CString> shrunk;
    for (const CString& name : participants)
        if (measure.Height(name, tightest.fontHeight, tightest.maxWidth) < LegibleHeight)
            shrunk.push_back(name);
    if (shrunk.empty())
        return;
    // Five names at most are quoted; with seven too long, the warning gives the count 7, five
    // names and then ", ...".
    CString examples;
    for (size_t i = 0; i < std::min(shrunk.size(), ExamplesShown); ++i)
        examples += (i ? ", \"" : "\"") + shrunk[i] + "\"";
    report.warnings.push_back(
        TrPlural("{0} participant's name is too long to read in a slot of the board on this "
                 "screen ({1}): shorten the file name",
            "{0} participants' names are too long to read in a slot of the board on this screen ({1}): "
            "shorten the "
            "file names",
            shrunk.size(), { N(shrunk.size()), examples + (shrunk.size() > ExamplesShown ? ", ..." : "") }));
}

void ReportSounds(Report& report, const RunOptions& options, const SoundChecker& checkSound)
{
    const CString& dir = options.eventDir;
    const SoundSet set = FindSounds(dir, options.soundsDir);
    report.Line(Tr("Sounds:"));
    // Indexed by role together with set.files, so the texts must stay in the order of the
    // SoundRole values.
    const CString what[SoundRoles]
        = { Tr("roll while the strip runs"), Tr("fanfare for the winner"), Tr("music on the board") };
    for (int role = 0; role < SoundRoles; ++role) {
        const SoundFile& file = set.files[static_cast<size_t>(role)];
        if (file.path.empty()) {
            report.Line(role == SoundMusic
                    ? Tr("  {0}: none (music.ogg, .mp3, .wav or .flac in sounds/ plays between draws)",
                        { what[role] })
                    : Tr("  {0}: none", { what[role] }));
            continue;
        }
        // The event's own files are shown relative to its folder by cutting off the folder's path;
        // a default keeps its full path.
        const CString shown = file.own ? file.path.substr(dir.size()) : file.path;
        report.Line(file.own                ? Tr("  {0}: {1}", { what[role], shown })
                : IsBuiltInSound(file.path) ? Tr("  {0}: the default, built into the program", { what[role] })
                                            : Tr("  {0}: {1} (the default)", { what[role], shown }));
        // Without a checker the files are listed but not tried. A file that fails is reported for
        // that and not for silence as well, and both are warnings because the draw can run without
        // sound.
        if (checkSound) {
            const SoundVerdict verdict = checkSound(file.path, static_cast<SoundRole>(role));
            if (!verdict.failure.empty())
                report.warnings.push_back(
                    Tr("{0} does not play ({1}): the draw goes on without it", { shown, verdict.failure }));
            else if (verdict.silent)
                report.warnings.push_back(Tr("{0} decodes as silence: nothing will be heard", { shown }));
        }
    }
    for (const CString& unused : set.unused)
        report.warnings.push_back(unused);
    const SoundSetting setting = ReadSoundSetting(dir);
    report.Line(setting.muted
            ? Tr("  volume: muted (M turns the sound on)")
            : Tr("  volume: {0}% (M mutes; + and - change it)", { std::to_string(setting.volume) }));
}

} // namespace

std::vector<VerifiedParticipant> DecodedCast(const Cast& cast, CSize cell, std::vector<CString>& why)
{
    // photos holds only the entrants who have one, and ofPhoto leads from there back to the
    // entrant. With three people of whom the second has no photo, ofPhoto is {0, 2}.
    std::vector<FoundPhoto> photos;
    std::vector<size_t> ofPhoto;
    for (size_t e = 0; e < cast.entrants.size(); ++e)
        if (!cast.entrants[e].photo.empty()) {
            photos.push_back({ cast.entrants[e].photo, cast.entrants[e].name });
            ofPhoto.push_back(e);
        }
    std::vector<CString> photoWhy;
    const std::vector<char> decoded = PhotosThatDecode(photos, cell, photoWhy);
    // Everyone starts as fine, so a person without a photo is never taken for one whose photo is
    // broken.
    std::vector<char> fine(cast.entrants.size(), 1);
    why.assign(cast.entrants.size(), {});
    for (size_t p = 0; p < photos.size(); ++p) {
        fine[ofPhoto[p]] = decoded[p];
        why[ofPhoto[p]] = photoWhy[p];
    }
    std::vector<VerifiedParticipant> participants;
    for (size_t e = 0; e < cast.entrants.size(); ++e) {
        const Entrant& entrant = cast.entrants[e];
        // Without a list the photo is what makes someone a participant, so a broken one removes
        // them. With a list they stay and get an empty file name, just as MakeThumbnail gives them
        // a card.
        if (!fine[e] && cast.list.empty())
            continue;
        // Only the part after the last "/" is kept. A person without a photo comes out empty as
        // well, because rfind then gives npos, and npos + 1 is 0.
        participants.push_back(
            { entrant.name, fine[e] ? entrant.photo.substr(entrant.photo.rfind('/') + 1) : CString(),
                entrant.id, entrant.group });
    }
    return participants;
}

std::vector<char> PhotosThatDecode(
    const std::vector<FoundPhoto>& photos, CSize cell, std::vector<CString>& why)
{
    const size_t count = photos.size();
    // Both vectors get their full size before the workers start. Each worker then writes only the
    // elements of the index it took, so no lock is needed, but nothing may resize them meanwhile.
    why.assign(count, {});
    // char and not bool: std::vector<bool> packs its elements into shared bits, and two workers
    // writing neighbouring ones would race.
    std::vector<char> decoded(count, 0);
    std::atomic<size_t> next { 0 };
    // The same fitting and decoding path as in MakeThumbnail, so that a photo is judged by the way
    // the draw loads it.
    const auto fit = [cell](int w, int h) { return FitIntoCell(w, h, cell.cx, cell.cy); };
    auto work = [&] {
        const CThreadHandles handles;
        // The atomic counter hands out each index once. Each worker takes one number past the end
        // before it leaves, which is harmless.
        for (size_t k; (k = next++) < count;)
            decoded[k] = !LoadPhoto(photos[k].path, fit, DecodePath::Fast, &why[k]).IsNull();
    };
    std::vector<std::jthread> workers;
    // hardware_concurrency may answer 0 when the number is not known; one worker still runs then.
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        workers.emplace_back(work);
    // Destroying the jthreads joins them. This has to come before the return, since the workers
    // write into decoded and why and use this function's locals by reference.
    workers.clear();
    return decoded;
}

int RunRehearsal(
    const RunOptions& options, RehearsalScreen screen, std::FILE* out, const SoundChecker& checkSound)
{
    // The sections below build on each other: the settings fill the board, the participants and
    // groups are then counted against its prizes, the skins allow its layout, and the fingerprint
    // takes entries and board together.
    Report report { out, {}, {} };
    const CString& dir = options.eventDir;
    report.Line(Tr("Event folder: {0}", { dir }));
    if (!FileNamesReadAsUtf8())
        report.warnings.push_back(OldWindowsText);

    // The settings.
    const CString settingsPath = dir + "setting.txt";
    // Asked separately because the settings are read in either case: later sections use them,
    // while this flag tells a missing file from one without prizes.
    const bool haveSettings = PathExists(settingsPath);
    const Settings settings = ReadSettingsFile(settingsPath);
    // A draw state that is never run: it holds the prize table and the slot positions for the
    // checks.
    auto board = std::make_unique<DrawState>();
    int winners = 0;
    if (!haveSettings) {
        report.Line(Tr("Prizes: none (no setting.txt): the draw runs without a prize board"));
        report.warnings.push_back(
            Tr("no setting.txt in the event folder: the draw has no prizes, so there is no "
               "board and every press draws a winner straight from the strip"));
    } else {
        report.Line(Tr("Prizes, in the order they are drawn:"));
        // Each prize is compared with those before it and the loop stops at the first match, so
        // three prizes of one name give two warnings, both pointing to the first.
        for (size_t i = 0; i < settings.prizes.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (settings.prizes[j].name == settings.prizes[i].name) {
                    report.warnings.push_back(
                        Tr("two prizes are called \"{0}\" (the {1}. and the {2}.): the room cannot "
                           "tell them apart; give them names of their own",
                            { settings.prizes[i].name, N(j + 1), N(i + 1) }));
                    break;
                }
        SetPrizeTable(*board, settings);
        const int fit = ReelsThatFit(screen.size);
        for (size_t i = 0; i < settings.prizes.size(); ++i) {
            const SettingsPrize& prize = settings.prizes[i];
            const int perPress = board->prizePerPress[i];
            // What one press really draws is the least of the number asked, the prize's winners
            // and the strips that fit. With 10 asked, 20 winners and room for 6 it is 6, and the
            // screen is named as the reason. With 4 winners it is 4, without that note, because
            // the prize is what limits it.
            CString pressed;
            if (perPress > 1)
                pressed = perPress > fit && prize.count > fit
                    ? Tr(", {0} per press ({1} asked; {2} strips fit on this screen)",
                        { N(static_cast<size_t>(std::min({ perPress, prize.count, fit }))),
                            N(static_cast<size_t>(perPress)), N(static_cast<size_t>(fit)) })
                    : Tr(", {0} per press",
                        { N(static_cast<size_t>(std::min({ perPress, prize.count, fit }))) });
            const size_t count = static_cast<size_t>(prize.count);
            report.Line(TrPlural("  {0}. {1}: {2} winner{3}", "  {0}. {1}: {2} winners{3}", count,
                { N(i + 1), prize.name.empty() ? Tr("(no name)") : prize.name, N(count), pressed }));
            // The total over all prizes, compared with the number of participants further down.
            winners += prize.count;
        }
        if (settings.prizes.empty())
            report.Line(Tr("  none: the draw runs without a prize board"));
        for (const CString& note : settings.notes)
            report.warnings.push_back(Tr("setting.txt: {0}", { note }));
        // A number per press is tied to its prize by name, so an entry whose name matches no prize
        // exactly has no effect; the warning makes a misspelling visible.
        for (const SettingsPrize& each : settings.perPress)
            if (std::none_of(settings.prizes.begin(), settings.prizes.end(),
                    [&](const SettingsPrize& prize) { return prize.name == each.name; }))
                report.warnings.push_back(
                    Tr("setting.txt: \"每次抽取\" names \"{0}\", which is no prize of \"奖项\": "
                       "it is not used",
                        { each.name }));
    }
    report.Line(settings.allowRepeat ? Tr("Repeated wins: allowed (允许重复中奖=是)")
                                     : Tr("Repeated wins: not allowed"));

    // The participants.
    const CString photoDir = dir + "imgs/";
    const int stripWidth = StripWidthFor(screen.size);
    // The cell is 4:3 like the one MakeThumbnail fits photos into: a strip 400 wide has cells 300
    // high.
    const CSize cell { stripWidth, stripWidth * 3 / 4 };
    std::vector<CString> participants; // as shown
    std::vector<CString> entries; // as the fingerprint takes them
    std::vector<CString> groups; // each one's group on the list
    // Once a list is found it decides who takes part, even if it cannot be read: ReportList then
    // records a problem, and the photo folder does not step in.
    if (!FindRosters(dir).empty()) {
        ReportList(report, photoDir, cell, participants, entries, groups);
    } else {
        // All photos are listed first, so that the warning can give their real number, and only
        // then cut to the first MaxPhotos.
        std::vector<FoundPhoto> photos = ListPhotos(photoDir, SIZE_MAX);
        if (photos.size() > MaxPhotos) {
            report.warnings.push_back(Tr("{0} photos in imgs/: only the first {1} by file name take part",
                { N(photos.size()), N(static_cast<size_t>(MaxPhotos)) }));
            photos.resize(MaxPhotos);
        }
        report.Line(TrPlural("Participants (imgs/): {0} photo file", "Participants (imgs/): {0} photo files",
            photos.size(), { N(photos.size()) }));
        participants = DecodePhotos(report, photos, cell);
        // Without a list a participant is known by name alone, so the fingerprint takes the names
        // as they are.
        entries = participants;
        ReportStrays(report, photoDir);
        report.Line(TrPlural("  {0} participant takes part", "  {0} participants take part",
            participants.size(), { N(participants.size()) }));
        // A problem and not a warning, because the draw would have nobody to show. The wording
        // separates a missing folder from one without a usable photo.
        if (participants.empty())
            report.problems.push_back(IsFolder(photoDir)
                    ? Tr("no photo in imgs/ decodes: the draw shows \"没有找到图片\"")
                    : Tr("no folder imgs/: the draw shows \"没有找到图片\""));
        if (photos.size() > participants.size())
            report.warnings.push_back(TrPlural("{0} photo does not decode and will be left out (named above)",
                "{0} photos do not decode and will be left out (named above)",
                photos.size() - participants.size(), { N(photos.size() - participants.size()) }));
    }
    // Matters only when a winner leaves the pool: 12 winners among 9 people leave 3 slots empty.
    // With nobody at all, the problem recorded above already says so.
    if (!settings.allowRepeat && winners > static_cast<int>(participants.size()) && !participants.empty())
        report.warnings.push_back(
            TrPlural("{0} winners to draw but only {1} participant, and a winner cannot win "
                     "again: the last slots stay empty",
                "{0} winners to draw but only {1} participants, and a winner cannot win again: the last "
                "slots stay empty",
                participants.size(), { N(static_cast<size_t>(winners)), N(participants.size()) }));
    // Without a list groups is still empty; this gives each participant an empty group, so the
    // vector matches participants in length.
    groups.resize(participants.size());
    for (const SettingsScope& scope : settings.scopes) {
        // The search ends at prizeCount, because entries of prizeNames beyond it are no prizes of
        // this event.
        const auto prize = std::find(
            board->prizeNames.begin(), board->prizeNames.begin() + board->prizeCount, scope.prize);
        if (prize == board->prizeNames.begin() + board->prizeCount) {
            report.warnings.push_back(
                Tr("setting.txt: \"抽奖范围\" names \"{0}\", which is no prize of \"奖项\": it is not used",
                    { scope.prize }));
            continue;
        }
        size_t eligible = 0;
        // A person carries a single group, so the counts of different groups add up without taking
        // anyone twice. A group that nobody belongs to is named on its own, even when the others
        // hold enough people.
        for (const CString& group : scope.groups) {
            const auto people = static_cast<size_t>(std::count(groups.begin(), groups.end(), group));
            eligible += people;
            if (people == 0)
                report.warnings.push_back(
                    Tr("\"抽奖范围\": nobody who takes part is in the group \"{0}\" that may win \"{1}\"",
                        { group, scope.prize }));
        }
        // The distance from the start of prizeNames is the prize's index, valid here because the
        // search succeeded. Five slots and three eligible people, for example, bring the warning
        // below.
        const int slots = board->prizeSlots[static_cast<size_t>(prize - board->prizeNames.begin())];
        if (!settings.allowRepeat && eligible < static_cast<size_t>(slots))
            report.warnings.push_back(
                Tr("\"{0}\" has {1} winners to draw, but only {2} people may win it: its last slots "
                   "stay empty, and the draw goes on with the next prize",
                    { scope.prize, std::to_string(slots), N(eligible) }));
    }

    // The skins.
    Skins skins;
    CString failure;
    // A skin that fails is a problem, since the draw cannot show itself without it; the caption
    // checks are then passed over as well.
    if (skins.Load(options.skinsDir, &failure)) {
        report.Line(Tr("Skins: {0}", { options.skinsDir }));
        if (board->prizeCount > 0) {
            // The layout needs the size of the skin's placeholder, which is why this waits for the
            // skins. It must come before CheckCaptions, which reads the slot rectangles.
            board->LayoutBoard(screen.size, skins.PlaceholderSize());
            CheckCaptions(report, *board, screen.size, participants);
        }
    } else {
        report.Line(Tr("Skins: cannot load {0}", { failure }));
        report.problems.push_back(Tr("a skin does not load: the draw shows \"无法加载皮肤资源\""));
    }

    ReportSounds(report, options, checkSound);

    // The results of earlier runs.
    const CString results = dir + "results/";
    // Empty when there is no earlier record to continue; the line is then left out, as a first
    // evening has nothing to resume.
    const CString newest = NewestRecord(results);
    if (!newest.empty())
        report.Line(Tr("Results: --resume would continue results/{0}", { newest.substr(results.size()) }));
    const std::vector<CString> foreign = ForeignRecords(results);
    for (const CString& name : foreign)
        report.Line(Tr("  not read: results/{0}: not a record of the program's own", { name }));
    if (!foreign.empty())
        report.warnings.push_back(
            TrPlural("{0} file in results/ named .csv is not one of the program's records "
                     "(named by their start, as 2026-12-31_193005.csv): --resume leaves it alone",
                "{0} files in results/ named .csv are not the program's records (named by their start, as "
                "2026-12-31_193005.csv): --resume leaves them alone",
                foreign.size(), { N(foreign.size()) }));

    // The fingerprint covers the entries and the board's prize table, so both must be complete by
    // now. With nobody taking part there is nothing to vouch for, and the lines are left out.
    if (!participants.empty()) {
        report.Line(Tr("Fingerprint: {0}", { CSha256::Hex(Fingerprint(entries, *board)) }));
        report.Line(
            Tr("  send it to the staff before the party: with the number a guest calls out it decides "
               "every winner, and anyone can check afterwards that the draw followed from it"));
    }
    report.Line(screen.measured
            ? Tr("Screen: {0} x {1}", { std::to_string(screen.size.cx), std::to_string(screen.size.cy) })
            : Tr("Screen: {0} x {1} (assumed: no display here)",
                { std::to_string(screen.size.cx), std::to_string(screen.size.cy) }));
    // Displays count from 0 here but from 1 in the report, matching the number given to --screen.
    for (size_t d = 0; d < screen.displays.size(); ++d) {
        const DisplayInfo& display = screen.displays[d];
        const CString line = Tr("  display {0}: {1} x {2} at {3},{4} ({5})",
            { std::to_string(d + 1), std::to_string(display.bounds.Width()),
                std::to_string(display.bounds.Height()), std::to_string(display.bounds.left),
                std::to_string(display.bounds.top), display.name });
        // The draw's display is tested first, so a display is never reported as the operator's as
        // well.
        const int shown = static_cast<int>(d);
        report.Line(line
            + (shown == screen.chosen ? Tr(": the draw goes here (--screen N chooses another)")
                    : shown == OperatorDisplayFor(screen.chosen, screen.displays.size())
                    ? Tr(": the operator's view goes here")
                    : CString()));
    }
    // asked counts from 1, so 3 with two displays connected brings the warning. With an assumed
    // screen there is no list of displays to hold it against.
    if (screen.measured && screen.asked > static_cast<int>(screen.displays.size()))
        report.warnings.push_back(Tr("there is no display {0}: the draw goes on the primary display",
            { std::to_string(screen.asked) }));
    // Printed after all sections, so that warnings gathered along the way stand together near the
    // verdict.
    if (!report.warnings.empty()) {
        report.Line(Tr("Warnings:"));
        for (const CString& warning : report.warnings)
            report.Line("  - " + warning);
    }
    // One problem settles the result: the function returns 1 here, before any sentence saying that
    // the event will run. The warnings have been printed by then, so both can be dealt with in one
    // go.
    if (!report.problems.empty()) {
        report.Line(Tr("The event cannot run:"));
        for (const CString& problem : report.problems)
            report.Line("  - " + problem);
        return 1;
    }
    // An event without prizes still counts as one that runs; the verdict mentions the missing
    // board and any warnings, but the result is 0 in all four cases.
    const bool prizes = board->prizeCount > 0, warned = !report.warnings.empty();
    report.Line(prizes
            ? (warned ? Tr("The event will run, with the warnings above.") : Tr("The event will run."))
            : (warned ? Tr("The event will run without a prize board, with the warnings above.")
                      : Tr("The event will run without a prize board.")));
    return 0;
}
