// The photo loader: the scan of the event's photo folder, and the thread that makes every photo's
// thumbnail for the draw while the window shows the progress.
#pragma once

#include "assets/Roster.h"
#include "engine/DrawState.h"
#include "render/NameCard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A participant's thumbnail for a strip cell `width` wide: their photo, or the outline of their name
// card (the cards' shape, fitted) when they have none, or when it does not decode and `cardIfBroken`
// (the list names them); null when a photo does not decode otherwise. `card` says whether it is the
// card, `why` why the photo did not decode.
CThumbnail MakeThumbnail(
    const CString& photo, int width, const CNameCards& cards, bool cardIfBroken, bool& card, CString& why);

class CPhotoLoader {
public:
    // Fills `draw`'s scan and thumbnail tables; thumbnails unchanged since an earlier run come from
    // the cache in `cacheDir` (with its trailing "/"; empty for none).
    CPhotoLoader(DrawState& draw, CString cacheDir);
    ~CPhotoLoader();
    CPhotoLoader(const CPhotoLoader&) = delete;
    CPhotoLoader& operator=(const CPhotoLoader&) = delete;

    // Who takes part into the scan's table: the people of the event's list, each with their photo or
    // as their name card, or without a list the files of the photo folder of draw.photoPattern, in
    // name order; the folder it looked in. ListError() says why nobody was found when a list
    // stands in the way.
    CString Scan();
    const CString& ListError() const { return m_listError; }
    // The organiser's list the scan read (empty without one) and who it made take part, each at the
    // thumbnail of the same index once loaded.
    const CString& List() const { return m_list; }
    const std::vector<Entrant>& Entrants() const { return m_entrants; }
    // Where people without a photo get their card; without, plain cards.
    void UseNameCards(const CNameCards* cards) { m_cards = cards; }
    // The loading on a thread of its own, started once.
    void Start();
    // The loading on the calling thread: each photo's thumbnail, in scan order, then StageBoard.
    void LoadThumbnails();
    // Asks the loading to end after the photos in work.
    void Stop() { m_stop = true; }
    // Whether the loader thread has left its work, the thumbnail cache written: until then it reads
    // the thumbnails, and nothing may replace one. True when no thread was started.
    bool Done();
    // Stops the thread and waits for it to leave its work, for `wait` at most: false when it has
    // not, and is still running.
    bool End(std::chrono::milliseconds wait);

private:
    DrawState& m_draw;
    CString m_cacheDir;
    const CNameCards* m_cards = nullptr;
    bool m_listed = false; // the list decides who takes part: a photo that does not decode makes a card
    CString m_listError;
    CString m_list;
    std::vector<Entrant> m_entrants; // with a list
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    // The thread has left its work: what End waits for, for a while.
    std::mutex m_endLock;
    std::condition_variable m_endSignal;
    bool m_ended = false; // [m_endLock]
};
