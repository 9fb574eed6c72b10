// The thumbnail packs: one file per photo folder and thumbnail size, read entry by entry and
// written whole through a temporary file.
#include "assets/ThumbnailStore.h"

#include "os/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps thumbnails on disk in one pack file per photo folder and size. Open names the pack and
// reads its entries into a map, Take moves out those whose stamp still fits, and Save drops the
// rest, writes the given items to a temporary file, renames it over the pack and trims the cache
// folder. Open has to come first, since Save does nothing without a pack path. Fields are stored
// as raw memory with no names, so Open and Save must agree on their order and widths.
constexpr char Magic[] = "VANTOR THUMBNAILS 2\n";
// Bounds that no real entry reaches: a damaged length is refused before anything is allocated.
constexpr uint32_t MaxNameBytes = 4096;
constexpr uint32_t MaxJpegBytes = 64u << 20;

using File = std::unique_ptr<FILE, Deleter<fclose>>;

// The 64-bit FNV-1a hash. Passing one result in as the next start hashes the pieces as if joined:
// "a" and then "b" gives the same as "ab". With a size of 0 the data is not touched and the start
// value comes back.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Copies the value's bytes in the machine's own order, so T must be a plain value without
// pointers.
template <class T> bool ReadValue(FILE* f, T& value) { return std::fread(&value, sizeof value, 1, f) == 1; }
template <class T> bool WriteValue(FILE* f, const T& value)
{
    return std::fwrite(&value, sizeof value, 1, f) == 1;
}

bool ReadString(FILE* f, std::string& s, uint32_t max)
{
    uint32_t n = 0;
    if (!ReadValue(f, n) || n > max)
        return false;
    s.resize(n);
    return n == 0 || std::fread(s.data(), 1, n, f) == n;
}

bool WriteString(FILE* f, const std::string& s)
{
    const uint32_t n = static_cast<uint32_t>(s.size());
    return WriteValue(f, n) && (n == 0 || std::fwrite(s.data(), 1, n, f) == n);
}

// What an entry's checksum covers: everything it says.
uint64_t EntrySum(
    const std::string& name, const FileStamp& stamp, int w, int h, const std::vector<uint8_t>& jpeg)
{
    // The stamp goes in member by member, because hashing the struct whole would take in padding
    // bytes of no fixed value. `valid` is left out: it is not stored, and Open sets it once the
    // sum agrees.
    uint64_t hash = Fnv1a(name.data(), name.size());
    hash = Fnv1a(&stamp.size, sizeof stamp.size, hash);
    hash = Fnv1a(&stamp.modifiedNs, sizeof stamp.modifiedNs, hash);
    hash = Fnv1a(&stamp.changedNs, sizeof stamp.changedNs, hash);
    hash = Fnv1a(&stamp.inode, sizeof stamp.inode, hash);
    hash = Fnv1a(&w, sizeof w, hash);
    hash = Fnv1a(&h, sizeof h, hash);
    return Fnv1a(jpeg.data(), jpeg.size(), hash);
}

// A pack being written is "<pack>.tmp<pid>": one whose writer is gone (killed while it wrote) is
// never finished, and goes.
void RemoveDeadTemporaries(const CString& dir)
{
    for (const std::string& name : FolderEntries(dir)) {
        const size_t mark = name.rfind(".thumbs.tmp");
        if (mark == std::string::npos)
            continue;
        // 11 is the length of ".thumbs.tmp", so "ab.thumbs.tmp4711" leaves "4711".
        const std::string pid = name.substr(mark + 11);
        // stol throws on text without digits or on a number too large; nine digits at most fit
        // even a 32-bit long.
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (ProcessGone(std::stol(pid)))
            RemoveFile(dir + name);
    }
}

