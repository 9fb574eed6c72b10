// The operator's choices kept for an event: small files of "key=value" lines, each replaced whole.
#include "assets/KeptChoices.h"

#include "os/Files.h"

#include <algorithm>
#include <cstdlib>

// Reads and writes small key=value files, and keeps the chosen screen number in one of them.
// Reading gathers the lines into a map, while writing joins them into one text that WriteWholeFile
// puts in place by a rename. Writing replaces the whole file, so a caller must pass each line it
// wants to keep.
std::map<CString, CString> ReadKeptChoices(const CString& path)
{
    std::map<CString, CString> choices;
    std::string bytes;
    if (!ReadRegularFile(path, 4096, bytes))
        return choices;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        end = end == std::string::npos ? bytes.size() : end;
        CString text = bytes.substr(pos, end - pos);
        pos = end + 1;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        // Split at the first "=", so a value may hold more of them; a line without one is dropped,
        // and a repeated key keeps its last value.
        if (const size_t eq = text.find('='); eq != CString::npos)
            choices[text.substr(0, eq)] = text.substr(eq + 1);
    }
    return choices;
}

bool WriteKeptChoices(const CString& path, const std::vector<std::pair<CString, CString>>& lines)
{
    CString text;
    for (const auto& [key, value] : lines)
        text += key + "=" + value + "\n";
    return WriteWholeFile(path, text);
}

bool WriteWholeFile(const CString& path, const std::string& text)
{
    // Written beside it and renamed over it; the file beside it made afresh, never through a link
    // left in its place, and never left behind.
    const CString part = path + ".part";
    RemoveFile(part);
    COsFile file;
    // Synced before the rename, so that the final name does not come to stand for text that has
    // yet to reach the disk.
    const bool written = file.CreateNew(part) == COsFile::Opened::Yes && file.Append(text) && file.Sync();
    file.Close();
    if (written && RenameOver(part, path))
        return true;
    RemoveFile(part);
    return false;
}

namespace {

CString ScreenChoicePath(const CString& eventDir) { return eventDir + "screen.txt"; }

} // namespace

int ReadScreenChoice(const CString& eventDir)
{
    const std::map<CString, CString> choices = ReadKeptChoices(ScreenChoicePath(eventDir));
    const auto it = choices.find("屏幕");
    // One or two digits pass, so atoi cannot overflow: "07" gives 7, while "100" or "-1" counts as
    // no choice.
    if (it == choices.end() || it->second.empty() || it->second.size() > 2
        || !std::all_of(it->second.begin(), it->second.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(it->second.c_str());
}

bool WriteScreenChoice(const CString& eventDir, int screen)
{
    return WriteKeptChoices(ScreenChoicePath(eventDir), { { "屏幕", std::to_string(screen) } });
}
