// The window's results record: each winner written the moment the strip stops, and the winners of
// an earlier run put back on the board when asked to resume.
#include "app/VantorDlg.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <map>
#include <unistd.h>

void CVantorDlg::OpenRecord()
{
    const CString folder = EventDir() + "results/";
    if (m_options.resume) {
        const CString path = m_options.resumeFile.empty() ? NewestRecord(folder) : m_options.resumeFile;
        if (!path.empty() && access(path.c_str(), F_OK) == 0) {
            m_record.Continue(path);
            m_resumePending = true;
            return;
        }
        std::fprintf(stderr, "vantor: no record %s to resume; this run starts a new one\n",
            path.empty() ? (folder + "*.csv").c_str() : path.c_str());
    }
    m_record.Start(folder + RecordFileName(m_startTime));
}

CString CVantorDlg::PhotoFileName(int photo) const
{
    const CString& path = thumbPaths[photo];
    return FileNameToUtf8(path.substr(path.rfind('/') + 1));
}

void CVantorDlg::RecordWinner()
{
    const int winner = selectedPhoto;
    if (winner < 0)
        return;
    const int slot = WinnerSlot();
    const ResultLine line { FormatTime(std::time(nullptr)), slot >= 0 ? prizeNames[currentPrize] : CString(),
        slot + 1, photoNames[winner], PhotoFileName(winner) };
    CString error;
    if (m_record.Append(line, error) || m_recordFailed)
        return;
    // Told once, where it does not stop the room: on the board's foot and on standard error.
    m_recordFailed = true;
    std::fprintf(stderr, "vantor: the results cannot be written to %s: %s; the draw goes on\n",
        m_record.Path().c_str(), error.c_str());
    notice = "抽奖结果无法保存 (" + error + ")";
}

void CVantorDlg::ResumeRecord(CSize client)
{
    m_resumePending = false;
    const CString& path = m_record.Path();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        std::fprintf(stderr, "vantor: cannot read the record %s to resume\n", path.c_str());
        return;
    }
    const ParsedRecord record = ParseResults(std::string(bytes.begin(), bytes.end()));
    std::map<CString, int> byFile;
    for (int k = thumbCount - 1; k >= 0; --k)
        byFile[PhotoFileName(k)] = k;
    int restored = 0;
    for (const ResultLine& line : record.lines) {
        int prize = -1;
        if (!line.prize.empty()) {
            while (++prize < prizeCount && prizeNames[prize] != line.prize) { }
            if (prize == prizeCount) {
                std::fprintf(stderr, "vantor: %s: the prize \"%s\" of %s is not in setting.txt; skipped\n",
                    path.c_str(), line.prize.c_str(), line.name.c_str());
                continue;
            }
        }
        const auto photo = byFile.find(line.file);
        if (photo == byFile.end()) {
            std::fprintf(stderr, "vantor: %s: the photo %s of %s is not in imgs/; skipped\n", path.c_str(),
                line.file.c_str(), line.name.c_str());
            continue;
        }
        RestoreWinner(prize, line.slot - 1, photo->second);
        ++restored;
    }
    if (record.skipped > 0)
        std::fprintf(stderr, "vantor: %s: %d lines are not results; skipped\n", path.c_str(), record.skipped);
    LayoutBoard(client, PlaceholderSize());
    std::fprintf(stderr, "vantor: %d winners restored from %s\n", restored, path.c_str());
}
