// The operating system's files and folders, as far as the program uses them: the one place that
// includes the system's headers for them. Paths are the program's own strings, "/"-separated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's text: UTF-8 (the same type as everywhere else in the program).
using CString = std::string;

// What a path leads to, links followed.
enum class PathKind {
    Missing,
    File,
    Folder,
    Pipe,
    Device,
    Socket,
    BrokenLink, // a link whose target is gone
    LinkLoop, // a link that leads round in a circle
};

struct PathInfo {
    PathKind kind = PathKind::Missing;
    bool link = false; // the path itself is a symbolic link
    uint64_t size = 0;
    int64_t modifiedNs = 0; // the content's last change
    int64_t changedNs = 0; // the entry's last change (a rename or a copy that kept the time)
    uint64_t fileId = 0; // tells a file from another put in its place
};

PathInfo InspectPath(const CString& path);
// Whether the path leads somewhere (a link to nothing does not).
inline bool PathExists(const CString& path)
{
    const PathKind kind = InspectPath(path).kind;
    return kind != PathKind::Missing && kind != PathKind::BrokenLink && kind != PathKind::LinkLoop;
}
inline bool IsFile(const CString& path) { return InspectPath(path).kind == PathKind::File; }
bool IsFolder(const CString& path);
bool IsReadable(const CString& path);
// The names a folder holds, without "." and ".."; none when it cannot be read.
std::vector<std::string> FolderEntries(const CString& dir);
// The first `limit` bytes of a regular file (or of a link to one); false for anything else (a
// folder, a pipe, a device, a link to nothing), which is never opened, so never waited on.
bool ReadRegularFile(const CString& path, size_t limit, std::string& bytes);
// The folder, made when missing (its parent must be there); false when it is not there after.
bool MakeFolder(const CString& dir);
bool RemoveFile(const CString& path);
// The file's modification time set to now, or to a time in nanoseconds since 1970 (as closely as
// the file system keeps it).
void TouchFile(const CString& path);
bool SetModifiedTime(const CString& path, int64_t ns);
// The folder and every missing folder above it.
bool MakeFolders(const CString& dir);
// `from` takes `to`'s name, replacing the file there at once.
bool RenameOver(const CString& from, const CString& to);
// A folder's entries survive a power cut only once the folder itself is synced.
bool SyncFolder(const CString& dir);
// The absolute path with every link resolved; empty when it cannot be told.
CString RealPath(const CString& path);
// Where the user's caches go, with its trailing "/": $XDG_CACHE_HOME, else ~/.cache/ (on Windows
// %LOCALAPPDATA%); empty when it cannot be told.
CString UserCacheFolder();
// Where the user's settings go, with its trailing "/": $XDG_CONFIG_HOME, else ~/.config/ (on
// Windows %APPDATA%); empty when it cannot be told.
CString UserConfigFolder();
// The working folder, with "/" separators.
CString CurrentFolder();
// This process's number, and whether another is still running.
long ProcessId();
bool ProcessGone(long id);
// The reason of the last failed call, in words.
CString LastErrorText();

// A file written a piece at a time, each piece synced on demand: the results record.
class COsFile {
public:
    enum class Opened { Yes, Exists, Failed };

    COsFile() = default;
    COsFile(const COsFile&) = delete;
    COsFile& operator=(const COsFile&) = delete;
    ~COsFile() { Close(); }

    // An existing file, to write at its end.
    Opened OpenExisting(const CString& path);
    // A new file; Exists when something has the name already.
    Opened CreateNew(const CString& path);
    bool IsOpen() const { return m_handle != Closed; }
    // Its size, or -1.
    int64_t Size() const;
    // What tells it from another file put in its place (InspectPath's fileId), or 0.
    uint64_t FileId() const;
    bool ReadByte(int64_t offset, char& byte) const;
    // The bytes at the end, all of them or false.
    bool Append(const std::string& bytes);
    bool Sync();
    bool Truncate(int64_t size);
    void Close();

private:
    static constexpr intptr_t Closed = -1;
    intptr_t m_handle = Closed; // a file descriptor, or on Windows a handle
};

// An exclusive hold on a folder for as long as the object lives: a second holder is refused.
class CFolderLock {
public:
    CFolderLock() = default;
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;
    ~CFolderLock();
    // True when the hold is this object's now, or the folder cannot be opened to hold (nothing
    // then to guard); false when another holds it.
    bool Take(const CString& dir);

private:
    intptr_t m_handle = -1;
};
