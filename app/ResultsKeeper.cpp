// The window's results record: each winner written the moment the strip stops, kept and written
// again while the disk refuses it, and the winners of an earlier run put back on the board when
// asked to resume.
#include "app/ResultsKeeper.h"

#include "assets/KeptChoices.h"
#include "assets/Verification.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"
#include "os/TextEncoding.h"

#include <cstdio>
#include <utility>

namespace {

// How often a line the disk refused is tried again, in frame ticks (about a second).
constexpr int FlushRetryTicks = 30;

CString FileNameOf(const CString& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

CResultsKeeper::CResultsKeeper(DrawState& draw, const RunOptions& options, std::time_t startTime)
    : m_draw(draw)
    , m_options(options)
    , m_startTime(startTime)
{
}

void CResultsKeeper::Open()
{
    const CString folder = m_options.eventDir + "results/";
    if (m_options.resume) {
        const CString path = m_options.resumeFile.empty() ? NewestRecord(folder) : m_options.resumeFile;
        std::string bytes;
        if (!path.empty() && ReadRegularFile(path, LargestRecord, bytes)) {
            m_resumed = ParseResults(bytes);
            m_resumePending = true;
            CString lastHash;
            for (const ResultLine& line : m_resumed.lines) {
                if (!line.chain)
                    continue;
                lastHash = line.chain->hash;
                if (line.opening) {
                    if (const auto seed = CSha256::FromHex(line.opening->seed))
                        m_eveningSoFar = Evening { *seed, line.opening->room, 0, 0 };
                }
                if (m_eveningSoFar) {
                    m_eveningSoFar->presses = std::max(m_eveningSoFar->presses, line.chain->press);
                    m_eveningSoFar->drawn = std::max(m_eveningSoFar->drawn, line.chain->drawn);
                }
            }
            // Nothing is appended outside the event's results/: a record from elsewhere (a copy on a
            // stick, say) goes on in a new record here, with its lines.
            const CString at = RealPath(path.substr(0, path.rfind('/') + 1)), results = RealPath(folder);
            if (!at.empty() && at == results && m_resumed.utf8) {
                m_record.Continue(path, lastHash);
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

ResultLine CResultsKeeper::LineOf(const DrawnWinner& won, bool withdrawal) const
{
    const CString& path = m_draw.thumbPaths[won.photo];
    ResultLine line { FormatTime(std::time(nullptr)),
        won.prize >= 0 ? m_draw.prizeNames[won.prize] : CString(), won.slot + 1, m_draw.photoNames[won.photo],
        FileNameOf(path), withdrawal, PhotoIdentity(path) };
    line.id = m_draw.photoIds[won.photo];
    line.group = m_draw.photoGroups[won.photo];
    // A withdrawal draws nothing: it stands where the draw stands.
    line.chain = withdrawal ? ResultLine::Chain { m_draw.stopPresses, m_draw.drawRandom.Taken(), {} }
                            : ResultLine::Chain { won.press, won.drawn, {} };
    return line;
}

void CResultsKeeper::BeginRun(const ResultLine::Opening& opening, const std::string& drawnFrom)
{
    m_drawnFrom = drawnFrom;
    ResultLine line;
    line.time = FormatTime(std::time(nullptr));
    line.opening = opening;
    line.chain = ResultLine::Chain { m_draw.stopPresses, m_draw.drawRandom.Taken(), {} };
    m_opening = std::move(line);
}

bool CResultsKeeper::Append(const ResultLine& line, CString& error)
{
    // The run's opening goes in with its first result, so that a run that draws nobody adds
    // nothing to the record. A line the disk refuses is kept, in order, and goes in later.
    if (m_opening) {
        const CString& path = m_record.Path();
        m_keptPending.emplace_back(
            path.substr(0, path.find_last_of("/\\") + 1) + KeptListName(m_opening->opening->fingerprint),
            m_drawnFrom);
        m_record.Append(*std::exchange(m_opening, std::nullopt), error);
        KeepLists(); // their folder is there once the record's first line is
    }
    return m_record.Append(line, error);
}

void CResultsKeeper::KeepLists()
{
    std::erase_if(m_keptPending, [this](const std::pair<CString, std::string>& kept) {
        std::string there;
        if ((ReadRegularFile(kept.first, LargestRecord, there) && there == kept.second)
            || WriteWholeFile(kept.first, kept.second))
            return true;
        if (!m_keepFailed) {
            m_keepFailed = true;
            Tell(Tr("{0} cannot be written ({1}): --verify cannot check this run once the list changes",
                { kept.first, LastErrorText() }));
        }
        return false;
    });
}

void CResultsKeeper::Record(const DrawnWinner& won)
{
    if (won.photo < 0)
        return;
    CString error;
    ShowRecordState(Append(LineOf(won, false), error), error);
}

void CResultsKeeper::Withdraw(const DrawnWinner& withdrawn)
{
    const ResultLine line = LineOf(withdrawn, true);
    CString error;
    ShowRecordState(Append(line, error), error);
    Tell(Tr("{0} withdrawn from \"{1}\" slot {2}; the slot is drawn again",
        { line.name, line.prize, std::to_string(line.slot) }));
}

void CResultsKeeper::Retry()
{
    if ((m_record.Pending() == 0 && m_keptPending.empty()) || ++m_recordRetryTicks < FlushRetryTicks)
        return;
    m_recordRetryTicks = 0;
    if (m_record.Pending() > 0) {
        CString error;
        ShowRecordState(m_record.Flush(error), error);
    }
    KeepLists(); // after the record's lines, which make its folder
}

void CResultsKeeper::Close()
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

void CResultsKeeper::ShowRecordState(bool written, const CString& error)
{
    if (const CString note = m_record.TakeNote(); !note.empty()) {
        Tell(note);
        m_draw.notice = note;
    }
    if (written && m_recordFailed) {
        m_recordFailed = false;
        m_draw.notice.clear();
        Tell(Tr("the results are written again to {0}; nothing was lost", { m_record.Path() }));
    } else if (!written && !m_recordFailed) {
        // Told where it does not stop the room: at the board's foot and on standard error. The
        // lines wait in memory and go in as soon as the disk takes them.
        m_recordFailed = true;
        m_recordRetryTicks = 0;
        Tell(Tr("the results cannot be written to {0}: {1}; the draw goes on and the results are kept until "
                "they can be",
            { m_record.Path(), error }));
        m_draw.notice = "抽奖结果无法保存 (" + error + ")";
    }
}

bool CResultsKeeper::ResumeDue() const
{
    // The board is the loader's until StageBoard: nothing is put on it before.
    return m_resumePending && m_draw.stage.load(std::memory_order_acquire) == StageBoard;
}

void CResultsKeeper::Resume(CSize client, CSize placeholder)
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
    const RecordMatch match
        = MatchRecord(record, m_draw, [this](int photo) { return PhotoIdentity(m_draw.thumbPaths[photo]); });
    for (const RecordMatch::Remark& remark : match.remarks)
        say(remark.line, remark.what, remark.renamed ? &renamed : &first);
    int skipped = match.skipped;
    const std::vector<RecordedWin>& wins = match.wins;
    const std::vector<size_t>& lineOfWin = match.lineOfWin;
    const std::vector<RestoreFate> fates = m_draw.RestoreWinners(wins);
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
                    m_draw.allowRepeat
                        ? Tr("\"{0}\" has no slot {1} left for {2}; not on the board",
                            { line.prize, std::to_string(line.slot), line.name })
                        : Tr("\"{0}\" has no slot {1} left for {2}; out of the pool, not on the board",
                            { line.prize, std::to_string(line.slot), line.name }),
                    &first);
            break;
        }
    }
    m_draw.LayoutBoard(client, placeholder);
    Tell(Tr("{0} winners restored from {1}: {2} on the board, {3} without a slot, {4} withdrawn; {5} "
            "lines skipped (named above)",
        { std::to_string(onBoard + withoutSlot + withdrawn), path, std::to_string(onBoard),
            std::to_string(withoutSlot), std::to_string(withdrawn), std::to_string(skipped) }));
    if (!first.empty() && m_draw.notice.empty()) {
        m_draw.notice = Tr("--resume: not all of the record is on the board ({0})", { first });
        m_resumeNotice = m_draw.notice;
    } else if (!renamed.empty() && m_draw.notice.empty()) {
        m_draw.notice = Tr("--resume: {0}", { renamed });
        m_resumeNotice = m_draw.notice;
    }
}