// The least recently used packs go until the rest fit; `keep` stays whatever its size.
void TrimFolder(const CString& dir, const CString& keep, uint64_t maxBytes)
{
    struct Pack {
        CString path;
        uint64_t size;
        int64_t used;
    };
    std::vector<Pack> packs;
    uint64_t total = 0;
    for (const std::string& name : FolderEntries(dir)) {
        // The length is tested first, as size() - 7 would wrap round for a shorter name.
        // Temporaries end in a process number and so are not counted here.
        if (name.size() < 7 || name.compare(name.size() - 7, 7, ".thumbs") != 0)
            continue;
        const PathInfo info = InspectPath(dir + name);
        if (info.kind != PathKind::File)
            continue;
        packs.push_back({ dir + name, info.size, info.modifiedNs });
        total += info.size;
    }
    std::sort(packs.begin(), packs.end(), [](const Pack& a, const Pack& b) { return a.used < b.used; });
    // The oldest go first, and the kept pack counts towards the total. With a limit of 100 and
    // packs of 50, 30 and 40 from old to new, the sum of 120 falls to 70 once the first is gone,
    // and the other two stay.
    for (const Pack& pack : packs) {
        if (total <= maxBytes)
            break;
        if (pack.path == keep)
            continue;
        // Only a removal that worked lowers the total; otherwise the next pack has to make up for
        // it.
        if (RemoveFile(pack.path))
            total -= pack.size;
    }
}

} // namespace

FileStamp StampOf(const CString& path)
{
    const PathInfo info = InspectPath(path);
    // The empty stamp has `valid` false, so Take refuses it and Save leaves its item out.
    if (info.kind == PathKind::Missing || info.kind == PathKind::BrokenLink
        || info.kind == PathKind::LinkLoop)
        return {};
    return { info.size, info.modifiedNs, info.changedNs, info.fileId, true };
}

CString CThumbnailStore::DefaultFolder()
{
    const CString caches = UserCacheFolder();
    return caches.empty() ? caches : caches + "vantor/";
}

void CThumbnailStore::Open(const CString& cacheDir, const CString& photoDir, CSize thumbSize)
{
    // Cleared before any check, so that a failed Open leaves the store closed and not still
    // pointing at the folder before.
    m_entries.clear();
    m_packPath.clear();
    // The resolved path lets a folder reached through different links share one pack.
    const CString real = RealPath(photoDir);
    if (cacheDir.empty() || real.empty())
        return;
    m_folder = real;
    m_cacheDir = cacheDir.back() == '/' ? cacheDir : cacheDir + "/";
    m_thumbSize = thumbSize;
    // The size is part of the hashed key, as in "/photos", a line end and "160x120", so each size
    // gets its own file.
    const std::string key
        = m_folder + '\n' + std::to_string(thumbSize.cx) + 'x' + std::to_string(thumbSize.cy);
    char name[32];
    std::snprintf(
        name, sizeof name, "%016llx.thumbs", static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
    // The store counts as open from here on, even if no pack exists yet; that is how Save can
    // write the first one.
    m_packPath = m_cacheDir + name;

    File f(std::fopen(m_packPath.c_str(), "rb"));
    if (!f)
        return;
    char magic[sizeof Magic - 1];
    std::string folder;
    int32_t w = 0, h = 0;
    if (std::fread(magic, 1, sizeof magic, f.get()) != sizeof magic
        || std::memcmp(magic, Magic, sizeof magic) != 0 || !ReadString(f.get(), folder, MaxNameBytes)
        || !ReadValue(f.get(), w) || !ReadValue(f.get(), h) || folder != m_folder || w != thumbSize.cx
        || h != thumbSize.cy)
        return; // another folder's pack under the same name, another size, or not a pack at all
    // The pack holds no count of entries: at a clean end the read of the next name's length fails,
    // and that ends the loop.
    for (;;) {
        std::string entryName;
        FileStamp stamp;
        int32_t tw = 0, th = 0;
        uint64_t sum = 0;
        std::vector<uint8_t> jpeg;
        uint32_t length = 0;
        if (!ReadString(f.get(), entryName, MaxNameBytes) || !ReadValue(f.get(), stamp.size)
            || !ReadValue(f.get(), stamp.modifiedNs) || !ReadValue(f.get(), stamp.changedNs)
            || !ReadValue(f.get(), stamp.inode) || !ReadValue(f.get(), tw) || !ReadValue(f.get(), th)
            || !ReadValue(f.get(), length) || length > MaxJpegBytes)
            return;
        jpeg.resize(length);
        // The sum has to be checked while `jpeg` still holds the bytes, before they are moved into
        // the thumbnail.
        if (std::fread(jpeg.data(), 1, length, f.get()) != length || !ReadValue(f.get(), sum)
            || sum != EntrySum(entryName, stamp, tw, th, jpeg))
            return; // cut short or damaged here: what came before stands
        stamp.valid = true;
        CThumbnail thumb = CThumbnail::FromJpeg(std::move(jpeg), tw, th);
        // A picture that gives a null thumbnail is left out, but reading goes on with the next
        // entry.
        if (!thumb.IsNull())
            m_entries[entryName] = { stamp, std::move(thumb) };
    }
}

CThumbnail CThumbnailStore::Take(const CString& name, const FileStamp& stamp)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end() || !stamp.valid || !(found->second.stamp == stamp))
        return {};
    // Moved out before the erase destroys the entry. Each name can be taken once; a second call
    // gets a null thumbnail.
    CThumbnail thumb = std::move(found->second.thumb);
    m_entries.erase(found);
    return thumb;
}

