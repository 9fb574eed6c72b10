// The thumbnail cache on disk: served only for the same file, folder and size; damage is survived.
#include "assets/ThumbnailStore.h"

#include "tests/support/Fixtures.h"
#include "tools/ImageFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

const std::atomic<bool> keepGoing { false };

// A folder of photos and the thumbnails a run made of them, saved to a cache.
struct Saved {
    CTempDir photos, cache;
    std::vector<CThumbnail> thumbs;
    std::vector<CString> names { "a.jpg", "b.jpg", "c.jpg" };
    CSize size { 380, 285 };

    Saved()
    {
        CThumbnailStore store;
        store.Open(cache.Path(), photos.Path(), size);
        std::vector<CThumbnailStore::Item> items;
        for (size_t i = 0; i < names.size(); ++i) {
            photos.Write(names[i], SolidJpeg(40, 30, RGB(0, 0, 0)));
            thumbs.push_back(CThumbnail::Compress(PhotoLikeImage(size.cx, size.cy, unsigned(i))));
        }
        for (size_t i = 0; i < names.size(); ++i)
            items.push_back({ names[i], StampOf(photos.Path() + names[i]), &thumbs[i] });
        EXPECT_TRUE(store.Save(items, true, keepGoing));
    }

    CThumbnailStore Open(CSize at) const
    {
        CThumbnailStore store;
        store.Open(cache.Path(), photos.Path(), at);
        return store;
    }
    CThumbnailStore Open() const { return Open(size); }
    CString Pack() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(cache.Path()))
            return entry.path().string();
        return {};
    }
};

} // namespace

TEST(ThumbnailStore, ServesAnUnchangedFileAndMissesEveryChange)
{
    Saved saved;
    CThumbnailStore store = saved.Open();
    EXPECT_EQ(store.Count(), 3u);
    const CString a = saved.photos.Path() + "a.jpg";
    const CThumbnail hit = store.Take("a.jpg", StampOf(a));
    ASSERT_FALSE(hit.IsNull());
    EXPECT_EQ(hit.Jpeg(), saved.thumbs[0].Jpeg());

    // Renamed: b.jpg's thumbnail is not served as another name's.
    EXPECT_TRUE(store.Take("renamed.jpg", StampOf(saved.photos.Path() + "b.jpg")).IsNull());
    // Replaced with other content of another size, or the same size written later.
    saved.photos.Write("b.jpg", SolidJpeg(80, 60, RGB(9, 9, 9)));
    EXPECT_TRUE(store.Take("b.jpg", StampOf(saved.photos.Path() + "b.jpg")).IsNull());
    FileStamp touched = StampOf(saved.photos.Path() + "c.jpg");
    touched.modifiedNs += 1;
    EXPECT_TRUE(store.Take("c.jpg", touched).IsNull());
    EXPECT_TRUE(store.Take("c.jpg", FileStamp {}).IsNull()); // a file that cannot be read now

    // Another photo of the same size with its time kept, as cp -p, rsync -t and touch -r leave it:
    // written in place, or written beside and renamed over.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // past the change time's granularity
    for (const bool renamed : { false, true }) {
        SCOPED_TRACE(renamed ? "renamed over" : "written in place");
        const CString name = renamed ? "a.jpg" : "c.jpg", path = saved.photos.Path() + name;
        const PathInfo before = InspectPath(path);
        ASSERT_EQ(before.kind, PathKind::File);
        std::vector<uint8_t> bytes;
        ReadFileBytes(path, bytes);
        bytes[bytes.size() / 2] ^= 0x55;
        const CString written = renamed ? path + ".part" : path;
        saved.photos.Write(written.substr(saved.photos.Path().size()), bytes);
        SetModifiedTime(written, before.modifiedNs);
        if (renamed)
            RenameOver(written, path);
        const FileStamp stamp = StampOf(path);
        ASSERT_EQ(stamp.size, before.size);
        ASSERT_EQ(stamp.modifiedNs, before.modifiedNs);
        EXPECT_TRUE(saved.Open().Take(name, stamp).IsNull());
    }

    // Another thumbnail size (another screen) has its own pack.
    EXPECT_EQ(saved.Open({ 860, 645 }).Count(), 0u);
}

