// The window's results record: each winner written the moment the strip stops, kept and written
// again while the disk refuses it, and the winners of an earlier run put back on the board when
// asked to resume.
#include "app/VantorDlg.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "os/TextEncoding.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace {

// How often a line the disk refused is tried again, in frame ticks (about a second).
constexpr int FlushRetryTicks = 30;

} // namespace

void CVantorDlg::OpenRecord()
{
    const CString folder = EventDir() + "results/";
    if (m_options.resume) {
        const CString path = m_options.resumeFile.empty() ? NewestRecord(folder) : m_options.resumeFile;
        std::string bytes;
        if (!path.empty() && ReadRegularFile(path, LargestRecord, bytes)) {
            m_resumed = ParseResults(bytes);
            m_resumePending = true;
            // Nothing is appended outside the event's results/: a record from elsewhere (a copy on a
            // stick, say) goes on in a new record here, with its lines.
            const CString at = RealPath(path.substr(0, path.rfind('/') + 1)), results = RealPath(folder);
            if (!at.empty() && at == results && m_resumed.utf8) {
                m_record.Continue(path);
                return;
            }
            if (m_resumed.utf8) {
                m_record.Start(folder + RecordFileName(m_startTime), m_resumed.lines);
                Tell(
                    Tr("{0} is not in this event's results/; its winners and this run's go into a new record "
                       "in {1}",
                        { path, folder }));
                m_resumeSource = path;
                return;
            }
            // A spreadsheet saved it again in another encoding: this run's record starts with its
            // lines, written as the program writes them, and the file itself stays as it is.
            m_record.Start(folder + RecordFileName(m_startTime), m_resumed.lines);
            Tell(
                Tr("{0} is not in UTF-8 (a spreadsheet saved it again); its winners and this run's go into a "
                   "new "
                   "record in {1}",
                    { path, folder }));
            m_resumeSource = path;
            return;
        }
        Tell(Tr("no record {0} to resume; this run starts a new one",
            { path.empty() ? folder + "*.csv" : path }));
    }
    m_record.Start(folder + RecordFileName(m_startTime));
}

CString CVantorDlg::PhotoFileName(int photo) const
{
    const CString& path = draw.thumbPaths[photo];
    return path.substr(path.rfind('/') + 1);
}

void CVantorDlg::RecordWinner(const DrawnWinner& won)
{
    if (won.photo < 0)
        return;
    const ResultLine line { FormatTime(std::time(nullptr)),
        won.prize >= 0 ? draw.prizeNames[won.prize] : CString(), won.slot + 1, draw.photoNames[won.photo],
        PhotoFileName(won.photo), false, PhotoIdentity(draw.thumbPaths[won.photo]) };
    CString error;
    ShowRecordState(m_record.Append(line, error), error);
}

void CVantorDlg::RecordWithdrawal(const DrawnWinner& withdrawn)
{
    const ResultLine line { FormatTime(std::time(nullptr)), draw.prizeNames[withdrawn.prize],
        withdrawn.slot + 1, draw.photoNames[withdrawn.photo], PhotoFileName(withdrawn.photo), true,
        PhotoIdentity(draw.thumbPaths[withdrawn.photo]) };
    CString error;
    ShowRecordState(m_record.Append(line, error), error);
    Tell(Tr("{0} withdrawn from \"{1}\" slot {2}; the slot is drawn again",
        { line.name, line.prize, std::to_string(line.slot) }));
}

void CVantorDlg::RetryRecord()
{
    if (m_record.Pending() == 0 || ++m_recordRetryTicks < FlushRetryTicks)
        return;
    m_recordRetryTicks = 0;
    CString error;
    ShowRecordState(m_record.Flush(error), error);
}

void CVantorDlg::CloseRecord()
{
    CString error;
    if (m_record.Flush(error))
        return;
    // The program ends while the disk still refuses them: the lines go where the operator can
    // still copy them from, exactly as the record would hold them.
    Tell(Tr("{0} cannot be written ({1}): these winners are not in it; copy them into it:",
        { m_record.Path(), error }));
    for (const ResultLine& line : m_record.PendingLines())
        WriteText(stderr, FormatResultLine(line));
}

