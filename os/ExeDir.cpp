// The executable's directory, read once and kept.
#include "os/ExeDir.h"

#include "os/Process.h"

#include <mutex>

namespace {
// Caches the executable's folder under one mutex; an empty cache means unknown, so the next call
// looks again.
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
    const CString full = ExecutablePath();
    const size_t slash = full.rfind('/');
    // The slash stays: /opt/bin/tool gives /opt/bin/.
    if (slash != CString::npos)
        cache = full.substr(0, slash + 1);
    return cache;
}
