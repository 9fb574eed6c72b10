// What every system's files have in common, built on the calls of its own body.
#include "os/Files.h"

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
