// The organiser's list read again during the evening, and the change taken between draws.
#include "app/ListWatch.h"

#include "app/PhotoLoader.h"
#include "assets/ResultsRecord.h"
#include "gfx/ThreadHandles.h"
#include "os/Messages.h"

// The flag goes first so that Read leaves its loop after the thumbnail in hand. The join is
// required: the thread uses this object's members, and destroying a joinable std::thread ends the
// program.
CListWatch::~CListWatch()
{
    m_stop = true;
    if (m_reader.joinable())
        m_reader.join();
}

// Sets the state that later readings are compared with. Entrant k is taken to own thumbnail k, so
// `entrants` must come in the thumbnails' order. `cards` is kept by address and must outlive this
// object.
void CListWatch::Begin(
    CString list, CString photoDir, std::vector<Entrant> entrants, int width, const CNameCards& cards)
{
    m_list = std::move(list);
    m_photoDir = std::move(photoDir);
    // "/party/imgs/" loses its trailing slash here, and the next line cuts it to "/party/".
    const CString trimmed = m_photoDir.substr(0, m_photoDir.find_last_not_of('/') + 1);
    m_eventDir = trimmed.substr(0, trimmed.rfind('/') + 1);
    m_known = std::move(entrants);
    m_thumbOf.resize(m_known.size());
    for (size_t k = 0; k < m_known.size(); ++k)
        m_thumbOf[k] = static_cast<int>(k);
    m_onList.assign(m_known.size(), 1);
    m_width = width;
    m_cards = &cards;
    // Both start equal, so the list as already loaded does not count as a change.
    m_signature = m_seen = Signature();
}

CString CListWatch::Signature() const
{
    // Which lists there are, each with its size and the time it was last written.
    CString signature;
    for (const CString& list : FindRosters(m_eventDir))
        signature += list + '\t' + PhotoIdentity(list) + '\n';
    return signature;
}

// Without `asked`, looks at most once a second and reads only after a change has held still for a
// second, so that a list still being saved is left alone. A save first seen at 10.2 s is read from
// 11.2 s on. With `asked`, both waits are skipped.
void CListWatch::Poll(Clock::time_point now, bool asked)
{
    if (!Watching() || m_reader.joinable())
        return; // reading, or read and not yet taken
    if (!asked) {
        if (now - m_lastLook < std::chrono::seconds(1))
            return;
        m_lastLook = now;
        const CString signature = Signature();
        if (signature != m_seen) {
            m_seen = signature;
            m_seenSince = now;
            return;
        }
        // Equal to m_signature means nothing new since the last reading, or a change that was
        // undone.
        if (signature == m_signature || now - m_seenSince < std::chrono::seconds(1))
            return;
    }
    // Taken before the reading starts: a save made during it leaves another signature on the disk
    // and is picked up by a later look.
    m_readSignature = Signature();
    // Whose thumbnail is their card now: also those whose photo did not decode.
    m_card.assign(m_known.size(), 0);
    // Worked out here, before the thread starts, so that Read need not touch m_draw while the draw
    // goes on.
    for (size_t k = 0; k < m_known.size(); ++k)
        m_card[k] = m_thumbOf[k] >= 0 && m_thumbOf[k] < m_draw.thumbCount
            && m_draw.thumbPaths[m_thumbOf[k]].empty();
    m_done = false;
    m_reader = std::thread([this] {
        const CThreadHandles handles;
        Read();
        // Stored after Read has filled m_reading; the release order lets a thread that loads it
        // with acquire see the finished reading.
        m_done.store(true, std::memory_order_release);
    });
}

