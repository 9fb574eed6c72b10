// The results record: CSV lines as spreadsheets read them, written whole and synced, read back
// line by line so that a damaged line costs only itself.
#include "assets/ResultsRecord.h"

#include "assets/Fingerprint.h"
#include "assets/SpreadsheetText.h"
#include "engine/Sha256.h"
#include "gfx/Image.h"
#include "os/Clock.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";

CString Quoted(const CString& field)
{
    CString out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// What a spreadsheet evaluates when a cell begins with it, quoted or not.
bool StartsFormula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// A leading ' shows the rest as text; a text that begins with ' and then what the reader would take
// off gets one more, so that every text reads back as it was.
CString GuardText(const CString& text)
{
    if (text.empty())
        return text;
    const bool guard = StartsFormula(text[0])
        || (text[0] == '\'' && text.size() > 1 && (StartsFormula(text[1]) || text[1] == '\''));
    return guard ? "'" + text : text;
}

CString UnguardText(const CString& text)
{
    if (text.size() > 1 && text[0] == '\'' && (StartsFormula(text[1]) || text[1] == '\''))
        return text.substr(1);
    return text;
}

// Length of the UTF-8 character at `pos`, or 0 when the bytes there are not one.
size_t Utf8CharLength(const std::string& s, size_t pos)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(pos);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || pos + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(pos + k) & 0xC0) != 0x80)
            return 0;
    return IsValidUtf8(s.substr(pos, n)) ? n : 0;
}

CString EscapeFileName(const std::string& name)
{
    CString out;
    for (size_t pos = 0; pos < name.size();) {
        const size_t n = Utf8CharLength(name, pos);
        if (n == 0) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(name[pos]));
            out += hex;
            ++pos;
        } else {
            if (name[pos] == '\\')
                out += '\\';
            out.append(name, pos, n);
            pos += n;
        }
    }
    return out;
}

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                                : -1;
}

// The bytes an escaped file name stands for; a backslash that starts no escape stays as it is.
std::string UnescapeFileName(const CString& text)
{
    std::string out;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == '\\') {
            out += '\\';
            ++pos;
        } else if (text[pos] == '\\' && pos + 3 < text.size() && text[pos + 1] == 'x'
            && HexDigit(text[pos + 2]) >= 0 && HexDigit(text[pos + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[pos + 2]) * 16 + HexDigit(text[pos + 3]));
            pos += 3;
        } else {
            out += text[pos];
        }
    }
    return out;
}

CString Folder(const CString& path) { return path.substr(0, path.rfind('/') + 1); }

