// The event folder and the skins' folder, chosen from what is on the disk.
#include "assets/EventFolder.h"

#include "os/Files.h"

// Picks each folder from candidates in a fixed order, the event's first since the skins' choice
// builds on it. Names are appended directly to the results, hence the closing slash.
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
    // An empty exeDir is ruled out first: "imgs" alone would be looked up in the current
    // directory.
    if (!exeDir.empty() && (IsFolder(exeDir + "imgs") || PathExists(exeDir + "setting.txt")))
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

bool CEventLock::Take(const CString& dir) { return m_hold.Take(dir); }