TEST(ThumbnailStore, NeverServesAnotherFoldersPhoto)
{
    Saved saved;
    CTempDir other;
    for (const CString& name : saved.names)
        other.Write(name, SolidJpeg(40, 30, RGB(0, 0, 0)));
    CThumbnailStore store;
    store.Open(saved.cache.Path(), other.Path(), saved.size);
    EXPECT_EQ(store.Count(), 0u);
    // Even with the first folder's pack under the other's name, its header tells them apart.
    std::filesystem::copy_file(saved.Pack(), store.PackPath());
    store.Open(saved.cache.Path(), other.Path(), saved.size);
    EXPECT_EQ(store.Count(), 0u);
}

TEST(ThumbnailStore, ADamagedPackKeepsWhatCameBeforeTheDamage)
{
    Saved saved;
    const CString pack = saved.Pack();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(pack, bytes));
    const struct {
        const char* what;
        std::function<std::vector<uint8_t>()> damage;
        size_t kept;
    } cases[] = {
        { "cut in the last entry", [&] { return std::vector<uint8_t>(bytes.begin(), bytes.end() - 100); },
            2 },
        { "cut in the header", [&] { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10); }, 0 },
        { "empty", [] { return std::vector<uint8_t> {}; }, 0 },
        { "a byte changed in the second picture",
            [&] {
                auto b = bytes;
                b[b.size() / 2] ^= 0x55;
                return b;
            },
            1 },
        { "a length gone wild",
            [&] {
                auto b = bytes;
                for (size_t i = 60; i < 64; ++i)
                    b[i] = 0xFF;
                return b;
            },
            0 },
        { "garbage", [] { return std::vector<uint8_t>(5000, 0xA7); }, 0 },
    };
    for (const auto& c : cases) {
        WriteFileBytes(pack, c.damage());
        CThumbnailStore store = saved.Open();
        EXPECT_EQ(store.Count(), c.kept) << c.what;
        // What is kept is right.
        if (c.kept > 0) {
            EXPECT_EQ(
                store.Take("a.jpg", StampOf(saved.photos.Path() + "a.jpg")).Jpeg(), saved.thumbs[0].Jpeg());
        }
    }
    // A pack that cannot be read, even by root: a folder where the file should be.
    WriteFileBytes(pack, bytes);
    EXPECT_EQ(saved.Open().Count(), 3u);
    RemoveFile(pack);
    MakeFolder(pack);
    EXPECT_EQ(saved.Open().Count(), 0u);
}

TEST(ThumbnailStore, APackLeftHalfWrittenByAKilledRunGoes)
{
    Saved saved;
    const CString dead = saved.Pack() + ".tmp99999999",
                  live = saved.Pack() + ".tmp" + std::to_string(ProcessId());
    for (const CString& path : { dead, live })
        std::ofstream(path) << "half a pack";
    CThumbnailStore store = saved.Open();
    EXPECT_TRUE(store.Save({}, false, keepGoing));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live)); // still being written
    std::filesystem::remove(live);
}

TEST(ThumbnailStore, StaysWithinItsBoundDroppingTheLeastRecentlyUsed)
{
    CTempDir cache;
    std::vector<CTempDir> folders(3);
    const CThumbnail thumb = CThumbnail::Compress(PhotoLikeImage(380, 285));
    const uint64_t bound = 2 * thumb.Jpeg().size() + 1000; // room for two packs of one thumbnail
    std::vector<CString> packs;
    for (size_t i = 0; i < folders.size(); ++i) {
        folders[i].Write("a.jpg", SolidJpeg(4, 4, RGB(0, 0, 0)));
        CThumbnailStore store;
        store.Open(cache.Path(), folders[i].Path(), { 380, 285 });
        ASSERT_TRUE(store.Save(
            { { "a.jpg", StampOf(folders[i].Path() + "a.jpg"), &thumb } }, true, keepGoing, bound));
        packs.push_back(store.PackPath());
        // Used in this order, a second apart.
        SetModifiedTime(packs.back(), (1000 + static_cast<int64_t>(i)) * 1000000000);
    }
    EXPECT_FALSE(std::filesystem::exists(packs[0]));
    EXPECT_TRUE(std::filesystem::exists(packs[1]));
    EXPECT_TRUE(std::filesystem::exists(packs[2]));
}
