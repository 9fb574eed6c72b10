// The photo loader: the scan of the event's photo folder, and the thread that makes every photo's
// thumbnail for the draw while the window shows the progress.
#pragma once

#include "engine/DrawState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class CPhotoLoader {
public:
    // Fills `draw`'s scan and thumbnail tables; thumbnails unchanged since an earlier run come from
    // the cache in `cacheDir` (with its trailing "/"; empty for none).
    CPhotoLoader(DrawState& draw, CString cacheDir);
    ~CPhotoLoader();
    CPhotoLoader(const CPhotoLoader&) = delete;
    CPhotoLoader& operator=(const CPhotoLoader&) = delete;

    // The files of the photo folder of draw.photoPattern into the scan's table, in name order;
    // the folder it looked in.
    CString Scan();
    // The loading on a thread of its own, started once.
    void Start();
    // The loading on the calling thread: each photo's thumbnail, in scan order, then StageBoard.
    void LoadThumbnails();
    // Asks the loading to end after the photos in work.
    void Stop() { m_stop = true; }
    // Stops the thread and waits for it to leave its work, for `wait` at most: false when it has
    // not, and is still running.
    bool End(std::chrono::milliseconds wait);

private:
    DrawState& m_draw;
    CString m_cacheDir;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    // The thread has left its work: what End waits for, for a while.
    std::mutex m_endLock;
    std::condition_variable m_endSignal;
    bool m_ended = false; // [m_endLock]
};
