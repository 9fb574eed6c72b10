// The operating system on Windows. Paths arrive as UTF-8 with "/" or "\" and go to the system's
// wide calls, so a Chinese name works whatever the code page; paths handed back use "/".
#include "os/Clock.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shobjidl.h>
#include <windows.h>

namespace {

std::wstring Wide(const CString& utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

CString Utf8(const wchar_t* wide, size_t length)
{
    if (length == 0)
        return {};
    const int n
        = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    CString out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

CString Utf8(const std::wstring& wide) { return Utf8(wide.data(), wide.size()); }

CString ForwardSlashes(CString path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty path names the working folder, as it does to the POSIX calls' callers here.
std::wstring SystemPath(const CString& path) { return path.empty() ? std::wstring(L".") : Wide(path); }

// 100-nanosecond ticks since 1601 as nanoseconds since 1970.
int64_t Nanoseconds(LARGE_INTEGER ticks) { return (ticks.QuadPart - 116444736000000000LL) * 100; }
int64_t Nanoseconds(FILETIME time)
{
    LARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = static_cast<LONG>(time.dwHighDateTime);
    return Nanoseconds(ticks);
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle on what the path leads to (a folder too), links followed; only its attributes readable.
HANDLE OpenToInspect(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace

PathInfo InspectPath(const CString& path)
{
    PathInfo out;
    if (path.empty())
        return out;
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return out;
    out.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const HANDLE h = OpenToInspect(wide);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!out.link)
            return out; // there, but not to be opened: as good as missing to the program
        out.kind = error == ERROR_CANT_RESOLVE_FILENAME ? PathKind::LinkLoop : PathKind::BrokenLink;
        return out;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    FILE_BASIC_INFO basic {};
    const DWORD type = GetFileType(h);
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    const bool changeKnown = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) != 0;
    CloseHandle(h);
    out.kind = type == FILE_TYPE_CHAR             ? PathKind::Device
        : type == FILE_TYPE_PIPE                  ? PathKind::Pipe
        : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder
                                                  : PathKind::File;
    if (known) {
        out.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        out.modifiedNs = Nanoseconds(info.ftLastWriteTime);
        out.fileId = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    out.changedNs = changeKnown ? Nanoseconds(basic.ChangeTime) : out.modifiedNs;
    return out;
}

bool IsFolder(const CString& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsReadable(const CString& path)
{
    const std::wstring wide = SystemPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW((wide + L"\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        FindClose(find);
        return true;
    }
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

std::vector<std::string> FolderEntries(const CString& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW((SystemPath(dir) + L"\\*").c_str(), FindExInfoBasic, &entry,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        CString name = Utf8(entry.cFileName, std::wcslen(entry.cFileName));
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool MakeFolder(const CString& dir)
{
    return CreateDirectoryW(Wide(dir).c_str(), nullptr)
        || (GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(dir));
}

bool RemoveFile(const CString& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

namespace {

bool SetWriteTime(const CString& path, const FILETIME& time)
{
    const HANDLE h = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(h, nullptr, nullptr, &time) != 0;
    CloseHandle(h);
    return set;
}

} // namespace

void TouchFile(const CString& path)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetWriteTime(path, now);
}

bool SetModifiedTime(const CString& path, int64_t ns)
{
    const int64_t ticks = ns / 100 + 116444736000000000LL;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    return SetWriteTime(path, time);
}

// Windows' rename refuses an existing target: this one replaces it, and is on disk when it returns.
bool RenameOver(const CString& from, const CString& to)
{
    return MoveFileExW(
               Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        != 0;
}

// NTFS keeps its folders in its journal: an entry renamed or created is there after a power cut
// once the file's own data has been flushed.
bool SyncFolder(const CString& dir) { return IsFolder(dir.empty() ? CString(".") : dir); }

CString RealPath(const CString& path)
{
    const HANDLE h = OpenToInspect(SystemPath(path));
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring real(MAX_PATH, L'\0');
    DWORD n
        = GetFinalPathNameByHandleW(h, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
    if (n >= real.size()) {
        real.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(h);
    if (n == 0 || n >= real.size())
        return {};
    real.resize(n);
    // "\\?\C:\..." as a plain "C:/..."; a network share's "\\?\UNC\server\..." as "//server/...".
    if (real.rfind(L"\\\\?\\UNC\\", 0) == 0)
        real = L"\\\\" + real.substr(8);
    else if (real.rfind(L"\\\\?\\", 0) == 0)
        real = real.substr(4);
    return ForwardSlashes(Utf8(real));
}

namespace {

// A folder the environment names (%LOCALAPPDATA%, %APPDATA%), with its trailing "/".
CString FolderFromEnvironment(const wchar_t* variable)
{
    const wchar_t* value = _wgetenv(variable);
    if (!value || !*value)
        return {};
    CString folder = ForwardSlashes(Utf8(value, std::wcslen(value)));
    return folder.back() == '/' ? folder : folder + "/";
}

} // namespace

CString UserCacheFolder() { return FolderFromEnvironment(L"LOCALAPPDATA"); }

CString UserConfigFolder() { return FolderFromEnvironment(L"APPDATA"); }

ChosenFolder ChooseFolder(const CString& title, const CString& start)
{
    // The system's own folder dialog (the one Explorer's "Open" shows, set to pick folders).
    ChosenFolder result;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(
            CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        DWORD options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
        dialog->SetTitle(Wide(title).c_str());
        IShellItem* folder = nullptr;
        std::wstring from = Wide(start);
        std::replace(from.begin(), from.end(), L'/', L'\\');
        if (!start.empty()
            && SUCCEEDED(SHCreateItemFromParsingName(from.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
        result.choice = FolderChoice::Cancelled;
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
                result.choice = FolderChoice::Chosen;
                result.folder = ForwardSlashes(Utf8(path, std::wcslen(path)));
                while (result.folder.size() > 3 && result.folder.back() == '/')
                    result.folder.pop_back();
                CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

std::vector<CString> UserLanguages()
{
    // The user's language as Windows gives it ("zh-CN"), in gettext's spelling (zh_CN), then
    // without its country.
    std::vector<CString> languages;
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) {
        CString language = Utf8(name, std::wcslen(name));
        std::replace(language.begin(), language.end(), '-', '_');
        // "zh_Hans_CN" names the script too: gettext's catalogues are zh_CN.
        if (const size_t script = language.find("_Hans"); script != CString::npos)
            language.erase(script, 5);
        languages.push_back(language);
        if (const size_t country = language.find('_'); country != CString::npos)
            languages.push_back(language.substr(0, country));
    }
    return languages;
}

CString CurrentFolder()
{
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, current.data());
    if (got == 0 || got >= n)
        return {};
    current.resize(got);
    return ForwardSlashes(Utf8(current));
}

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessGone(long id)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

CString LastErrorText()
{
    const DWORD error = GetLastError();
    // The common reasons in the words the program uses on every system.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    CString out = n ? Utf8(text, n) : "error " + std::to_string(error);
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

COsFile::Opened COsFile::OpenExisting(const CString& path)
{
    Close();
    const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Opened::Failed;
    m_handle = reinterpret_cast<intptr_t>(h);
    return Opened::Yes;
}

COsFile::Opened COsFile::CreateNew(const CString& path)
{
    Close();
    const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? Opened::Exists
                                                                                             : Opened::Failed;
    m_handle = reinterpret_cast<intptr_t>(h);
    return Opened::Yes;
}

int64_t COsFile::Size() const
{
    LARGE_INTEGER size;
    return IsOpen() && GetFileSizeEx(Handle(m_handle), &size) ? size.QuadPart : -1;
}

uint64_t COsFile::FileId() const
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!IsOpen() || !GetFileInformationByHandle(Handle(m_handle), &info))
        return 0;
    return (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

bool COsFile::ReadByte(int64_t offset, char& value) const
{
    if (!IsOpen())
        return false;
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    return ReadFile(Handle(m_handle), &value, 1, &read, &at) && read == 1;
}

bool COsFile::Append(const std::string& bytes)
{
    if (!IsOpen())
        return false;
    // The program is the record's only writer (the event's lock): its end is where it left it.
    LARGE_INTEGER end {};
    if (!SetFilePointerEx(Handle(m_handle), end, nullptr, FILE_END))
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(Handle(m_handle), bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool COsFile::Sync() { return IsOpen() && FlushFileBuffers(Handle(m_handle)); }

bool COsFile::Truncate(int64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = size;
    return IsOpen() && SetFilePointerEx(Handle(m_handle), at, nullptr, FILE_BEGIN)
        && SetEndOfFile(Handle(m_handle));
}

void COsFile::Close()
{
    if (IsOpen())
        CloseHandle(Handle(m_handle));
    m_handle = Closed;
}

CFolderLock::~CFolderLock()
{
    if (m_handle != -1)
        CloseHandle(Handle(m_handle));
}

bool CFolderLock::Take(const CString& dir)
{
    // A folder cannot be locked as a file is, and holding it open clashes with a process working in
    // it. The hold is a named mutex of this session instead, named after the folder's real path (a
    // link or another spelling meets the same one): the system drops it with the process, however
    // the process ends, and nothing is written into the folder.
    CString real = RealPath(dir.empty() ? CString(".") : dir);
    if (real.empty())
        return true;
    std::transform(real.begin(), real.end(), real.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : real)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    const HANDLE mutex
        = CreateMutexW(nullptr, FALSE, Wide("Local\\Vantor.event." + std::to_string(hash)).c_str());
    if (!mutex)
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    if (m_handle != -1)
        CloseHandle(Handle(m_handle));
    m_handle = reinterpret_cast<intptr_t>(mutex);
    return true;
}

CString ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return ForwardSlashes(Utf8(path));
        }
        path.resize(path.size() * 2);
    }
}

void QuietSoundLibrary() { } // Windows' sound says nothing on standard error

void WriteText(std::FILE* stream, const CString& text)
{
    // A console shows the bytes a program writes in its own code page, which a console inherited
    // from the one that started the program need not have set to UTF-8.
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) {
        // The C library may hold standard error's bytes while it goes to a file: a log read while
        // the program runs must have each line as it is said.
        std::fputs(text.c_str(), stream);
        std::fflush(stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = Wide(text);
    DWORD written = 0;
    WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void TellInABox(const CString& text)
{
    Tell(text);
    MessageBoxW(
        nullptr, Wide(text).c_str(), L"\u9519\u8bef", MB_OK | MB_ICONERROR | MB_SETFOREGROUND); // 错误
}

bool FileNamesReadAsUtf8() { return GetACP() == CP_UTF8; }

CString CacheFolderForPeople() { return "%LOCALAPPDATA%\\vantor\\"; }

size_t CapLibraryLines(size_t, const std::function<void()>& work)
{
    work();
    return 0;
}

void UseParentConsole()
{
    // A desktop program has no console of its own. Started from one, it writes its answers there,
    // unless they already go to a file or a pipe.
    const auto unset = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
    };
    const bool out = unset(STD_OUTPUT_HANDLE), err = unset(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (out && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (err)
        std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);
}

std::tm LocalCalendarTime(std::time_t t)
{
    std::tm local {};
    localtime_s(&local, &t);
    return local;
}
