// The organiser's list watched through the evening: when its file changes, or when the operator
// asks, it is read again on a thread of its own, where the newcomers' thumbnails are made too; the
// draw takes the change between draws.
#pragma once

#include "assets/Roster.h"
#include "engine/DrawState.h"
#include "render/NameCard.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

class CListWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit CListWatch(DrawState& draw)
        : m_draw(draw)
    {
    }
    ~CListWatch();
    CListWatch(const CListWatch&) = delete;
    CListWatch& operator=(const CListWatch&) = delete;

    // After the scan, with a list: the list at `list`, the photo folder `photoDir`, and who takes part
    // (`entrants`, each at the thumbnail of the same index). Thumbnails are made `width` wide, and
    // people without a photo get their card from `cards`, which outlives the watch.
    void Begin(
        CString list, CString photoDir, std::vector<Entrant> entrants, int width, const CNameCards& cards);
    bool Watching() const { return !m_photoDir.empty(); }

    // Looks at the list's file, at most once a second: a change that has stood for a second (a
    // spreadsheet may still be writing it) is read again, as is the list whenever `asked`.
    void Poll(Clock::time_point now, bool asked = false);
    // A reading finished and waits to be taken.
    bool Ready() const { return m_done.load(std::memory_order_acquire); }

    struct Outcome {
        bool taken = false; // the draw takes the list as it reads now
        CString list; // its path
        CString error; // why it cannot be taken: the draw goes on with the list as it was
        int joined = 0; // people who take part now and did not before
        int left = 0; // people who took part and do not now (winners among them stay winners)
        int renamed = 0; // people still there whose name, ID, group or photo changed
        int takingPart = 0;
        int leftOut = 0; // newcomers past the draw's size
        std::vector<RosterRemark> remarks;
    };
    // The reading, taken into the draw (DrawState::TakeList); call once Ready(), between draws.
    Outcome Take();

private:
    struct Reading {
        Cast cast;
        CString error;
        std::vector<int> match; // each entrant's place among m_known, or -1
        std::vector<std::optional<CThumbnail>> pictures; // for those who need one
        std::vector<char> cards; // each picture a name card
    };
    void Read();
    CString Signature() const;

    DrawState& m_draw;
    CString m_list;
    CString m_photoDir;
    int m_width = 0;
    const CNameCards* m_cards = nullptr;
    // Everyone the evening's lists have made take part, and their thumbnails: someone who leaves the
    // list and comes back is the same person.
    std::vector<Entrant> m_known;
    std::vector<int> m_thumbOf;
    std::vector<char> m_onList; // each of m_known on the list as last taken
    std::vector<char> m_card; // each of m_known shown as their card as the reading began
    CString m_signature; // the list's files as last read
    CString m_seen; // as last looked at, and since when
    Clock::time_point m_seenSince {};
    Clock::time_point m_lastLook {};
    CString m_eventDir;
    std::thread m_reader;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_done { false };
    CString m_readSignature; // the list's files as the reading found them
    Reading m_reading; // the reader's until m_done
};
