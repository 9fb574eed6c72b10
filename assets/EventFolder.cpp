// The event folder and the skins' folder, chosen from what is on the disk.
#include "assets/EventFolder.h"

#include <sys/stat.h>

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