// Runs on the reader thread and leaves its result in m_reading alone. The draw changes only later,
// in Take.
void CListWatch::Read()
{
    Reading reading;
    reading.cast = CastEvent(m_photoDir, MaxPhotos, MaxParticipants, reading.error);
    if (reading.error.empty() && reading.cast.list.empty())
        reading.error = Tr("there is no list in {0} any more", { m_eventDir });
    if (!reading.error.empty()) {
        m_reading = std::move(reading);
        return;
    }
    // For each new entrant, their index in m_known, or a negative number for someone not known.
    reading.match = MatchEntrants(m_known, reading.cast.entrants);
    reading.pictures.resize(reading.cast.entrants.size());
    reading.cards.resize(reading.cast.entrants.size());
    for (size_t n = 0; n < reading.cast.entrants.size() && !m_stop; ++n) {
        const Entrant& now = reading.cast.entrants[n];
        const int k = reading.match[n];
        // Someone new, another photo, or a card whose name reads otherwise now.
        if (k >= 0 && m_known[k].photo == now.photo && (!m_card[k] || m_known[k].name == now.name))
            continue;
        bool card = false;
        CString why;
        reading.pictures[n] = MakeThumbnail(now.photo, m_width, *m_cards, true, card, why);
        reading.cards[n] = card ? 1 : 0;
        // A person listed without a photo is expected to have a card, so only a photo that failed
        // is remarked on.
        if (card && !now.photo.empty())
            reading.cast.remarks.push_back({ 0,
                Tr("{0} does not decode ({1}): {2} takes part with their name",
                    { now.photo, why, now.name }) });
    }
    m_reading = std::move(reading);
}

CListWatch::Outcome CListWatch::Take()
{
    Outcome outcome;
    if (!Ready())
        return outcome;
    // Joined before m_reading is moved out. It also leaves m_reader unjoinable, which is what lets
    // Poll start the next reading.
    m_reader.join();
    m_done = false;
    // Set even when the reading failed, so that the same faulty list is not read again every
    // second; only another save or a request starts a new one.
    m_signature = m_seen = m_readSignature;
    Reading reading = std::move(m_reading);
    m_reading = {};
    outcome.list = reading.cast.list.empty() ? m_list : reading.cast.list;
    outcome.error = std::move(reading.error);
    // An error leaves the known entrants and the draw as they were. A stopped reading may lack
    // pictures, so it is dropped too.
    if (!outcome.error.empty() || m_stop)
        return outcome;
    m_list = reading.cast.list;
    std::vector<Entrant>& entrants = reading.cast.entrants;

    std::vector<ListedPerson> people(entrants.size());
    std::vector<char> stays(m_known.size(), 0);
    for (size_t n = 0; n < entrants.size(); ++n) {
        const Entrant& now = entrants[n];
        const int k = reading.match[n];
        people[n] = { k >= 0 ? m_thumbOf[k] : -1, reading.cards[n] ? CString() : now.photo, now.name, now.id,
            now.group, std::move(reading.pictures[n]) };
        // Someone who had left the list and is back counts as joined, though m_known still holds
        // them.
        if (k < 0 || !m_onList[k]) {
            ++outcome.joined;
        } else {
            stays[k] = 1;
            const Entrant& was = m_known[k];
            // Adds 0 or 1, so a person whose name and group both changed is counted once.
            outcome.renamed += was.name != now.name || was.id != now.id || was.group != now.group
                || was.photo != now.photo;
        }
    }
    for (size_t k = 0; k < m_known.size(); ++k)
        outcome.left += m_onList[k] && !stays[k];

    // Asked before TakeList changes the draw. Until someone has been drawn the indexes are rebuilt
    // from nothing; afterwards they are kept.
    const bool fresh = !m_draw.AnyoneDrawn();
    outcome.leftOut = m_draw.TakeList(people);
    if (fresh) { // everyone's thumbnail is where the list puts them
        m_known.clear();
        m_thumbOf.clear();
    }
    // Everyone starts as off the list and those taken are set back below. Whoever left keeps their
    // entry and thumbnail index, so a return is recognised.
    m_onList.assign(m_known.size(), 0);
    for (size_t n = 0; n < entrants.size(); ++n) {
        const int k = fresh ? -1 : reading.match[n];
        if (people[n].thumb < 0)
            continue; // left out: new again at the next reading
        if (k >= 0) {
            m_known[k] = std::move(entrants[n]);
            m_thumbOf[k] = people[n].thumb;
            m_onList[k] = 1;
        } else {
            // The three vectors share one index and must grow together.
            m_known.push_back(std::move(entrants[n]));
            m_thumbOf.push_back(people[n].thumb);
            m_onList.push_back(1);
        }
    }
    outcome.taken = true;
    // With 50 on the list and 2 left out, 48 take part.
    outcome.takingPart = static_cast<int>(entrants.size()) - outcome.leftOut;
    outcome.remarks = std::move(reading.cast.remarks);
    return outcome;
}
