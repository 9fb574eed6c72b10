// The photo catalogue's window half: the scan at start-up and the thumbnail loader thread.
#include "app/VantorDlg.h"
#include "assets/PhotoCatalogue.h"
#include "assets/ThumbnailStore.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

void CVantorDlg::ScanPhotos()
{
    draw.photoCount = 0;
    const CString dir = draw.photoPattern.substr(0, draw.photoPattern.rfind('/') + 1);
    for (FoundPhoto& photo : ListPhotos(dir, MaxPhotos))
        draw.AddFoundPhoto(std::move(photo.path), std::move(photo.name));
    if (draw.photoCount == 0) {
        // Named, so that whoever started the program from a menu sees where it looked.
        m_host.MessageBox("没有找到图片\n" + dir, "错误");
        m_host.EndDialog(IDOK);
        return;
    }
    m_ran = true;
    draw.FreeThumbnails();
    draw.loadIndex = 0;
    draw.stage = StageLoad;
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
    const CThreadHandles handles;
    auto* dlg = static_cast<CVantorDlg*>(param);
    dlg->LoadThumbnails();
    {
        const std::lock_guard lock(dlg->m_loaderEndLock);
        dlg->m_loaderEnded = true;
    }
    dlg->m_loaderEnd.notify_all();
    return 0;
}

void CVantorDlg::LoadThumbnails()
{
    SeedRandom(EntropySeed());
    draw.loadIndex = 0;
    const int count = draw.photoCount;
    const int width = draw.stripWidth;
    const int cellHeight = draw.StripCellHeight();
    // Thumbnails are made at the size their strip cell shows them.
    const auto fit = [width, cellHeight](int w, int h) { return FitIntoCell(w, h, width, cellHeight); };

    // Photos unchanged since an earlier run come from the thumbnail cache, ready before any decoding.
    const CString dir = draw.photoPattern.substr(0, draw.photoPattern.rfind('/') + 1);
    CThumbnailStore store;
    store.Open(m_options.cacheDir, dir, { width, cellHeight });
    std::vector<CThumbnail> decoded(static_cast<size_t>(count));
    std::vector<FileStamp> stamps(static_cast<size_t>(count));
    std::vector<CString> why(static_cast<size_t>(count));
    // Which photos are done, guarded by a mutex with a condition variable for the thread that takes
    // them in order: that pair cannot lose a wake-up, as atomic waits can where there is no futex.
    std::vector<char> finished(static_cast<size_t>(count), 0);
    std::mutex finishedLock;
    std::condition_variable finishedSignal;
    int cached = 0;
    for (int k = 0; k < count; ++k) {
        if (!store.IsOpen())
            continue;
        stamps[k] = StampOf(draw.photoPaths[k]);
        decoded[k] = store.Take(draw.photoPaths[k].substr(dir.size()), stamps[k]);
        finished[static_cast<size_t>(k)] = !decoded[k].IsNull();
        cached += finished[static_cast<size_t>(k)] ? 1 : 0;
    }

    // Workers decode ahead, one per core; this thread takes their results in scan order, so the
    // thumbnails come out exactly as one thread loading the files in order would make them.
    std::atomic<int> next { 0 };
    auto work = [&] {
        const CThreadHandles handles;
        for (int k; (k = next++) < count;) {
            {
                // Set before the workers began, or by this worker alone.
                const std::lock_guard lock(finishedLock);
                if (finished[static_cast<size_t>(k)])
                    continue;
            }
            // After a stop request the rest is only marked, so that nothing waits for it.
            if (!m_stopLoading)
                decoded[k]
                    = CThumbnail::Compress(LoadPhoto(draw.photoPaths[k], fit, DecodePath::Fast, &why[k]));
            {
                const std::lock_guard lock(finishedLock);
                finished[static_cast<size_t>(k)] = 1;
            }
            finishedSignal.notify_all();
        }
    };
    std::vector<std::jthread> workers;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores && cached < count; ++i)
        workers.emplace_back(work);

    std::vector<int> photoOfThumb;
    for (int k = 0; k < count; ++k) {
        {
            std::unique_lock lock(finishedLock);
            finishedSignal.wait(lock, [&] { return finished[static_cast<size_t>(k)] != 0; });
        }
        if (m_stopLoading)
            return;
        if (!decoded[k].IsNull()) {
            draw.AddThumbnail(std::move(decoded[k]), draw.photoPaths[k], draw.photoNames[k]);
            photoOfThumb.push_back(k);
        } else { // the screen stays as the draw shows it; a rehearsal learns here which photos to fix
            Tell(Tr("skipped {0}: {1}", { draw.photoPaths[k], why[k] }));
        }
        draw.loadIndex.store(k + 1, std::memory_order_release);
    }
    const CString loaded = Tr("{0} of {1} photos loaded, {2} skipped",
        { std::to_string(draw.thumbCount), std::to_string(count), std::to_string(count - draw.thumbCount) });
    Tell((cached ? Tr("{0}, {1} from the thumbnail cache", { loaded, std::to_string(cached) }) : loaded));
    draw.stripTotal = draw.ComputeStripTotal();
    const int r = NextRandom();
    draw.stripOffset = static_cast<int>(static_cast<long long>(r % 100) * draw.stripTotal / 100);
    const bool changed = cached != draw.thumbCount || store.Count() > 0;
    // The loader stores StageBoard last: a UI thread that sees it also sees every thumbnail.
    draw.stage.store(StageBoard, std::memory_order_release);

    // The cache is written while the board shows; the thumbnails are no longer written to.
    if (!store.IsOpen())
        return;
    std::vector<CThumbnailStore::Item> items;
    items.reserve(photoOfThumb.size());
    for (size_t t = 0; t < photoOfThumb.size(); ++t) {
        const int k = photoOfThumb[t];
        items.push_back({ draw.photoPaths[k].substr(dir.size()), stamps[k], draw.thumbs[t].get() });
    }
    if (!store.Save(items, changed, m_stopLoading) && !m_stopLoading)
        Tell(Tr("the thumbnail cache in {0} could not be written", { m_options.cacheDir }));
}
