// The photo catalogue's window half: the scan at start-up and the thumbnail loader thread.
#include "app/VantorDlg.h"
#include "assets/PhotoCatalogue.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"

#include <cstdio>

void CVantorDlg::ScanPhotos()
{
    photoCount = 0;
    const CString dir = photoPattern.substr(0, photoPattern.rfind('/') + 1);
    for (FoundPhoto& photo : ListPhotos(dir, MaxPhotos))
        AddFoundPhoto(std::move(photo.path), std::move(photo.name));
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

void CVantorDlg::StartLoader()
{
    if (!m_loader.joinable())
        m_loader = std::thread(LoaderThreadProc, this);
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
    SeedRandom(EntropySeed());
    loadIndex = 0;
    const int count = photoCount;
    const int width = stripWidth;
    const int cellHeight = StripCellHeight();
    // Thumbnails are made at the size their strip cell shows them.
    const auto fit = [width, cellHeight](int w, int h) { return FitIntoCell(w, h, width, cellHeight); };

    // Workers decode ahead, one per core; this thread takes their results in scan order, so the
    // thumbnails come out exactly as one thread loading the files in order would make them.
    std::vector<CImage> decoded(static_cast<size_t>(count));
    std::vector<CString> why(static_cast<size_t>(count));
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[static_cast<size_t>(count)]);
    for (int k = 0; k < count; ++k)
        finished[k] = false;
    std::atomic<int> next { 0 };
    auto work = [&] {
        for (int k; (k = next++) < count;) {
            // After a stop request the rest is only marked, so that nothing waits for it.
            if (!m_stopLoading)
                decoded[k] = LoadPhoto(photoPaths[k], fit, DecodePath::Fast, &why[k]);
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
        if (!decoded[k].IsNull())
            AddThumbnail(std::move(decoded[k]), photoPaths[k], photoNames[k]);
        else // the screen stays as the draw shows it; a rehearsal learns here which photos to fix
            std::fprintf(stderr, "vantor: skipped %s: %s\n", photoPaths[k].c_str(), why[k].c_str());
        loadIndex.store(k + 1, std::memory_order_release);
    }
    std::fprintf(
        stderr, "vantor: %d of %d photos loaded, %d skipped\n", thumbCount, count, count - thumbCount);
    stripTotal = ComputeStripTotal();
    const int r = NextRandom();
    stripOffset = static_cast<int>(static_cast<long long>(r % 100) * stripTotal / 100);
    // The loader stores StageBoard last: a UI thread that sees it also sees every thumbnail.
    stage.store(StageBoard, std::memory_order_release);
}
