// The winners' photos: decoded on the side, taken at the stop, the thumbnail when the file is gone.
#include "app/WinnerPhotos.h"

#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"

#include <algorithm>

// Brings winners' pictures to their reveal size ahead of time, so that the stop seldom has to wait
// for a decoder. WinnersKnown names the photos and fits, Prefetch starts a task for each, and Take
// collects the result or makes the picture on the spot. The tasks are kept by photo index, one fit
// each, in a map that only the calling thread touches.
CSize RevealFit::Fit(int w, int h) const
{
    return wholeScreen ? FitEnlarged(box.cx, box.cy, w, h) : FitIntoCell(w, h, box.cx, box.cy);
}

CImage CWinnerPhotos::Decode(const CString& path, RevealFit fit)
{
    CImage image = LoadPhoto(path, [fit](int w, int h) { return fit.Fit(w, h); });
    image.PrepareHalvings(); // its first frames in flight need not make them
    return image;
}

CImage CWinnerPhotos::Card(const CNameCards& cards, const CString& name, CSize shape, RevealFit fit)
{
    const CSize size = fit.Fit(shape.cx, shape.cy);
    CImage image = cards.Make(name, size);
    image.PrepareHalvings();
    return image;
}

void CWinnerPhotos::Prefetch(const std::vector<WantedPhoto>& wanted)
{
    // Entries with another fit go first, so the lookup below needs the index alone. Erasing a task
    // that still runs waits for it, since a future from std::async blocks when destroyed.
    std::erase_if(m_decoding, [&wanted](const auto& decoding) {
        return std::none_of(wanted.begin(), wanted.end(), [&decoding](const WantedPhoto& want) {
            return want.photo == decoding.first && want.fit == decoding.second.fit;
        });
    });
    for (const WantedPhoto& want : wanted) {
        if (want.photo < 0 || m_decoding.contains(want.photo))
            continue;
        const CString& path = m_draw.thumbPaths[want.photo];
        if (path.empty() && !m_cards)
            continue;
        // Path, name and shape are copied here, on the calling thread, so the task never reads the
        // draw state. The name cards are held by pointer and must outlive the task.
        m_decoding[want.photo] = { want.fit,
            std::async(std::launch::async,
                [path, fit = want.fit, cards = m_cards, name = m_draw.photoNames[want.photo],
                    shape = CSize {
                        m_draw.thumbs[want.photo]->GetWidth(), m_draw.thumbs[want.photo]->GetHeight() }] {
                    const CThreadHandles handles;
                    return path.empty() ? Card(*cards, name, shape, fit) : Decode(path, fit);
                }) };
    }
}

CImage CWinnerPhotos::Take(int photo, RevealFit fit)
{
    CImage image;
    // get() waits if the task is still decoding and leaves the future spent.
    const auto at = m_decoding.find(photo);
    if (at != m_decoding.end() && at->second.fit == fit && at->second.image.valid())
        image = at->second.image.get();
    else if (!m_draw.thumbPaths[photo].empty())
        image = Decode(m_draw.thumbPaths[photo], fit);
    else if (m_cards)
        image = Card(*m_cards, m_draw.photoNames[photo],
            { m_draw.thumbs[photo]->GetWidth(), m_draw.thumbs[photo]->GetHeight() }, fit);
    // Spent or of another fit, the entry is of no more use; left in place, a spent one would keep
    // Prefetch from starting this photo again.
    if (at != m_decoding.end())
        m_decoding.erase(at);
    if (image.IsNull())
        return FromThumbnail(photo, fit);
    return image;
}

CImage CWinnerPhotos::FromThumbnail(int photo, RevealFit fit) const
{
    const CImage thumb = m_draw.thumbs[photo]->Decode();
    const CSize size = fit.Fit(thumb.GetWidth(), thumb.GetHeight());
    // Without a size on either side there is nothing to scale, and the caller gets an empty image.
    if (thumb.GetWidth() <= 0 || thumb.GetHeight() <= 0 || size.cx <= 0 || size.cy <= 0)
        return {};
    CImage image = ScaleImage(thumb, size.cx, size.cy);
    image.PrepareHalvings();
    return image;
}

std::vector<WantedPhoto> WinnersKnown(const DrawState& draw, CSize client)
{
    // A strip knows its winner as soon as it starts to slow, seconds before it stands: the one strip
    // shows theirs on the whole screen, several each in a place of their own.
    std::vector<WantedPhoto> wanted;
    if (draw.stage != StageDecelerate)
        return wanted;
    const std::span<const Reel> strips = draw.Strips();
    // No reels means a single strip, which gets the whole client area.
    if (draw.reels.empty()) {
        wanted.push_back({ strips.front().winner, { client, true } });
        return wanted;
    }
    const std::vector<CRect> places = RevealPlaces(client, static_cast<int>(strips.size()));
    // Places and strips share their index: of three strips, the last takes places[2].
    for (size_t i = 0; i < strips.size(); ++i) {
        const CRect box = RevealPhotoBox(places[i]);
        wanted.push_back({ strips[i].winner, { { box.Width(), box.Height() }, false } });
    }
    return wanted;
}
