// The executable's directory, read once from /proc/self/exe and kept.
#include "platform/ExeDir.h"

#include <mutex>
#include <unistd.h>

// Resolves the link under a lock, so threads may call it together; a failed read leaves the cache
// empty and the next call tries again.
CString GetExeDir()
{
    static std::mutex lock;
    static CString cache;
    std::lock_guard<std::mutex> guard(lock);
    if (!cache.empty())
        return cache;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return cache;
    CString full(path, static_cast<size_t>(n));
    size_t slash = full.rfind('/');
    // The slash is kept: "/opt/app/run" gives "/opt/app/".
    if (slash != CString::npos)
        cache = full.substr(0, slash + 1);
    return cache;
}
