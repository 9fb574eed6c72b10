// The results record: CSV lines as spreadsheets read them, written through and synced.
#include "assets/ResultsRecord.h"

#include "gfx/Image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

CString Folder(const CString& path) { return path.substr(0, path.rfind('/') + 1); }

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder's entry of a new file survives a power cut only once the folder is synced too.
bool SyncFolder(const CString& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

} // namespace

namespace {

CString LocalTime(std::time_t t, const char* format)
{
    std::tm local {};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

CString FormatTime(std::time_t t) { return LocalTime(t, "%Y-%m-%d %H:%M:%S"); }

CString RecordFileName(std::time_t start) { return LocalTime(start, "%Y-%m-%d_%H%M%S.csv"); }

std::string RecordHeader() { return std::string(Bom) + "时间,奖项,名次,姓名,照片\r\n"; }

std::string FormatResultLine(const ResultLine& line)
{
    return Quoted(line.time) + "," + Quoted(line.prize) + ","
        + (line.slot > 0 ? std::to_string(line.slot) : "") + "," + Quoted(line.name) + "," + Quoted(line.file)
        + "\r\n";
}

ParsedRecord ParseResults(const std::string& bytes)
{
    ParsedRecord record;
    size_t pos = bytes.compare(0, 3, Bom) == 0 ? 3 : 0;
    bool header = true;
    while (pos < bytes.size()) {
        // One record: fields until a line end outside quotes.
        std::vector<CString> fields(1);
        bool quoted = false, ended = false;
        for (; pos < bytes.size(); ++pos) {
            const char c = bytes[pos];
            if (quoted) {
                if (c == '"' && pos + 1 < bytes.size() && bytes[pos + 1] == '"')
                    fields.back() += bytes[++pos];
                else if (c == '"')
                    quoted = false;
                else
                    fields.back() += c;
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.emplace_back();
            } else if (c == '\n') {
                ended = true;
                ++pos;
                break;
            } else if (c != '\r') {
                fields.back() += c;
            }
        }
        if (!ended)
            break; // cut off while it was written
        if (std::exchange(header, false) && fields.size() == 5 && fields[0] == "时间")
            continue;
        if (fields.size() == 1 && fields[0].empty())
            continue; // an empty line
        ResultLine line;
        const bool slotValid = fields.size() == 5
            && std::all_of(fields[2].begin(), fields[2].end(), [](char c) { return c >= '0' && c <= '9'; })
            && fields[2].size() < 6;
        if (!slotValid) {
            ++record.skipped;
            continue;
        }
        line.time = fields[0];
        line.prize = fields[1];
        line.slot = fields[2].empty() ? 0 : std::stoi(fields[2]);
        line.name = fields[3];
        line.file = fields[4];
        record.lines.push_back(std::move(line));
    }
    return record;
}

CString NewestRecord(const CString& dir)
{
    CString newest;
    if (std::unique_ptr<DIR, Deleter<closedir>> folder(opendir(dir.c_str())); folder) {
        while (const dirent* entry = readdir(folder.get())) {
            const CString name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0 && name > newest)
                newest = name;
        }
    }
    return newest.empty() ? newest : dir + newest;
}

CResultsRecord::~CResultsRecord()
{
    if (m_fd >= 0)
        close(m_fd);
}

void CResultsRecord::Start(const CString& path)
{
    m_path = path;
    m_continue = false;
}

void CResultsRecord::Continue(const CString& path)
{
    m_path = path;
    m_continue = true;
}

bool CResultsRecord::Open(CString& error)
{
    const CString folder = Folder(m_path);
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
        return false;
    }
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (m_continue ? 0 : O_CREAT | O_EXCL);
    // Two runs started in the same second each keep a record of their own.
    const CString stem = m_path.substr(0, m_path.size() - std::min<size_t>(m_path.size(), 4));
    for (int n = 2;
         (m_fd = open(m_path.c_str(), flags, 0644)) < 0 && !m_continue && errno == EEXIST && n < 100; ++n)
        m_path = stem + "_" + std::to_string(n) + ".csv";
    if (m_fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(m_fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (m_continue && info.st_size > 0) {
        // A line cut off by a crash is dropped, so that the next one starts on a line of its own.
        std::vector<uint8_t> bytes;
        ReadFileBytes(m_path, bytes);
        const auto end = std::find(bytes.rbegin(), bytes.rend(), '\n');
        const off_t whole = static_cast<off_t>(bytes.rend() - end);
        if (whole != info.st_size && ftruncate(m_fd, whole) != 0) {
            error = std::strerror(errno);
            return false;
        }
        if (whole > 0)
            return true;
    }
    if (!WriteAll(m_fd, RecordHeader()) || fsync(m_fd) != 0 || !SyncFolder(folder)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool CResultsRecord::Append(const ResultLine& line, CString& error)
{
    if (m_path.empty()) {
        error = "no record";
        return false;
    }
    if (m_fd < 0 && !Open(error)) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        return false;
    }
    if (!WriteAll(m_fd, FormatResultLine(line)) || fsync(m_fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
