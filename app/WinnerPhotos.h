// The winners' photos, decoded again from their files at the size the reveal shows them: on the
// side while the strips slow, taken at the stop; the thumbnail enlarged when a file no longer
// decodes. One winner or a press of several, the same path.
#pragma once

#include "engine/DrawState.h"
#include "render/NameCard.h"

#include <future>
#include <map>
#include <vector>

// How a winner's photo is fitted: enlarged for the whole client area `box` (FitEnlarged), or
// fitted whole into a reveal place's box (FitIntoCell).
struct RevealFit {
    CSize box;
    bool wholeScreen = false;
    CSize Fit(int w, int h) const;
    friend bool operator==(const RevealFit&, const RevealFit&) = default;
};

// A photo the reveal is about to show, and how.
struct WantedPhoto {
    int photo = -1;
    RevealFit fit;
};

// The winners whose photos the reveal will show, as their strips begin to slow (the first at the stop
// press), each with the fit the reveal gives it on a `client` screen.
std::vector<WantedPhoto> WinnersKnown(const DrawState& draw, CSize client);

class CWinnerPhotos {
public:
    explicit CWinnerPhotos(const DrawState& draw)
        : m_draw(draw)
    {
    }

    // Where a winner without a photo gets their card, drawn at the reveal's size.
    void UseNameCards(const CNameCards* cards) { m_cards = cards; }
    // Starts decoding each wanted photo on the side, unless it is already under way with that fit;
    // forgets every other.
    void Prefetch(const std::vector<WantedPhoto>& wanted);
    // The photo fitted: its decoding on the side when one was under way with that fit, else decoded
    // now; the thumbnail enlarged when the file no longer decodes; empty when there is no picture.
    CImage Take(int photo, RevealFit fit);
    // The photo decoded from `path` and fitted, ready to be drawn scaled down in flight.
    static CImage Decode(const CString& path, RevealFit fit);
    // The name card of a winner without a photo, fitted as their card's thumbnail is shaped.
    static CImage Card(const CNameCards& cards, const CString& name, CSize shape, RevealFit fit);

private:
    // The file went or changed since loading: the winner is shown from the thumbnail.
    CImage FromThumbnail(int photo, RevealFit fit) const;

    struct Decoding {
        RevealFit fit;
        std::future<CImage> image;
    };
    const DrawState& m_draw;
    const CNameCards* m_cards = nullptr;
    std::map<int, Decoding> m_decoding;
};
