// The event folder and the skins' folder, chosen from what is on the disk.
#include "assets/EventFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsFolder(const CString& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

CString WithSlash(CString path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

CString ChooseEventDir(const CString& argument, const CString& exeDir, const CString& currentDir)
{
    if (!argument.empty())
        return WithSlash(argument);
    struct stat info;
    if (!exeDir.empty()
        && (IsFolder(exeDir + "imgs") || stat((exeDir + "setting.txt").c_str(), &info) == 0))
        return exeDir;
    return WithSlash(currentDir);
}

CString ChooseSkinsDir(const CString& eventDir, const CString& exeDir, const CString& installedSkinsDir)
{
    for (const CString& dir : { eventDir + "skins/", exeDir.empty() ? CString() : exeDir + "skins/",
             installedSkinsDir.empty() ? CString() : WithSlash(installedSkinsDir) })
        if (IsFolder(dir))
            return dir;
    return eventDir + "skins/";
}

CEventLock::~CEventLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CEventLock::Take(const CString& dir)
{
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // A lock on the folder itself: nothing is written into it, and a copy reaching it by another
    // path (a link, a relative name) still meets the same folder.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    return true;
}
