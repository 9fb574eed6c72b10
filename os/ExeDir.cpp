// The executable's directory, read once from /proc/self/exe and kept.
#include "os/ExeDir.h"

#include <mutex>
#include <unistd.h>

namespace {
std::mutex lock;
CString cache;
} // namespace

void SetExeDirForTesting(const CString& dir)
{
    std::lock_guard<std::mutex> guard(lock);
    cache = dir;
}

CString GetExeDir()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!cache.empty())
        return cache;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return cache;
    CString full(path, static_cast<size_t>(n));
    size_t slash = full.rfind('/');
    if (slash != CString::npos)
        cache = full.substr(0, slash + 1);
    return cache;
}