void CVantorDlg::ShowRecordState(bool written, const CString& error)
{
    if (const CString note = m_record.TakeNote(); !note.empty()) {
        Tell(note);
        draw.notice = note;
    }
    if (written && m_recordFailed) {
        m_recordFailed = false;
        draw.notice.clear();
        Tell(Tr("the results are written again to {0}; nothing was lost", { m_record.Path() }));
    } else if (!written && !m_recordFailed) {
        // Told where it does not stop the room: at the board's foot and on standard error. The
        // lines wait in memory and go in as soon as the disk takes them.
        m_recordFailed = true;
        m_recordRetryTicks = 0;
        Tell(Tr("the results cannot be written to {0}: {1}; the draw goes on and the results are kept until "
                "they can be",
            { m_record.Path(), error }));
        draw.notice = "抽奖结果无法保存 (" + error + ")";
    }
}

void CVantorDlg::ResumeIfDue()
{
    // The board is the loader's from StageBoard on; every handler and tick that may see it asks
    // here first, so that nothing is drawn from a board without the recorded winners.
    if (m_resumePending && draw.stage.load(std::memory_order_acquire) == StageBoard)
        ResumeRecord(ClientSize());
}

void CVantorDlg::ResumeRecord(CSize client)
{
    m_resumePending = false;
    const ParsedRecord record = std::exchange(m_resumed, {});
    const CString& path = m_resumeSource.empty() ? m_record.Path() : m_resumeSource;
    // Each problem on standard error; the first also on the board, where an organiser who started
    // from the desktop's menu sees it.
    CString first, renamed;
    const auto say = [&](int line, const CString& what, CString* note) {
        const CString text = Tr("{0}, line {1}: {2}", { path, std::to_string(line), what });
        Tell(text);
        if (note->empty())
            *note = Tr("line {0}: {1}", { std::to_string(line), what });
    };
    for (const RecordFault& fault : record.faults)
        say(fault.line, Tr("damaged ({0}); skipped, the line stays in the file", { fault.why }), &first);
    if (record.cutLine > 0)
        say(record.cutLine, Tr("cut short while it was written; skipped, the line stays in the file"),
            &first);

    // Each photo by its file name as the folder holds it; a record written before names were kept
    // byte for byte holds the name as shown, which counts when it names one photo only.
    std::map<std::string, int> byFile;
    std::map<CString, int> byShownName;
    for (int k = 0; k < draw.thumbCount; ++k) {
        byFile.emplace(PhotoFileName(k), k);
        const auto [at, added] = byShownName.emplace(FileNameToUtf8(PhotoFileName(k)), k);
        if (!added)
            at->second = -1;
    }
    int skipped = static_cast<int>(record.faults.size()) + (record.cutLine > 0 ? 1 : 0);
    std::vector<RecordedWin> wins;
    std::vector<size_t> lineOfWin;
    std::set<std::pair<int, int>> claimed; // (prize, slot) named by a win line so far
    std::map<CString, int> byIdentity; // made when a line's photo is missing; -1 for a copy
    for (size_t n = 0; n < record.lines.size(); ++n) {
        const ResultLine& line = record.lines[n];
        const int at = record.lineNumbers[n];
        int photo = -1;
        if (const auto exact = byFile.find(line.file); exact != byFile.end())
            photo = exact->second;
        else if (const auto shown = byShownName.find(line.file); shown != byShownName.end())
            photo = shown->second;
        if (photo < 0 && !line.photoId.empty()) {
            // Renamed since (a misspelt name put right): the same file under its new name.
            if (byIdentity.empty())
                for (int k = 0; k < draw.thumbCount; ++k)
                    if (const auto [it, added] = byIdentity.emplace(PhotoIdentity(draw.thumbPaths[k]), k);
                        !added)
                        it->second = -1;
            if (const auto same = byIdentity.find(line.photoId);
                same != byIdentity.end() && same->second >= 0) {
                photo = same->second;
                say(at,
                    Tr("the photo {0} of {1} is {2} now; restored as {3}",
                        { FileNameToUtf8(line.file), line.name, FileNameToUtf8(PhotoFileName(photo)),
                            draw.photoNames[photo] }),
                    &renamed);
            }
        }
        if (photo < 0) {
            ++skipped;
            say(at,
                Tr("the photo {0} of {1} is not in imgs/; skipped", { FileNameToUtf8(line.file), line.name }),
                &first);
            continue;
        }
        int prize = -1;
        if (!line.prize.empty()) {
            // Of two prizes of one name, the first whose slot this line names no earlier line has
            // taken: they are drawn in the order of the prize line, so the first fills first.
            int sameName = -1;
            while (++prize < draw.prizeCount) {
                if (draw.prizeNames[prize] != line.prize)
                    continue;
                if (sameName < 0)
                    sameName = prize;
                const auto slot = std::make_pair(prize, line.slot);
                if (line.withdrawn || !claimed.contains(slot))
                    break;
            }
            if (prize == draw.prizeCount)
                prize = sameName >= 0 ? sameName : draw.prizeCount;
            if (prize < draw.prizeCount && !line.withdrawn)
                claimed.insert({ prize, line.slot });
            if (prize == draw.prizeCount) {
                prize = -1;
                say(at,
                    draw.allowRepeat
                        ? Tr("the prize \"{0}\" is not in setting.txt: {1} is not on the board",
                            { line.prize, line.name })
                        : Tr("the prize \"{0}\" is not in setting.txt: {1} stays out of the pool, "
                             "not on the board",
                            { line.prize, line.name }),
                    &first);
            }
        }
        wins.push_back({ prize, line.slot - 1, photo, line.withdrawn });
        lineOfWin.push_back(n);
    }
    const std::vector<RestoreFate> fates = draw.RestoreWinners(wins);
    int onBoard = 0, withoutSlot = 0, withdrawn = 0;
    for (size_t k = 0; k < fates.size(); ++k) {
        const ResultLine& line = record.lines[lineOfWin[k]];
        const int at = record.lineNumbers[lineOfWin[k]];
        switch (fates[k]) {
        case RestoreFate::InSlot:
            ++onBoard;
            break;
        case RestoreFate::Withdrawn: // out of the slot they had won, which is empty again
            ++withdrawn;
            break;
        case RestoreFate::Withdrawal:
            break;
        case RestoreFate::NeverWon:
            ++skipped;
            say(at, Tr("withdraws {0}, whom no line shows winning; it changes nothing", { line.name }),
                &first);
            break;
        case RestoreFate::Repeat:
            ++skipped;
            say(at,
                Tr("{0} is restored already (a line written twice, or a second win while a winner cannot win "
                   "again); set aside",
                    { line.name }),
                &first);
            break;
        case RestoreFate::NoSlot:
            ++withoutSlot;
            if (wins[k].prize >= 0)
                say(at,
                    draw.allowRepeat
                        ? Tr("\"{0}\" has no slot {1} left for {2}; not on the board",
                            { line.prize, std::to_string(line.slot), line.name })
                        : Tr("\"{0}\" has no slot {1} left for {2}; out of the pool, not on the board",
                            { line.prize, std::to_string(line.slot), line.name }),
                    &first);
            break;
        }
    }
    draw.LayoutBoard(client, m_skins.PlaceholderSize());
    Tell(Tr("{0} winners restored from {1}: {2} on the board, {3} without a slot, {4} withdrawn; {5} "
            "lines skipped (named above)",
        { std::to_string(onBoard + withoutSlot + withdrawn), path, std::to_string(onBoard),
            std::to_string(withoutSlot), std::to_string(withdrawn), std::to_string(skipped) }));
    if (!first.empty() && draw.notice.empty()) {
        draw.notice = Tr("--resume: not all of the record is on the board ({0})", { first });
        m_resumeNotice = draw.notice;
    } else if (!renamed.empty() && draw.notice.empty()) {
        draw.notice = Tr("--resume: {0}", { renamed });
        m_resumeNotice = draw.notice;
    }
}
