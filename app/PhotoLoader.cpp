// The photo loader: the scan at start-up and the thumbnail loader thread.
#include "app/PhotoLoader.h"

#include "assets/PhotoCatalogue.h"
#include "assets/ThumbnailStore.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <cstdio>

CPhotoLoader::CPhotoLoader(DrawState& draw, CString cacheDir)
    : m_draw(draw)
    , m_cacheDir(std::move(cacheDir))
{
}

CPhotoLoader::~CPhotoLoader()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

CString CPhotoLoader::Scan()
{
    m_draw.photoCount = 0;
    const CString dir = m_draw.photoPattern.substr(0, m_draw.photoPattern.rfind('/') + 1);
    for (FoundPhoto& photo : ListPhotos(dir, MaxPhotos))
        m_draw.AddFoundPhoto(std::move(photo.path), std::move(photo.name));
    return dir;
}

void CPhotoLoader::Start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] {
        const CThreadHandles handles;
        LoadThumbnails();
        {
            const std::lock_guard lock(m_endLock);
            m_ended = true;
        }
        m_endSignal.notify_all();
    });
}

bool CPhotoLoader::End(std::chrono::milliseconds wait)
{
    m_stop = true;
    if (!m_thread.joinable())
        return true;
    std::unique_lock lock(m_endLock);
    if (!m_endSignal.wait_for(lock, wait, [this] { return m_ended; }))
        return false;
    lock.unlock();
    m_thread.join();
    return true;
}

void CPhotoLoader::LoadThumbnails()
{
    SeedRandom(EntropySeed());
    m_draw.loadIndex = 0;
    const int count = m_draw.photoCount;
    const int width = m_draw.stripWidth;
    const int cellHeight = m_draw.StripCellHeight();
    // Thumbnails are made at the size their strip cell shows them.
    const auto fit = [width, cellHeight](int w, int h) { return FitIntoCell(w, h, width, cellHeight); };

    // Photos unchanged since an earlier run come from the thumbnail cache, ready before any decoding.
    const CString dir = m_draw.photoPattern.substr(0, m_draw.photoPattern.rfind('/') + 1);
    CThumbnailStore store;
    store.Open(m_cacheDir, dir, { width, cellHeight });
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
        stamps[k] = StampOf(m_draw.photoPaths[k]);
        decoded[k] = store.Take(m_draw.photoPaths[k].substr(dir.size()), stamps[k]);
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
            if (!m_stop)
                decoded[k]
                    = CThumbnail::Compress(LoadPhoto(m_draw.photoPaths[k], fit, DecodePath::Fast, &why[k]));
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
        if (m_stop)
            return;
        if (!decoded[k].IsNull()) {
            m_draw.AddThumbnail(std::move(decoded[k]), m_draw.photoPaths[k], m_draw.photoNames[k]);
            photoOfThumb.push_back(k);
        } else { // the screen stays as the draw shows it; a rehearsal learns here which photos to fix
            Tell(Tr("skipped {0}: {1}", { m_draw.photoPaths[k], why[k] }));
        }
        m_draw.loadIndex.store(k + 1, std::memory_order_release);
    }
    const CString loaded = Tr("{0} of {1} photos loaded, {2} skipped",
        { std::to_string(m_draw.thumbCount), std::to_string(count),
            std::to_string(count - m_draw.thumbCount) });
    Tell((cached ? Tr("{0}, {1} from the thumbnail cache", { loaded, std::to_string(cached) }) : loaded));
    m_draw.stripTotal = m_draw.ComputeStripTotal();
    const int r = NextRandom();
    m_draw.stripOffset = static_cast<int>(static_cast<long long>(r % 100) * m_draw.stripTotal / 100);
    const bool changed = cached != m_draw.thumbCount || store.Count() > 0;
    // The loader stores StageBoard last: a UI thread that sees it also sees every thumbnail.
    m_draw.stage.store(StageBoard, std::memory_order_release);

    // The cache is written while the board shows; the thumbnails are no longer written to.
    if (!store.IsOpen())
        return;
    std::vector<CThumbnailStore::Item> items;
    items.reserve(photoOfThumb.size());
    for (size_t t = 0; t < photoOfThumb.size(); ++t) {
        const int k = photoOfThumb[t];
        items.push_back({ m_draw.photoPaths[k].substr(dir.size()), stamps[k], m_draw.thumbs[t].get() });
    }
    if (!store.Save(items, changed, m_stop) && !m_stop)
        Tell(Tr("the thumbnail cache in {0} could not be written", { m_cacheDir }));
}
