// What every system's files have in common, built on the calls of its own body.
#include "os/Files.h"

#include <algorithm>
#include <cstdio>

bool MakeFolders(const CString& dir)
{
    // Each folder on the way down, from the top; those there already are left as they are.
    for (size_t slash = dir.find('/', 1); slash != CString::npos; slash = dir.find('/', slash + 1)) {
        const CString above = dir.substr(0, slash);
        if (!IsFolder(above))
            MakeFolder(above);
    }
    return MakeFolder(dir);
}

bool ReadRegularFile(const CString& path, size_t limit, std::string& bytes)
{
    bytes.clear();
    if (InspectPath(path).kind != PathKind::File)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char chunk[65536];
    while (bytes.size() < limit) {
        const size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), f);
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}
