// The evening's results on disk: one CSV record per run in results/, a line per winner, each line
// on disk whole or not at all and synced before the draw goes on; and reading one back, whatever a
// spreadsheet or a hand edit did to it.
#pragma once

#include "engine/DrawState.h"
#include "gfx/Types.h"
#include "os/Files.h"

#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct ResultLine {
    CString time; // local, "2026-12-31 19:30:05"
    CString prize; // empty for a draw made after every slot was filled
    int slot = 0; // 1-based within the prize; 0 when the winner took no slot
    CString name; // as shown
    CString file; // the photo's file name, its bytes as the folder holds them
    // The line withdraws this winner from the slot (not in the room): a sixth field says so, and
    // the slot's next line is who won it in their place.
    bool withdrawn = false;
    // The photo file as it was when drawn (PhotoIdentity), which finds it again after a rename;
    // empty in records written before it was kept.
    CString photoId {};
    // A run's opening line instead of a result (prize, slot, name and file are then empty): what
    // the run's draw follows from.
    struct Opening {
        CString fingerprint; // the event's, in hex
        CString room; // the number from the room; empty for none
        CString seed; // the draw's, in hex
        CString version; // the program's
        friend bool operator==(const Opening&, const Opening&) = default;
    };
    std::optional<Opening> opening {};
    // The line's place in the evening's chain; none in lines written before the chain was kept.
    struct Chain {
        uint64_t press = 0; // the press it was drawn in, counted over the evening
        uint64_t drawn = 0; // the numbers the draw's generator had given once it was drawn
        CString hash; // over its fields and the line before's hash (LineHash), in hex
        friend bool operator==(const Chain&, const Chain&) = default;
    };
    std::optional<Chain> chain {};
    // The person's ID and group on the organiser's list; empty without a list, and in older records.
    CString id {};
    CString group {};
    friend bool operator==(const ResultLine&, const ResultLine&) = default;
};

// The second field of a run's opening line.
constexpr const char* OpeningMark = "抽奖开始";
// The hash of `line` (its chain's hash aside) after a line whose hash was `previous` ("" before
// the first): SHA-256 in hex of `previous`, a line feed, and the line's fields joined by tabs, as
//   a result:  time, prize, slot, name, file, photo identity, 1 or 0 (withdrawn), the ID and the
//              group when either is there, press, drawn
//   an opening: "opening", time, fingerprint, number from the room, seed, version, press, drawn
// each an EscapedField (assets/Fingerprint.h).
CString LineHash(const CString& previous, const ResultLine& line);

// What tells a photo file from others whatever its name: its size and the time its content last
// changed, which a rename keeps ("2381734@1734567890123456789"); empty when it cannot be read.
CString PhotoIdentity(const CString& path);

// "2026-12-31 19:30:05", local time.
CString FormatTime(std::time_t t);
// The sixth field of a withdrawal's line.
constexpr const char* WithdrawnMark = "撤销中奖";
// A run's record is named by its start: "2026-12-31_193005.csv".
CString RecordFileName(std::time_t start);
// Whether a file name is one the program gives its records ("2026-12-31_193005.csv", or with "_2"
// and on for runs started in the same second).
bool IsRecordFileName(const CString& name);
// What a new record begins with: a byte-order mark, so that spreadsheets read the names as UTF-8,
// and the header line.
std::string RecordHeader();
// One line, every text field quoted as RFC 4180 says, ending in CR LF. A text that a spreadsheet
// would take for a formula (=, +, -, @, tab, CR first) gets a leading ' so that it shows as text; a
// file name that is not UTF-8 is written with \xHH for the bytes that are not, and \\ for \.
std::string FormatResultLine(const ResultLine& line);

// A line of a record that is not a result, by its line number in the file (the header is line 1).
struct RecordFault {
    int line = 0;
    CString why;
};

