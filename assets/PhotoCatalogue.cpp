// The photo catalogue: the folder scan, the thumbnail loader and the progress bar.
#include "assets/PhotoCatalogue.h"

#include "app/VantorDlg.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsPhotoName(const std::string& name)
{
    return EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".jpeg");
}

std::vector<FoundPhoto> ListPhotos(const CString& dir, size_t limit)
{
    std::vector<std::string> names;
    if (std::unique_ptr<DIR, Deleter<closedir>> folder(opendir(dir.c_str())); folder) {
        while (const dirent* entry = readdir(folder.get())) {
            const std::string name = entry->d_name;
            struct stat info;
            // Following links: a broken link or a link to a folder is no participant.
            if (name == "." || name == ".." || !IsPhotoName(name) || stat((dir + name).c_str(), &info) != 0
                || !S_ISREG(info.st_mode))
                continue;
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    if (names.size() > limit)
        names.resize(limit);
    std::vector<FoundPhoto> photos;
    photos.reserve(names.size());
    for (const std::string& name : names)
        photos.push_back({ dir + name, FileNameToUtf8(name.substr(0, name.rfind('.'))) });
    return photos;
}

void CVantorDlg::ScanPhotos()
{
    photoCount = 0;
    const CString dir = photoPattern.substr(0, photoPattern.rfind('/') + 1);
    for (FoundPhoto& photo : ListPhotos(dir, MaxPhotos)) {
        photoPaths[photoCount] = std::move(photo.path);
        photoNames[photoCount] = std::move(photo.name);
        ++photoCount;
    }
    if (photoCount == 0) {
        m_host.MessageBox("没有找到图片", "错误");
        m_host.EndDialog(IDOK);
        return;
    }
    FreeThumbnails();
    loadIndex = 0;
    stage = StageLoad;
    m_host.SetTimer(TimerStartup, 1);
}

void CVantorDlg::FreeThumbnails()
{
    for (auto& thumb : thumbs)
        thumb.reset();
    thumbCount = 0;
}

unsigned CVantorDlg::LoaderThreadProc(void* param)
{
    if (!param)
        return 0xFFFFFFFF;
    static_cast<CVantorDlg*>(param)->LoadThumbnails();
    return 0;
}

void CVantorDlg::LoadThumbnails()
{
    SeedRandom(TimeSeed());
    SeedRandom(static_cast<unsigned>(NextRandom()));
    loadIndex = 0;
    const int count = photoCount;
    const int width = stripWidth;
    const auto fit = [width](int w, int h) {
        return CSize { width, static_cast<int>(static_cast<long long>(width) * h / w) };
    };

    // Workers decode ahead, one per core; this thread takes their results in scan order, so the
    // thumbnails come out exactly as one thread loading the files in order would make them.
    std::vector<CImage> decoded(static_cast<size_t>(count));
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[static_cast<size_t>(count)]);
    for (int k = 0; k < count; ++k)
        finished[k] = false;
    std::atomic<int> next { 0 };
    auto work = [&] {
        for (int k; (k = next++) < count;) {
            // After a stop request the rest is only marked, so that nothing waits for it.
            if (!m_stopLoading)
                decoded[k] = LoadPhoto(photoPaths[k], fit);
            finished[k] = true;
            finished[k].notify_one();
        }
    };
    std::vector<std::jthread> workers;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        workers.emplace_back(work);

    for (int k = 0; k < count; ++k) {
        finished[k].wait(false);
        if (m_stopLoading)
            return;
        if (!decoded[k].IsNull()) {
            thumbs[thumbCount] = std::make_unique<CImage>(std::move(decoded[k]));
            thumbPaths[thumbCount] = photoPaths[k];
            photoNames[thumbCount] = photoNames[k];
            photoStatus[thumbCount] = 1;
            ++thumbCount;
        }
        loadIndex.store(k + 1, std::memory_order_release);
    }
    stripTotal = ComputeStripTotal();
    const int r = NextRandom();
    stripOffset = static_cast<int>(static_cast<long long>(r % 100) * stripTotal / 100);
    // The loader stores StageBoard last: a UI thread that sees it also sees every thumbnail.
    stage.store(StageBoard, std::memory_order_release);
}

void CVantorDlg::DrawLoadProgress(CCanvas& dc, int W, int H)
{
    const int done = loadIndex.load(std::memory_order_acquire);
    if (done >= photoCount)
        return;
    const int left = W / 3, top = H / 2, height = H / 20;
    dc.FillSolidRect(left, top, W / 3, height, RGB(0, 0, 0));
    dc.FillSolidRect(left + 1, top + 1, W / 3 - 2, height - 2, RGB(255, 255, 255));
    dc.FillSolidRect(left + 2, top + 2,
        static_cast<int>(static_cast<long long>(done + 1) * (W / 3 - 4) / photoCount), height - 4,
        RGB(0, 0, 255));
    DrawCaption(dc, W / 2, H / 3, "照片载入中，请稍候...", captionSweep, 0, 0);
    m_host.Invalidate();
}
