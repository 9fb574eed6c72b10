// The operating system on Linux and the other POSIX systems.
#include "os/Clock.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>
#include <vector>

// Answers the program's questions to the system with POSIX and Linux calls: paths and folders, the
// file written at its end, the folder lock, the user's languages and the process itself. The
// smaller functions wrap a call or two and turn failure into false, an empty string or a default.
// Two pieces do more: ChooseFolder runs a desktop tool through RunAndRead and takes its answer
// from a pipe, and CapLibraryLines puts a pipe in place of standard error while a second thread
// filters what arrives.
extern char** environ;

namespace {

struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};
struct Free {
    void operator()(char* p) const { std::free(p); }
};

// Widened before the multiplication, so a narrow time_t cannot overflow: 2 s and 5 ns give
// 2000000005.
int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

} // namespace

PathInfo InspectPath(const CString& path)
{
    PathInfo out;
    struct stat link, info;
    // lstat looks at the entry itself, so a link to nothing still gets past this line; the stat
    // below follows the link.
    if (path.empty() || lstat(path.c_str(), &link) != 0)
        return out;
    out.link = S_ISLNK(link.st_mode);
    if (stat(path.c_str(), &info) != 0) {
        // The entry is there but cannot be followed. ELOOP is told apart, any other error counts
        // as BrokenLink, and size, times and fileId stay 0.
        out.kind = errno == ELOOP ? PathKind::LinkLoop : PathKind::BrokenLink;
        return out;
    }
    out.kind = S_ISREG(info.st_mode)                     ? PathKind::File
        : S_ISDIR(info.st_mode)                          ? PathKind::Folder
        : S_ISFIFO(info.st_mode)                         ? PathKind::Pipe
        : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? PathKind::Device
                                                         : PathKind::Socket;
    // From here on the values are the target's, not the link's, since they come from stat.
    out.size = uint64_t(info.st_size);
    out.modifiedNs = Nanoseconds(info.st_mtim);
    out.changedNs = Nanoseconds(info.st_ctim);
    out.fileId = uint64_t(info.st_ino);
    return out;
}