CString LocalTime(std::time_t t, const char* format)
{
    const std::tm local = LocalCalendarTime(t);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Where each of a result's fields stands in a line: as the program writes them, or where the header
// names them after a spreadsheet moved the columns.
struct Columns {
    // time, prize, slot, name, file, the photo's identity, which older records lack, the withdrawal's
    // mark, the chain (press, drawn, hash), and the person's ID and group from the organiser's list
    std::array<size_t, 12> at { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    bool Holds(size_t field) const { return std::find(at.begin(), at.end(), field) != at.end(); }
    bool InChain(size_t field) const { return field == at[7] || field == at[8] || field == at[9]; }
    // The fields every result has.
    size_t Width() const { return *std::max_element(at.begin(), at.begin() + 5) + 1; }
};

constexpr const char* HeaderNames[12] = { "时间", "奖项", "名次", "姓名", "照片", "照片标识", "撤销", "轮次",
    "抽签序号", "校验", "工号", "部门" };

// The header's columns, when the line is the header: each of the first five names once. Without
// the names after them (a record begun before they were kept, which this program may go on
// writing), each stands where the program writes it, after the one before.
std::optional<Columns> ReadHeader(const CsvRecord& r)
{
    Columns columns;
    for (size_t n = 0; n < columns.at.size(); ++n) {
        size_t found = r.fields.size();
        for (size_t k = 0; k < r.fields.size(); ++k)
            if (Trimmed(r.fields[k]) == HeaderNames[n])
                found = k;
        if (found == r.fields.size() && n < 5)
            return std::nullopt;
        columns.at[n] = found != r.fields.size() ? found : n == 5 ? columns.Width() : columns.at[n - 1] + 1;
    }
    return columns;
}

bool IsDigits(std::string_view text, size_t most)
{
    return !text.empty() && text.size() <= most
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHash(const CString& text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool IsPhotoIdentity(const CString& text)
{
    const size_t at = text.find('@');
    return at != CString::npos && IsDigits(std::string_view(text).substr(0, at), 20)
        && IsDigits(std::string_view(text).substr(at + 1), 20);
}

// A slot as written, or as a spreadsheet writes the number back: "1", " 1", "1.0"; empty for none.
std::optional<int> ReadSlot(const CString& field)
{
    CString text = Trimmed(field);
    if (const size_t point = text.find('.'); point != CString::npos) {
        if (text.find_first_not_of('0', point + 1) != CString::npos)
            return std::nullopt;
        text.resize(point);
    }
    if (text.empty())
        return 0;
    if (text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

// A line's place in the chain, when its fields hold one; `damaged` when they hold part of one.
std::optional<ResultLine::Chain> ReadChain(const CsvRecord& r, const Columns& columns, bool& damaged)
{
    const auto value = [&](size_t n) {
        return columns.at[n] < r.fields.size() ? Trimmed(r.fields[columns.at[n]]) : CString();
    };
    const CString press = value(7), drawn = value(8), hash = value(9);
    damaged = false;
    if (press.empty() && drawn.empty() && hash.empty())
        return std::nullopt;
    if (!IsDigits(press, 19) || !IsDigits(drawn, 19) || !IsHash(hash)) {
        damaged = true;
        return std::nullopt;
    }
    return ResultLine::Chain { std::stoull(press), std::stoull(drawn), hash };
}

// A run's opening line: its mark where a result has its prize, the fingerprint and the seed in
// hex, and its place in the chain.
std::optional<ResultLine> ToOpening(const CsvRecord& r, const Columns& columns)
{
    const auto value = [&](size_t n) {
        return columns.at[n] < r.fields.size() ? Trimmed(r.fields[columns.at[n]]) : CString();
    };
    bool damaged = false;
    std::optional<ResultLine::Chain> chain = ReadChain(r, columns, damaged);
    if (value(1) != OpeningMark || !IsHash(value(3)) || !IsHash(value(5)) || !chain)
        return std::nullopt;
    const CString room = value(4);
    ResultLine line;
    line.time = value(0);
    line.opening = ResultLine::Opening { value(3), room == "无" ? CString() : room, value(5), value(6) };
    line.chain = std::move(chain);
    return line;
}

// What a line is: a result, or why not. A spreadsheet writes every row as wide as the widest, so
// empty fields past the result's are no fields; a field past them is the withdrawal's mark, the
// chain, or damage.
std::optional<ResultLine> ToResult(const CsvRecord& r, const Columns& columns, CString& why)
{
    if (std::optional<ResultLine> opening = ToOpening(r, columns))
        return opening;
    size_t width = r.fields.size();
    while (width > columns.Width() && Trimmed(r.fields[width - 1]).empty())
        --width;
    bool withdrawn = false, extra = false;
    CString identity;
    for (size_t k = 0; k < width; ++k) {
        const CString value = Trimmed(r.fields[k]);
        if (columns.InChain(k))
            continue;
        if (k == columns.at[5] && IsPhotoIdentity(value))
            identity = value;
        else if (!columns.Holds(k) || k == columns.at[5] || k == columns.at[6]) {
            // A withdrawal's mark may stand in the identity's place: older records put it there.
            const bool mayBeEmpty = k == columns.at[5] || k == columns.at[6];
            withdrawn = withdrawn || value == WithdrawnMark;
            extra = extra || (value != WithdrawnMark && !(mayBeEmpty && value.empty()));
        }
    }
    if (width < columns.Width() || extra) {
        why = std::to_string(width) + " fields where a result has 5";
        return std::nullopt;
    }
    const auto field = [&](int n) -> const CString& { return r.fields[columns.at[static_cast<size_t>(n)]]; };
    const std::optional<int> slot = ReadSlot(field(2));
    // Someone without a photo is named by their name alone.
    if (!slot || (field(4).empty() && field(3).empty())) {
        why = "not a result (its place is not a number, or it names nobody)";
        return std::nullopt;
    }
    bool damagedChain = false;
    std::optional<ResultLine::Chain> chain = ReadChain(r, columns, damagedChain);
    if (damagedChain) {
        why = "its press, number or hash is not one the program writes";
        return std::nullopt;
    }
    ResultLine line;
    line.time = field(0);
    line.prize = UnguardText(field(1));
    line.slot = *slot;
    line.name = UnguardText(field(3));
    line.file = UnescapeFileName(UnguardText(field(4)));
    line.withdrawn = withdrawn;
    line.photoId = identity;
    line.chain = std::move(chain);
    if (columns.at[10] < width)
        line.id = UnguardText(Trimmed(r.fields[columns.at[10]]));
    if (columns.at[11] < width)
        line.group = UnguardText(Trimmed(r.fields[columns.at[11]]));
    return line;
}

bool IsResult(const CsvRecord& r, const Columns& columns)
{
    CString why;
    return ToResult(r, columns, why).has_value();
}

bool IsBlank(const CsvRecord& r)
{
    return std::all_of(r.fields.begin(), r.fields.end(),
        [](const CString& f) { return f.find_first_not_of(" \t") == CString::npos; });
}

} // namespace

CString FormatTime(std::time_t t) { return LocalTime(t, "%Y-%m-%d %H:%M:%S"); }

CString RecordFileName(std::time_t start) { return LocalTime(start, "%Y-%m-%d_%H%M%S.csv"); }

bool IsRecordFileName(const CString& name)
{
    // "2026-12-31_193005" then ".csv", or "_" and a number and ".csv".
    const char* pattern = "dddd-dd-dd_dddddd";
    const size_t stem = std::strlen(pattern);
    if (name.size() < stem + 4 || name.compare(name.size() - 4, 4, ".csv") != 0)
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t k = 0; k < stem; ++k)
        if (pattern[k] == 'd' ? !digit(name[k]) : name[k] != pattern[k])
            return false;
    const CString rest = name.substr(stem, name.size() - 4 - stem);
    return rest.empty()
        || (rest.size() >= 2 && rest.size() <= 4 && rest[0] == '_'
            && std::all_of(rest.begin() + 1, rest.end(), digit));
}

std::string RecordHeader()
{
    std::string header = Bom;
    const Columns written;
    for (size_t k = 0; k < written.at.size(); ++k)
        header += CString(k > 0 ? "," : "")
            + HeaderNames[std::find(written.at.begin(), written.at.end(), k) - written.at.begin()];
    return header + "\r\n";
}

CString PhotoIdentity(const CString& path)
{
    const PathInfo info = InspectPath(path);
    if (info.kind != PathKind::File)
        return {};
    return std::to_string(info.size) + "@" + std::to_string(info.modifiedNs);
}

std::string FormatResultLine(const ResultLine& line)
{
    std::string chain;
    if (line.chain)
        chain = "," + std::to_string(line.chain->press) + "," + std::to_string(line.chain->drawn) + ","
            + Quoted(line.chain->hash);
    if (const auto& opening = line.opening)
        return Quoted(line.time) + "," + Quoted(OpeningMark) + ",," + Quoted(opening->fingerprint) + ","
            + Quoted(opening->room.empty() ? CString("无") : opening->room) + "," + Quoted(opening->seed)
            + "," + Quoted(GuardText(opening->version)) + chain + "\r\n";
    if (line.chain)
        return Quoted(line.time) + "," + Quoted(GuardText(line.prize)) + ","
            + (line.slot > 0 ? std::to_string(line.slot) : "") + "," + Quoted(GuardText(line.name)) + ","
            + Quoted(GuardText(EscapeFileName(line.file))) + "," + Quoted(line.photoId) + ","
            + (line.withdrawn ? Quoted(WithdrawnMark) : "") + chain + "," + Quoted(GuardText(line.id)) + ","
            + Quoted(GuardText(line.group)) + "\r\n";
    return Quoted(line.time) + "," + Quoted(GuardText(line.prize)) + ","
        + (line.slot > 0 ? std::to_string(line.slot) : "") + "," + Quoted(GuardText(line.name)) + ","
        + Quoted(GuardText(EscapeFileName(line.file)))
        + (line.withdrawn || !line.photoId.empty() ? "," + Quoted(line.photoId) : "")
        + (line.withdrawn ? "," + Quoted(WithdrawnMark) : "") + "\r\n";
}

CString LineHash(const CString& previous, const ResultLine& line)
{
    std::vector<CString> fields;
    const uint64_t press = line.chain ? line.chain->press : 0, drawn = line.chain ? line.chain->drawn : 0;
    if (const auto& opening = line.opening)
        fields
            = { "opening", line.time, opening->fingerprint, opening->room, opening->seed, opening->version };
    else {
        fields = { line.time, line.prize, std::to_string(line.slot), line.name, line.file, line.photoId,
            line.withdrawn ? "1" : "0" };
        // The ID and group joined the line after records began to be chained: a line without them
        // hashes as those did.
        if (!line.id.empty() || !line.group.empty()) {
            fields.push_back(line.id);
            fields.push_back(line.group);
        }
    }
    fields.push_back(std::to_string(press));
    fields.push_back(std::to_string(drawn));
    std::string text = previous + "\n";
    for (size_t n = 0; n < fields.size(); ++n) {
        if (n > 0)
            text += '\t';
        text += EscapedField(fields[n]);
    }
    return CSha256::Hex(CSha256::Of(text));
}

ParsedRecord ParseResults(const std::string& bytes)
{
    ParsedRecord record;
    CString text = SpreadsheetText(bytes, record.utf8);
    // A file whose lines end in a carriage return alone, as some spreadsheets save it.
    if (text.find('\n') == CString::npos)
        std::replace(text.begin(), text.end(), '\r', '\n');
    const char separator = Separator(text);
    Columns columns;
    const auto lineEnd = [&](size_t pos) {
        const size_t end = text.find('\n', pos);
        return end == CString::npos ? text.size() : end + 1;
    };
    const auto read = [&](size_t pos, size_t limit) { return ReadCsvRecord(text, pos, limit, separator); };
    // Whether a line, read on its own, is a result: a record that runs over it has swallowed it.
    const auto standsAlone = [&](size_t pos) { return IsResult(read(pos, lineEnd(pos)), columns); };
    bool first = true;
    int number = 1;
    for (size_t pos = 0; pos < text.size();) {
        const CsvRecord r = read(pos, text.size());
        // A name may hold a line end inside its quotes; a stray quote makes the rest of the file
        // look like one. A record over several lines counts only when whole and when none of the
        // lines it runs over is a result of its own; otherwise its first line alone is damaged.
        bool swallows = r.innerLines > 0 && (!r.ended || !IsResult(r, columns));
        for (size_t at = lineEnd(pos); !swallows && at < r.end; at = lineEnd(at))
            swallows = standsAlone(at);
        if (swallows) {
            record.faults.push_back({ number, "a quote (\") without its pair" });
            pos = lineEnd(pos);
            ++number;
            first = false;
            continue;
        }
        const int at = number;
        number += r.innerLines + (r.ended ? 1 : 0);
        pos = r.end;
        if (std::exchange(first, false)) {
            if (const std::optional<Columns> header = ReadHeader(r)) {
                columns = *header;
                record.header = true;
                continue;
            }
        }
        if (IsBlank(r))
            continue;
        CString why;
        const std::optional<ResultLine> line = ToResult(r, columns, why);
        if (!r.ended && (r.quoted || !line)) {
            record.cutLine = at; // the line being written when the program was stopped
            continue;
        }
        if (!line) {
            record.faults.push_back({ at, why });
            continue;
        }
        record.lines.push_back(*line);
        record.lineNumbers.push_back(at);
    }
    return record;
}

CString NotARecord(const CString& path)
{
    const PathInfo info = InspectPath(path);
    if (info.kind != PathKind::File)
        return "not a file";
    if (info.size > LargestRecord)
        return "larger than any record";
    std::string bytes;
    if (!ReadRegularFile(path, LargestRecord, bytes))
        return LastErrorText();
    const ParsedRecord record = ParseResults(bytes);
    if (!record.header && record.lines.empty())
        return "neither the record's header nor a winner's line";
    return {};
}

CString NewestRecord(const CString& dir)
{
    // Records of runs started in the same second end in _2, _3 ...: the higher number is the later.
    const auto later = [](const CString& a, const CString& b) {
        const CString sa = a.substr(0, 17), sb = b.substr(0, 17);
        if (sa != sb)
            return sa > sb;
        const auto n
            = [](const CString& s) { return s.size() > 21 ? std::stoi(s.substr(18, s.size() - 22)) : 1; };
        return n(a) > n(b);
    };
    CString newest;
    for (const CString& name : FolderEntries(dir))
        if (IsRecordFileName(name) && (newest.empty() || later(name, newest)))
            newest = name;
    return newest.empty() ? newest : dir + newest;
}

std::vector<CString> ForeignRecords(const CString& dir)
{
    std::vector<CString> names;
    for (CString& name : FolderEntries(dir)) {
        CString lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".csv") == 0 && !IsRecordFileName(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

CResultsRecord::~CResultsRecord() { Close(true); }

void CResultsRecord::Start(const CString& path, std::vector<ResultLine> carried)
{
    Close(true);
    m_base = m_path = path;
    m_continue = false;
    m_pending.assign(carried.begin(), carried.end());
    m_written.clear();
    m_lastHash.clear();
    for (const ResultLine& line : carried)
        if (line.chain)
            m_lastHash = line.chain->hash;
}

void CResultsRecord::Continue(const CString& path, const CString& lastHash)
{
    Close(true);
    m_base = m_path = path;
    m_continue = true;
    m_pending.clear();
    m_written.clear();
    m_lastHash = lastHash;
}

void CResultsRecord::FollowReplacement()
{
    const PathInfo now = InspectPath(m_path);
    if (!m_file.IsOpen() || (now.kind == PathKind::File && now.fileId == m_file.FileId()))
        return;
    m_file.Close();
    m_created = false;
    ParsedRecord there;
    std::string bytes;
    const bool found = now.kind == PathKind::File && ReadRegularFile(m_path, LargestRecord, bytes);
    if (found)
        there = ParseResults(bytes);
    // This run's lines that the file now there lacks, each as often as it was written.
    std::vector<ResultLine> lacking, kept;
    std::vector<ResultLine> present = there.lines;
    for (const ResultLine& line : m_written) {
        const auto at = std::find(present.begin(), present.end(), line);
        if (at == present.end()) {
            lacking.push_back(line);
        } else {
            present.erase(at);
            kept.push_back(line);
        }
    }
    m_pending.insert(m_pending.begin(), lacking.begin(), lacking.end());
    const CString replaced = m_path;
    if (found && there.utf8) {
        // Its lines as the spreadsheet left them, ours after them.
        m_written = std::move(kept);
        m_base = m_path;
        m_continue = true;
        m_note = TrPlural(
            "{0} was replaced while the draw wrote to it: the {1} line of this run it lacked goes in again",
            "{0} was replaced while the draw wrote to it: the {1} lines of this run it lacked go in again",
            lacking.size(), { replaced, std::to_string(lacking.size()) });
    } else if (found) {
        // Saved in another encoding: a new record beside it takes its lines and this run's.
        m_pending.insert(m_pending.begin(), there.lines.begin(), there.lines.end());
        m_written.clear();
        m_base = m_path;
        m_continue = false;
        m_note = Tr(
            "{0} was saved again in another encoding while the draw wrote to it: its lines and this run's go "
            "into a new record beside it",
            { replaced });
    } else {
        // Removed: made again, with every line of this run (all of them lacking).
        m_written.clear();
        m_base = m_path;
        m_continue = false;
        m_note
            = Tr("{0} was removed while the draw wrote to it: it is made again with every line of this run",
                { replaced });
    }
}

void CResultsRecord::Close(bool removeEmpty)
{
    if (!m_file.IsOpen())
        return;
    m_file.Close();
    // A record this run made holds a result or is not there at all.
    if (removeEmpty && m_created) {
        RemoveFile(m_path);
        SyncFolder(Folder(m_path));
    }
    m_created = false;
}

bool CResultsRecord::Open(CString& error)
{
    const auto fail = [&] {
        error = LastErrorText();
        Close(true);
        return false;
    };
    const CString folder = Folder(m_base);
    if (!MakeFolder(folder))
        return fail();
    if (m_continue) {
        if (m_file.OpenExisting(m_path) != COsFile::Opened::Yes)
            return fail();
        const int64_t size = m_file.Size();
        char last = '\n';
        if (size < 0 || (size > 0 && !m_file.ReadByte(size - 1, last)))
            return fail();
        // A last line without its end stays as it is; the next result starts on a line of its own.
        m_needsLineEnd = last != '\n';
        if (size > 0)
            return true;
    } else {
        // Two runs started in the same second each keep a record of their own.
        const CString stem = m_base.substr(0, m_base.size() - std::min<size_t>(m_base.size(), 4));
        m_path = m_base;
        COsFile::Opened opened;
        for (int n = 2; (opened = m_file.CreateNew(m_path)) == COsFile::Opened::Exists && n < 100; ++n)
            m_path = stem + "_" + std::to_string(n) + ".csv";
        if (opened != COsFile::Opened::Yes)
            return fail();
        m_created = true;
    }
    if (!m_file.Append(RecordHeader()) || !m_file.Sync() || !SyncFolder(folder))
        return fail();
    return true;
}

bool CResultsRecord::Append(const ResultLine& line, CString& error)
{
    m_pending.push_back(line);
    if (ResultLine::Chain* chain = m_pending.back().chain ? &*m_pending.back().chain : nullptr) {
        chain->hash = LineHash(m_lastHash, m_pending.back());
        m_lastHash = chain->hash;
    }
    return Flush(error);
}

bool CResultsRecord::Flush(CString& error)
{
    if (m_pending.empty())
        return true;
    if (m_base.empty()) {
        error = "no record";
        return false;
    }
    FollowReplacement();
    if (!m_file.IsOpen() && !Open(error))
        return false;
    while (!m_pending.empty()) {
        const int64_t before = m_file.Size();
        const std::string bytes = (m_needsLineEnd ? "\r\n" : "") + FormatResultLine(m_pending.front());
        if (before < 0 || !m_file.Append(bytes) || !m_file.Sync()) {
            // A full disk takes part of a line: what it took goes, and the line waits whole.
            error = LastErrorText();
            if (before >= 0 && !m_file.Truncate(before))
                m_needsLineEnd = true; // what stays of it is a line of its own, read as damaged
            if (m_created)
                Close(true);
            return false;
        }
        m_written.push_back(m_pending.front());
        m_pending.pop_front();
        m_needsLineEnd = false;
        m_created = false;
        m_continue = true; // from now on this file is the run's record, whatever happens
    }
    return true;
}

namespace {

CString FileNameOf(const CString& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

RecordMatch MatchRecord(
    const ParsedRecord& record, const DrawState& draw, const std::function<CString(int photo)>& identity)
{
    RecordMatch match;
    const auto say = [&match](int line, CString what, bool renamed = false) {
        match.remarks.push_back({ line, std::move(what), renamed });
    };
    for (const RecordFault& fault : record.faults)
        say(fault.line, Tr("damaged ({0}); skipped, the line stays in the file", { fault.why }));
    if (record.cutLine > 0)
        say(record.cutLine, Tr("cut short while it was written; skipped, the line stays in the file"));
    match.skipped = static_cast<int>(record.faults.size()) + (record.cutLine > 0 ? 1 : 0);

    std::map<std::string, int> byFile;
    std::map<CString, int> byShownName; // -1 where two photos show the same name
    std::map<CString, int> byId; // the list's IDs; -1 where two people share one
    std::map<CString, int> byCard; // the names of people without a photo; -1 where two share one
    const auto add = [](auto& map, const auto& key, int k) {
        if (const auto [at, added] = map.emplace(key, k); !added)
            at->second = -1;
    };
    for (int k = 0; k < draw.thumbCount; ++k) {
        if (!draw.photoIds[k].empty())
            add(byId, draw.photoIds[k], k);
        if (draw.thumbPaths[k].empty()) {
            add(byCard, draw.photoNames[k], k);
            continue;
        }
        byFile.emplace(FileNameOf(draw.thumbPaths[k]), k);
        add(byShownName, FileNameToUtf8(FileNameOf(draw.thumbPaths[k])), k);
    }
    std::set<std::pair<int, int>> claimed; // (prize, slot) named by a win line so far
    std::map<CString, int> byIdentity; // made when a line's photo is missing; -1 for a copy
    for (size_t n = 0; n < record.lines.size(); ++n) {
        const ResultLine& line = record.lines[n];
        const int at = record.lineNumbers[n];
        if (line.opening)
            continue;
        int photo = -1;
        // A listed person by their ID, whatever their photo or name became; someone without a photo
        // by their name.
        if (const auto listed = byId.find(line.id); !line.id.empty() && listed != byId.end())
            photo = listed->second;
        else if (const auto exact = byFile.find(line.file); exact != byFile.end())
            photo = exact->second;
        else if (const auto shown = byShownName.find(line.file); shown != byShownName.end())
            photo = shown->second;
        else if (const auto card = byCard.find(line.name); line.file.empty() && card != byCard.end())
            photo = card->second;
        if (photo < 0 && !line.photoId.empty()) {
            // Renamed since (a misspelt name put right): the same file under its new name.
            if (byIdentity.empty())
                for (int k = 0; k < draw.thumbCount; ++k)
                    if (const auto [it, added] = byIdentity.emplace(identity(k), k); !added)
                        it->second = -1;
            if (const auto same = byIdentity.find(line.photoId);
                same != byIdentity.end() && same->second >= 0) {
                photo = same->second;
                say(at,
                    Tr("the photo {0} of {1} is {2} now; restored as {3}",
                        { FileNameToUtf8(line.file), line.name,
                            FileNameToUtf8(FileNameOf(draw.thumbPaths[photo])), draw.photoNames[photo] }),
                    true);
            }
        }
        if (photo < 0) {
            ++match.skipped;
            say(at,
                line.file.empty() ? Tr("{0} takes part no more; skipped", { line.name })
                                  : Tr("the photo {0} of {1} is not in imgs/; skipped",
                                      { FileNameToUtf8(line.file), line.name }));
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
                            { line.prize, line.name }));
            }
        }
        match.wins.push_back({ prize, line.slot - 1, photo, line.withdrawn });
        match.lineOfWin.push_back(n);
    }
    return match;
}
