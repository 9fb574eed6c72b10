// The evening's record as the window keeps it: opened at start-up (a new one, or an earlier run's
// to resume), each winner written the moment their strip stops, a withdrawal the moment it is
// made, the lines the disk refused tried again, and the rest told at the end; an earlier run's
// winners put back on the board once the loader is done.
#pragma once

#include "app/RunOptions.h"
#include "assets/ResultsRecord.h"
#include "engine/DrawState.h"

#include <ctime>

class CResultsKeeper {
public:
    // Writes into the event folder of `options` (read when opening); the board's notice of `draw`
    // tells the operator when the disk refuses the record.
    CResultsKeeper(DrawState& draw, const RunOptions& options, std::time_t startTime);

    // The record this run writes: a new one in results/, or, with --resume, the earlier one, whose
    // winners wait for the board.
    void Open();
    void Record(const DrawnWinner& won);
    void Withdraw(const DrawnWinner& withdrawn);
    // Each frame tick: about once a second, the lines the disk refused, again.
    void Retry();
    // The end: what the disk still refuses goes to standard error, line by line.
    void Close();

    // Whether an earlier run's winners wait for a board the loader has finished.
    bool ResumeDue() const;
    // Those winners on the board, laid out for `client` and `placeholder`; what could not be put
    // back on standard error, and the first of it in the board's notice.
    void Resume(CSize client, CSize placeholder);
    // The notice --resume left on the board, which the first draw clears; empty for none.
    const CString& ResumeNotice() const { return m_resumeNotice; }

    const CResultsRecord& File() const { return m_record; }

    // Where the resumed record's evening stands: the seed its draw follows from, its stop presses
    // and the numbers its draw has taken; none for a new record, or one written before it kept them.
    struct Evening {
        CSha256::Digest seed;
        CString room;
        uint64_t presses = 0, drawn = 0;
    };
    const std::optional<Evening>& EveningSoFar() const { return m_eveningSoFar; }
    // This run's opening line, written before its first result: what its draw follows from, and
    // where the draw stands now.
    // `drawnFrom` is the text its fingerprint is taken over, kept beside the record with the line
    // so that the run can be checked after the organiser's list has changed.
    void BeginRun(const ResultLine::Opening& opening, const std::string& drawnFrom);

private:
    void ShowRecordState(bool written, const CString& error);
    ResultLine LineOf(const DrawnWinner& won, bool withdrawal) const;
    bool Append(const ResultLine& line, CString& error);

    DrawState& m_draw;
    const RunOptions& m_options;
    std::time_t m_startTime;
    CResultsRecord m_record;
    bool m_recordFailed = false;
    int m_recordRetryTicks = 0;
    // The record to resume, read at start-up and put on the board once the loader is done.
    bool m_resumePending = false;
    CString m_resumeNotice;
    ParsedRecord m_resumed;
    CString m_resumeSource; // when its lines go into a new record: the file they came from
    std::optional<Evening> m_eveningSoFar;
    std::optional<ResultLine> m_opening; // this run's opening line, until its first result
    std::string m_drawnFrom; // and the text of its fingerprint
    // Each run's fingerprint text kept beside the record (its path and text), until the disk takes it.
    void KeepLists();
    std::vector<std::pair<CString, std::string>> m_keptPending;
    bool m_keepFailed = false; // said once on standard error
};
