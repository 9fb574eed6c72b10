// The evening's results on disk: one CSV record per run in results/, a line per winner, each line
// written whole and synced before the draw goes on.
#pragma once

#include "gfx/Types.h"

#include <ctime>
#include <vector>

struct ResultLine {
    CString time; // local, "2026-12-31 19:30:05"
    CString prize; // empty for a draw made after every slot was filled
    int slot = 0; // 1-based within the prize; 0 when the winner took no slot
    CString name; // as shown
    CString file; // the photo's file name
    friend bool operator==(const ResultLine&, const ResultLine&) = default;
};

// "2026-12-31 19:30:05", local time.
CString FormatTime(std::time_t t);
// A run's record is named by its start: "2026-12-31_193005.csv".
CString RecordFileName(std::time_t start);
// What a new record begins with: a byte-order mark, so that spreadsheets read the names as UTF-8,
// and the header line.
std::string RecordHeader();
// One line, every text field quoted as RFC 4180 says, ending in CR LF.
std::string FormatResultLine(const ResultLine& line);

struct ParsedRecord {
    std::vector<ResultLine> lines;
    int skipped = 0; // whole lines that are not a result
};
// The lines of a record. A last line without its line end (the one being written when the program
// was stopped) is left out.
ParsedRecord ParseResults(const std::string& bytes);
// The newest record in `dir` (with its trailing "/"): the latest name; empty when there is none.
CString NewestRecord(const CString& dir);

class CResultsRecord {
public:
    CResultsRecord() = default;
    CResultsRecord(const CResultsRecord&) = delete;
    CResultsRecord& operator=(const CResultsRecord&) = delete;
    ~CResultsRecord();

    // A new record at `path`, its folder and file made by the first Append.
    void Start(const CString& path);
    // An existing record, continued after its last whole line.
    void Continue(const CString& path);
    const CString& Path() const { return m_path; }
    // Writes the line whole and syncs it to the disk; false, with the reason, when it cannot.
    bool Append(const ResultLine& line, CString& error);

private:
    bool Open(CString& error);

    CString m_path;
    bool m_continue = false;
    int m_fd = -1;
};
