// The frame tick: the frame painted and shown, the draw stepped, and the winner's photo decoded
// while the strip stands still.
#include "app/VantorDlg.h"
#include "gfx/PhotoDecoder.h"
#include "gfx/ThreadHandles.h"

#include <utility>

CImage CVantorDlg::DecodeEnlarged(const CString& path, CSize client)
{
    CImage enlarged
        = LoadPhoto(path, [client](int w, int h) { return FitEnlarged(client.cx, client.cy, w, h); });
    enlarged.PrepareHalvings(); // its first frames in flight need not make them
    return enlarged;
}

void CVantorDlg::ComposeFrame()
{
    const CSize client = ClientSize();
    ResumeIfDue();
    const int s = draw.stage.load(std::memory_order_acquire);
    if (m_painter.PaintFrame(m_memDC, draw, s, client))
        m_host.Invalidate();
    if (s == StageLoad) {
        // The loader may store StageBoard meanwhile: the board's steps wait for its first frame.
        draw.AdvanceSweep(client.cx);
        draw.sound.Step(SoundTargets(draw));
        return;
    }
    const TickReport report = draw.AdvanceFrame(
        client, Enlarger(client), [this](int photo, CSize box) { return TakeRevealPhoto(photo, box); });
    // Each winner is written the moment their strip stops, before the reveal's first frame: an Esc
    // during the fireworks loses nothing.
    for (const DrawnWinner& won : report.stopped)
        RecordWinner(won);
    if (report.revealBegan)
        m_sound->Restart(SoundFanfare);
    m_sound->Apply(draw.sound.Gains());
    PrefetchWinner(client);
    PrefetchReelWinners(client);
    RetryRecord();
}

EnlargePhoto CVantorDlg::Enlarger(CSize client)
{
    return [this, client](int photo) { return TakeEnlarged(photo, client); };
}

void CVantorDlg::PrefetchWinner(CSize client)
{
    // Below 1 pixel a tick the strip moves no more: the photo under the marker now is the winner.
    if (draw.stage != StageDecelerate || draw.stripSpeed >= 1)
        return;
    const int winner = draw.WalkStrip(draw.stripOffset, draw.stripRect.Height()).marked;
    if (winner < 0 || (m_winnerDecode.photo == winner && m_winnerDecode.client == client))
        return;
    m_winnerDecode.photo = winner;
    m_winnerDecode.client = client;
    m_winnerDecode.image = std::async(std::launch::async, [path = draw.thumbPaths[winner], client] {
        const CThreadHandles handles;
        return DecodeEnlarged(path, client);
    });
}

CImage CVantorDlg::TakeEnlarged(int photo, CSize client)
{
    WinnerDecode decode = std::exchange(m_winnerDecode, {});
    CImage enlarged = decode.photo == photo && decode.client == client && decode.image.valid()
        ? decode.image.get()
        : DecodeEnlarged(draw.thumbPaths[photo], client);
    if (enlarged.IsNull())
        enlarged = FromThumbnail(
            photo, [client](int w, int h) { return FitEnlarged(client.cx, client.cy, w, h); });
    return enlarged;
}

CImage CVantorDlg::FromThumbnail(int photo, const std::function<CSize(int w, int h)>& fit) const
{
    // The file went or changed since loading: the winner is shown from the thumbnail.
    const CImage thumb = draw.thumbs[photo]->Decode();
    const CSize size = fit(thumb.GetWidth(), thumb.GetHeight());
    if (thumb.GetWidth() <= 0 || thumb.GetHeight() <= 0 || size.cx <= 0 || size.cy <= 0)
        return {};
    CImage image = ScaleImage(thumb, size.cx, size.cy);
    image.PrepareHalvings();
    return image;
}

void CVantorDlg::PrefetchReelWinners(CSize client)
{
    if (draw.reels.empty()) {
        m_revealDecodes.clear();
        return;
    }
    const std::vector<CRect> places = RevealPlaces(client, static_cast<int>(draw.reels.size()));
    for (size_t i = 0; i < draw.reels.size(); ++i) {
        const int winner = draw.reels[i].winner;
        if (winner < 0 || m_revealDecodes.contains(winner))
            continue;
        const CRect box = RevealPhotoBox(places[i]);
        m_revealDecodes[winner] = std::async(std::launch::async, [path = draw.thumbPaths[winner], box] {
            const CThreadHandles handles;
            CImage image = LoadPhoto(
                path, [box](int w, int h) { return FitIntoCell(w, h, box.Width(), box.Height()); });
            image.PrepareHalvings();
            return image;
        });
    }
}

CImage CVantorDlg::TakeRevealPhoto(int photo, CSize box)
{
    CImage image;
    if (const auto at = m_revealDecodes.find(photo); at != m_revealDecodes.end() && at->second.valid())
        image = at->second.get();
    else
        image = LoadPhoto(
            draw.thumbPaths[photo], [box](int w, int h) { return FitIntoCell(w, h, box.cx, box.cy); });
    if (image.IsNull())
        return FromThumbnail(photo, [box](int w, int h) { return FitIntoCell(w, h, box.cx, box.cy); });
    image.PrepareHalvings();
    return image;
}
