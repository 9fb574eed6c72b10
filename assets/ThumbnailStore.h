// The thumbnails of one photo folder at one size, kept on disk between runs: a second start on the
// same folder takes them from here and decodes only the photos that changed.
#pragma once

#include "gfx/Thumbnail.h"

#include <atomic>
#include <unordered_map>
#include <vector>

// What identifies a photo file's content without reading it: its size and modification time, which
// a copy can keep (cp -p, rsync -t, touch -r), and its change time and file number, which the system
// sets on every write and nobody can set back.
struct FileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t inode = 0;
    bool valid = false;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const CString& path);

class CThumbnailStore {
public:
    // All the packs together stay within this; the least recently used go first.
    static constexpr uint64_t MaxBytes = uint64_t(2) << 30;

    // $XDG_CACHE_HOME/vantor/, else ~/.cache/vantor/; empty when neither can be told.
    static CString DefaultFolder();

    // Reads the pack of `photoDir` at `thumbSize` from `cacheDir`. A pack that is missing or of
    // another folder or size reads as empty; one cut short or damaged keeps the entries before
    // the damage, each checked against its checksum and its picture's header.
    void Open(const CString& cacheDir, const CString& photoDir, CSize thumbSize);
    bool IsOpen() const { return !m_packPath.empty(); }
    const CString& PackPath() const { return m_packPath; }
    size_t Count() const { return m_entries.size(); }

    // The thumbnail of the file `name` of the folder, handed over, when the file is as it was when
    // the thumbnail was made; a null one otherwise.
    CThumbnail Take(const CString& name, const FileStamp& stamp);

    struct Item {
        CString name;
        FileStamp stamp;
        const CThumbnail* thumb;
    };
    // Writes the pack anew with these thumbnails through a temporary file renamed over it, then
    // drops the least recently used packs beyond MaxBytes. `stop` abandons the writing. With
    // `changed` false the pack is only marked as used. False when nothing could be written.
    bool Save(const std::vector<Item>& items, bool changed, const std::atomic<bool>& stop,
        uint64_t maxBytes = MaxBytes);

private:
    struct Entry {
        FileStamp stamp;
        CThumbnail thumb;
    };
    CString m_cacheDir;
    CString m_packPath;
    CString m_folder; // the photo folder's real path
    CSize m_thumbSize;
    std::unordered_map<std::string, Entry> m_entries;
};