struct ParsedRecord {
    std::vector<ResultLine> lines;
    std::vector<int> lineNumbers; // where each of `lines` begins in the file
    std::vector<RecordFault> faults; // damaged lines, each costing only itself
    int cutLine = 0; // the last line, cut short while it was written; 0 when there is none
    bool utf8 = true; // false when the file is UTF-16 or holds GBK: a spreadsheet saved it again
    bool header = false; // it begins with the record's header
};
// The results of a record: UTF-8 with or without its byte-order mark, UTF-16 with one, or GBK; its
// fields quoted or not. A last line without its line end that holds all its fields is whole.
ParsedRecord ParseResults(const std::string& bytes);
// A record of ten thousand winners is about a megabyte; nothing larger is read as one.
constexpr size_t LargestRecord = 64ull * 1024 * 1024;
// Why a file cannot be resumed as a record of this program: neither the record's header nor one
// result in it (a settings file, say), or it cannot be read; empty when it can.
CString NotARecord(const CString& path);
// The newest of the program's own records in `dir` (with its trailing "/"); empty when there is none.
CString NewestRecord(const CString& dir);
// The other .csv files in `dir`, which --resume leaves alone: copies saved there, say.
std::vector<CString> ForeignRecords(const CString& dir);

// An earlier run's record matched to this event: each line that names a photo of it, with its
// prize, as the draw restores them; and what could not be matched or was matched otherwise.
struct RecordMatch {
    std::vector<RecordedWin> wins; // in the record's order
    std::vector<size_t> lineOfWin; // the record's line (an index into its lines) of each win
    struct Remark {
        int line = 0; // in the file
        CString what; // UTF-8
        bool renamed = false; // the photo was found under another name: told, but not a fault
    };
    std::vector<Remark> remarks; // in line order, the damaged lines first
    int skipped = 0; // lines that restore nothing
};
// Each line's photo by its file name as `draw`'s thumbnails hold it (or, for a record written
// before names were kept byte for byte, its name as shown when it names one photo only), else by
// `identity` (PhotoIdentity of a thumbnail's file, asked only when a photo is missing); its prize by
// name, of two prizes of one name the first whose slot no earlier line has taken.
RecordMatch MatchRecord(
    const ParsedRecord& record, const DrawState& draw, const std::function<CString(int photo)>& identity);

class CResultsRecord {
public:
    CResultsRecord() = default;
    CResultsRecord(const CResultsRecord&) = delete;
    CResultsRecord& operator=(const CResultsRecord&) = delete;
    ~CResultsRecord();

    // A new record at `path`, its folder and file made by the first line written; `carried` lines
    // (an earlier record's, read back) go in before it.
    void Start(const CString& path, std::vector<ResultLine> carried = {});
    // An existing record, continued on a line of its own after whatever it ends with.
    // `lastHash` is its last line's in the chain ("" for none), which this run's lines follow.
    void Continue(const CString& path, const CString& lastHash = {});
    const CString& Path() const { return m_path; }
    // Keeps the line (hashed after the line before, when it has a place in the chain) and writes
    // every line kept so far, each whole and synced, in order; false,
    // with the reason, while any is not on the disk. A line that could not be written leaves no
    // trace in the file and goes in with the next call that succeeds.
    bool Append(const ResultLine& line, CString& error);
    // Tries again to write the lines kept.
    bool Flush(CString& error);
    size_t Pending() const { return m_pending.size(); }
    const std::deque<ResultLine>& PendingLines() const { return m_pending; }
    // What became of a record that another program replaced or removed while this one wrote to it
    // (a spreadsheet's save, say), once; empty when nothing did.
    CString TakeNote() { return std::exchange(m_note, {}); }

private:
    bool Open(CString& error);
    void Close(bool removeEmpty);
    // Before a line goes in: whether the open file is still the one at the record's path, and if
    // not, the file now there opened instead, with every line of this run it lacks to go in first.
    void FollowReplacement();

    CString m_base; // the name asked for; a second run in the same second takes "_2" after it
    CString m_path;
    bool m_continue = false;
    bool m_needsLineEnd = false; // the continued file ends in a line without its end
    bool m_created = false; // this run made the file and has written no result into it yet
    COsFile m_file;
    std::deque<ResultLine> m_pending;
    std::vector<ResultLine> m_written; // every line this run has put into the file, in order
    CString m_note;
    CString m_lastHash; // the chain's last hash so far
};