bool IsFolder(const CString& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsReadable(const CString& path) { return access(path.c_str(), R_OK) == 0; }

std::vector<std::string> FolderEntries(const CString& dir)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, CloseFolder> folder(opendir(dir.c_str()));
    if (!folder)
        return names;
    while (const dirent* entry = readdir(folder.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    return names;
}

bool MakeFolder(const CString& dir) { return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST; }

bool RemoveFile(const CString& path) { return unlink(path.c_str()) == 0; }

void TouchFile(const CString& path) { utime(path.c_str(), nullptr); }

bool SetModifiedTime(const CString& path, int64_t ns)
{
    // The first entry is the access time, left as it is, the second the modification time:
    // 1500000000 becomes 1 s and 500000000 ns.
    const timespec times[2] = { { 0, UTIME_OMIT }, { ns / 1000000000, ns % 1000000000 } };
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool RenameOver(const CString& from, const CString& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool SyncFolder(const CString& dir)
{
    // fsync needs a descriptor, and a folder can be opened for reading only; O_DIRECTORY refuses
    // anything else.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

CString RealPath(const CString& path)
{
    // Given a null buffer, realpath allocates the result with malloc, so it goes back through
    // free.
    std::unique_ptr<char, Free> real(realpath(path.c_str(), nullptr));
    return real ? CString(real.get()) : CString();
}

namespace {

// An XDG base folder: the variable's absolute path, else its default under the home folder.
CString XdgFolder(const char* variable, const char* underHome)
{
    // A relative or empty value is passed over and the default under HOME is used; /data gives
    // /data/.
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/')
        return CString(xdg) + "/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return CString(home) + underHome;
    return {};
}

} // namespace

CString UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", "/.cache/"); }

CString UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config/"); }

namespace {

// Runs a program found on PATH with `args` and reads what it writes to standard output; false
// when it cannot be started. `status` is its exit status (-1 when it did not exit normally).
bool RunAndRead(const std::vector<CString>& args, CString& output, int& status)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    std::vector<char*> argv;
    // argv borrows the strings of args, which must not change until the child is started; args
    // needs at least the program's name.
    for (const CString& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These steps run in the child in this order: the pipe becomes its standard output first, and
    // only then are the pipe's original descriptors closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0); // the toolkit's chatter
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    // The result is an error number, not -1 with errno; 0 means started.
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end has to go, or the read below would never meet the end
    // of the output.
    close(out[1]);
    if (started != 0) {
        close(out[0]);
        return false;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int wstatus = 0;
    // Waiting comes after the output is read to its end: a child with more to write than the pipe
    // holds would otherwise block while the parent waits for it.
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) { }
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    // 127: the program was found as a name but could not be run (posix_spawnp reports the rest).
    return status != 127;
}

} // namespace

ChosenFolder ChooseFolder(const CString& title, const CString& start)
{
    ChosenFolder result;
    // Without a display neither tool can show a window, so the answer stays NoChooser.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return result;
    const CString from = start.empty() || start.back() == '/' ? start : start + "/";
    const std::vector<CString> zenity { "zenity", "--file-selection", "--directory", "--title=" + title,
        "--filename=" + from };
    const std::vector<CString> kdialog { "kdialog", "--title", title, "--getexistingdirectory",
        from.empty() ? "." : from };
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const bool kde = desktop && std::strstr(desktop, "KDE");
    // The second tool is tried only when the first cannot be run; once one has run, its answer is
    // final.
    for (const auto* tool : kde ? std::vector { &kdialog, &zenity } : std::vector { &zenity, &kdialog }) {
        CString output;
        int status = 0;
        if (!RunAndRead(*tool, output, status))
            continue;
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        // The size check keeps the root folder: "/home/a/" becomes "/home/a", but "/" stays.
        while (output.size() > 1 && output.back() == '/')
            output.pop_back();
        // A failing status or an empty answer counts as Cancelled, so the user is not asked again
        // by the other tool.
        if (status == 0 && !output.empty()) {
            result.choice = FolderChoice::Chosen;
            result.folder = output;
        } else {
            result.choice = FolderChoice::Cancelled;
        }
        return result;
    }
    return result;
}

std::vector<CString> UserLanguages()
{
    // As gettext reads them: LANGUAGE, a list, unless the locale is plain C; else the first of
    // LC_ALL, LC_MESSAGES and LANG. "zh_CN.UTF-8" is wanted as zh_CN, then as zh.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? CString(value) : CString();
    };
    CString locale;
    // The first variable that is not empty wins; with none set, locale ends up empty and is
    // skipped below.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (locale = variable(name); !locale.empty())
            break;
    std::vector<CString> wanted;
    const CString list = variable("LANGUAGE");
    if (!list.empty() && locale != "C" && locale != "POSIX")
        for (size_t at = 0; at <= list.size();) {
            // For the last piece find gives npos, which min turns into the list's length.
            // "zh_CN:en" is cut at 5 and 8; then at is 9, past the length of 8, and the loop ends.
            const size_t end = std::min(list.find(':', at), list.size());
            wanted.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    // The locale comes after the LANGUAGE list, as the last choice.
    wanted.push_back(locale);
    std::vector<CString> languages;
    for (CString language : wanted) {
        language = language.substr(0, language.find_first_of(".@"));
        // Tested after the suffix is cut, so "C.UTF-8" drops out as well as "C" and empty pieces
        // of the list.
        if (language.empty() || language == "C" || language == "POSIX")
            continue;
        languages.push_back(language);
        if (const size_t country = language.find('_'); country != CString::npos)
            languages.push_back(language.substr(0, country));
    }
    return languages;
}

CString CurrentFolder()
{
    std::unique_ptr<char, Free> current(getcwd(nullptr, 0));
    return current ? CString(current.get()) : CString();
}

long ProcessId() { return static_cast<long>(getpid()); }

// Signal 0 sends nothing and only checks the process. A process of another user fails with EPERM
// and still runs, so ESRCH alone means gone.
bool ProcessGone(long id) { return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

// To be asked straight after the failed call, since a later one can overwrite errno.
CString LastErrorText() { return std::strerror(errno); }

COsFile::Opened COsFile::OpenExisting(const CString& path)
{
    Close();
    // With O_APPEND each write goes to the file's end, wherever Size has left the position;
    // reading is allowed for ReadByte.
    m_handle = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    return m_handle >= 0 ? Opened::Yes : Opened::Failed;
}

COsFile::Opened COsFile::CreateNew(const CString& path)
{
    Close();
    // O_EXCL makes the check and the creation one step: of two processes asking for the same name,
    // one gets the file and the other Exists.
    m_handle = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return m_handle >= 0 ? Opened::Yes : errno == EEXIST ? Opened::Exists : Opened::Failed;
}

namespace {
int Fd(intptr_t handle) { return static_cast<int>(handle); }
} // namespace

int64_t COsFile::Size() const { return m_handle < 0 ? -1 : int64_t(lseek(Fd(m_handle), 0, SEEK_END)); }

uint64_t COsFile::FileId() const
{
    struct stat info { };
    return m_handle >= 0 && fstat(Fd(m_handle), &info) == 0 ? uint64_t(info.st_ino) : 0;
}

// pread takes its own offset and leaves the file position alone; at or past the end it reads 0
// bytes, which gives false.
bool COsFile::ReadByte(int64_t offset, char& byte) const
{
    return m_handle >= 0 && pread(Fd(m_handle), &byte, 1, offset) == 1;
}

bool COsFile::Append(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take less than it is given: of 10 bytes it may take 6, and the next round
        // sends the other 4. After a false, earlier pieces can already be in the file.
        const ssize_t n = write(Fd(m_handle), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool COsFile::Sync() { return m_handle >= 0 && fsync(Fd(m_handle)) == 0; }

bool COsFile::Truncate(int64_t size)
{
    return m_handle >= 0 && ftruncate(Fd(m_handle), static_cast<off_t>(size)) == 0;
}

void COsFile::Close()
{
    if (m_handle >= 0)
        close(Fd(m_handle));
    // Marked closed, so that a second Close, or the destructor, does not close a number the system
    // has since given to another file.
    m_handle = Closed;
}

// Closing the descriptor is what releases the lock.
CFolderLock::~CFolderLock()
{
    if (m_handle >= 0)
        close(Fd(m_handle));
}

bool CFolderLock::Take(const CString& dir)
{
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // A lock on the folder itself: nothing is written into it, and a copy reaching it by another
    // path (a link, a relative name) still meets the same folder.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Refused; a hold this object already had stays as it was.
        close(fd);
        return false;
    }
    // An earlier hold is let go only once the new one is taken. Taking the same folder twice is
    // refused, because flock counts each opening as a separate holder.
    if (m_handle >= 0)
        close(Fd(m_handle));
    m_handle = fd;
    return true;
}

CString ExecutablePath()
{
    char path[4096];
    // readlink adds no terminating null, so the string's length comes from n.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? CString(path, static_cast<size_t>(n)) : CString();
}

void UseParentConsole() { } // a program started from a terminal writes to it already

namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) { }

} // namespace

void QuietSoundLibrary()
{
    // The library SDL loads for its ALSA driver is the one loaded here: its error handler is the
    // process's. It stays loaded, so that the handler stays set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Looked up while running, so the program starts without the library too; if the function is
    // not found, nothing changes.
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}

void WriteText(std::FILE* stream, const CString& text) { std::fputs(text.c_str(), stream); }

void TellInABox(const CString& text) { Tell(text); } // the desktop's session log keeps standard error

bool FileNamesReadAsUtf8() { return true; } // the bytes are the names

CString CacheFolderForPeople() { return "$XDG_CACHE_HOME/vantor/ (~/.cache/vantor/)"; }

// Points standard error at a pipe while work runs. The relay thread reads the pipe, judges each
// line by its first seven bytes, and copies it to the saved stream or drops it. Restore undoes
// this whether work returns or throws.
size_t CapLibraryLines(size_t keep, const std::function<void()>& work)
{
    // Held while work runs, so work must not call this function itself.
    static std::mutex capping; // standard error is the process's: one cap at a time
    const std::lock_guard lock(capping);
    // Text buffered earlier goes out to the real stream before the switch.
    std::fflush(stderr);
    int ends[2];
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        if (saved >= 0)
            close(saved);
        // Without a pipe work still runs, with its output uncapped and nothing counted.
        work();
        return 0;
    }
    dup2(ends[1], STDERR_FILENO);
    // Descriptor 2 is now this process's one writing end, so putting standard error back ends the
    // pipe.
    close(ends[1]);
    // Counted by the relay and read here only after the join.
    size_t left = 0;
    // The relay reads until the last writer's end closes, when standard error is put back.
    std::thread relay([&] {
        constexpr std::string_view Own = "vantor:";
        std::string head; // a line's beginning, until it shows whose the line is
        enum { Undecided, Pass, Drop } line = Undecided;
        size_t passed = 0;
        // After a write error the bytes are given up but the relay reads on; if it stopped, a full
        // pipe would block work.
        const auto put = [saved](const char* bytes, size_t count) {
            while (count > 0) {
                const ssize_t n = write(saved, bytes, count);
                if (n <= 0 && errno != EINTR)
                    return;
                if (n > 0) {
                    bytes += n;
                    count -= static_cast<size_t>(n);
                }
            }
        };
        // The program's own lines pass without being counted. With keep at 2 and three lines from
        // a library, two pass, the third is dropped and left becomes 1.
        const auto decide = [&] {
            if (head.compare(0, Own.size(), Own) == 0)
                line = Pass;
            else if (passed < keep) {
                line = Pass;
                ++passed;
            } else {
                line = Drop;
                ++left;
            }
            if (line == Pass)
                put(head.data(), head.size());
            head.clear();
        };
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(ends[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                if (line == Undecided) {
                    const char c = buffer[i++];
                    head += c;
                    // Seven bytes are enough to compare with the prefix; a shorter line is decided
                    // at its newline.
                    if (c == '\n' || head.size() >= Own.size())
                        decide();
                    if (c == '\n')
                        line = Undecided;
                    continue;
                }
                const void* newline = std::memchr(buffer + i, '\n', static_cast<size_t>(n - i));
                // One past the newline, or the end of what was read: from i = 7 with a newline at
                // 20, next is 21 and 14 bytes are put.
                const ssize_t next = newline ? static_cast<const char*>(newline) - buffer + 1 : n;
                if (line == Pass)
                    put(buffer + i, static_cast<size_t>(next - i));
                // Without a newline the verdict stands, and the line goes on with the next read.
                if (newline)
                    line = Undecided;
                i = next;
            }
        }
        // A last line without newline and under seven bytes is still waiting here.
        if (!head.empty())
            decide();
    });
    struct Restore {
        int saved;
        std::thread& relay;
        ~Restore()
        {
            // The order matters: flush while descriptor 2 is still the pipe, put the saved stream
            // back so that the relay meets the end, join it, and only then close the descriptor it
            // writes to.
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            relay.join();
            close(saved);
        }
    };
    {
        const Restore restore { saved, relay };
        work();
    }
    close(ends[0]);
    return left;
}

std::tm LocalCalendarTime(std::time_t t)
{
    std::tm local {};
    // Fills this call's own struct, where localtime would share one buffer between threads.
    localtime_r(&t, &local);
    return local;
}
