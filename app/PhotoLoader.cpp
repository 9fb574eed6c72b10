// The photo loader: the scan at start-up and the thumbnail loader thread.
#include "app/PhotoLoader.h"

#include "assets/PhotoCatalogue.h"
#include "assets/Roster.h"
#include "assets/ThumbnailStore.h"
#include "engine/Random.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <cstdio>

CThumbnail MakeThumbnail(
    const CString& photo, int width, const CNameCards& cards, bool cardIfBroken, bool& card, CString& why)
{
    const int cellHeight = width * 3 / 4;
    const auto fit = [width, cellHeight](int w, int h) { return FitIntoCell(w, h, width, cellHeight); };
    card = false;
    CThumbnail thumb;
    if (!photo.empty())
        thumb = CThumbnail::Compress(LoadPhoto(photo, fit, DecodePath::Fast, &why));
    if (thumb.IsNull() && (cardIfBroken || photo.empty())) {
        const CSize shape = fit(cards.Shape().cx, cards.Shape().cy);
        thumb = CThumbnail::Outline(shape.cx, shape.cy); // the card is drawn where it shows
        card = true;
    }
    return thumb;
}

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
    m_listError.clear();
    Cast cast = CastEvent(dir, MaxPhotos, MaxParticipants, m_listError);
    m_listed = !cast.list.empty();
    m_list = cast.list;
    if (m_listed)
        m_entrants = cast.entrants;
    for (Entrant& entrant : cast.entrants)
        m_draw.AddFoundPhoto(std::move(entrant.photo), std::move(entrant.name), std::move(entrant.id),
            std::move(entrant.group));
    if (m_listed) {
        for (const RosterRemark& remark : cast.remarks)
            Tell(remark.line > 0
                    ? Tr("{0}, line {1}: {2}", { cast.list, std::to_string(remark.line), remark.what })
                    : Tr("{0}: {1}", { cast.list, remark.what }));
        Tell(Tr(
            "{0}: {1} take part, {2} with a photo and {3} with their name; {4} absent; {5} photos in imgs/ "
            "nobody on the list claims",
            { cast.list, std::to_string(cast.entrants.size()), std::to_string(cast.withPhoto),
                std::to_string(cast.withoutPhoto), std::to_string(cast.absent),
                std::to_string(cast.unclaimed.size()) }));
    }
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

bool CPhotoLoader::Done()
{
    if (!m_thread.joinable())
        return true;
    const std::lock_guard lock(m_endLock);
    return m_ended;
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
    // People without a photo take part as their name card, of the cards' shape fitted into the cell
    // and drawn where it shows; so does a listed person whose photo does not decode.
    const CNameCards plain { CImage() };
    const CNameCards& cards = m_cards ? *m_cards : plain;
    std::vector<char> card(static_cast<size_t>(count), 0);
    int cached = 0;
    for (int k = 0; k < count; ++k) {
        if (!store.IsOpen() || m_draw.photoPaths[k].empty())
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
            if (!m_stop) {
                bool isCard = false;
                decoded[k] = MakeThumbnail(m_draw.photoPaths[k], width, cards, m_listed, isCard, why[k]);
                card[static_cast<size_t>(k)] = isCard ? 1 : 0;
            }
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

    std::vector<std::pair<int, int>> photoOfThumb; // (scan index, thumbnail) of each photo's thumbnail
    for (int k = 0; k < count; ++k) {
        {
            std::unique_lock lock(finishedLock);
            finishedSignal.wait(lock, [&] { return finished[static_cast<size_t>(k)] != 0; });
        }
        if (m_stop)
            return;
        if (!decoded[k].IsNull()) {
            if (card[static_cast<size_t>(k)] && !m_draw.photoPaths[k].empty())
                Tell(Tr("{0} does not decode ({1}): {2} takes part with their name",
                    { m_draw.photoPaths[k], why[k], m_draw.photoNames[k] }));
            m_draw.AddThumbnail(std::move(decoded[k]),
                card[static_cast<size_t>(k)] ? CString() : m_draw.photoPaths[k], m_draw.photoNames[k],
                m_draw.photoIds[k], m_draw.photoGroups[k]);
            if (!card[static_cast<size_t>(k)])
                photoOfThumb.emplace_back(k, m_draw.thumbCount - 1);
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
    const bool changed = cached != static_cast<int>(photoOfThumb.size()) || store.Count() > 0;
    // The loader stores StageBoard last: a UI thread that sees it also sees every thumbnail.
    m_draw.stage.store(StageBoard, std::memory_order_release);

    // The cache is written while the board shows; the thumbnails are no longer written to.
    if (!store.IsOpen())
        return;
    std::vector<CThumbnailStore::Item> items;
    items.reserve(photoOfThumb.size());
    for (const auto& [k, t] : photoOfThumb)
        items.push_back({ m_draw.photoPaths[k].substr(dir.size()), stamps[k], m_draw.thumbs[t].get() });
    if (!store.Save(items, changed, m_stop) && !m_stop)
        Tell(Tr("the thumbnail cache in {0} could not be written", { m_cacheDir }));
}