bool CThumbnailStore::Save(
    const std::vector<Item>& items, bool changed, const std::atomic<bool>& stop, uint64_t maxBytes)
{
    m_entries.clear(); // what was not taken belongs to no photo now
    if (!IsOpen())
        return false;
    RemoveDeadTemporaries(m_cacheDir);
    if (!changed && PathExists(m_packPath)) {
        TouchFile(m_packPath); // used now: the last to go when the cache is trimmed
        return true;
    }
    MakeFolders(m_cacheDir); // ~/.cache itself may not be there yet on a fresh account
    // In the same folder, since a rename can replace a file in one step only within one file
    // system. The process number keeps two running programs apart and is what
    // RemoveDeadTemporaries reads.
    const CString temporary = m_packPath + ".tmp" + std::to_string(ProcessId());
    File f(std::fopen(temporary.c_str(), "wb"));
    bool ok = f != nullptr;
    if (ok) {
        const int32_t w = m_thumbSize.cx, h = m_thumbSize.cy;
        ok = std::fwrite(Magic, 1, sizeof Magic - 1, f.get()) == sizeof Magic - 1
            && WriteString(f.get(), m_folder) && WriteValue(f.get(), w) && WriteValue(f.get(), h);
        for (const Item& item : items) {
            if (!ok || stop)
                break;
            // The items only point to their thumbnails, so the caller must keep those alive until
            // Save returns.
            if (!item.thumb || item.thumb->IsNull() || !item.stamp.valid)
                continue;
            const int32_t tw = item.thumb->GetWidth(), th = item.thumb->GetHeight();
            const std::vector<uint8_t>& jpeg = item.thumb->Jpeg();
            const uint32_t length = static_cast<uint32_t>(jpeg.size());
            ok = WriteString(f.get(), item.name) && WriteValue(f.get(), item.stamp.size)
                && WriteValue(f.get(), item.stamp.modifiedNs) && WriteValue(f.get(), item.stamp.changedNs)
                && WriteValue(f.get(), item.stamp.inode) && WriteValue(f.get(), tw) && WriteValue(f.get(), th)
                && WriteValue(f.get(), length) && std::fwrite(jpeg.data(), 1, length, f.get()) == length
                && WriteValue(f.get(), EntrySum(item.name, item.stamp, tw, th, jpeg));
        }
        // A stop leaves the loop with `ok` still true; it has to count as failure here, or a
        // partial pack would replace the full one.
        ok = ok && !stop && std::fflush(f.get()) == 0;
        // fclose stands first so that the file is closed even after an error, and it can itself
        // report a failed write. release() keeps the pointer's deleter from closing it again.
        ok = std::fclose(f.release()) == 0 && ok;
    }
    // On failure only the temporary goes; the earlier pack stays as it was.
    if (!ok || !RenameOver(temporary, m_packPath)) {
        RemoveFile(temporary);
        return false;
    }
    TrimFolder(m_cacheDir, m_packPath, maxBytes);
    return true;
}
