// The skins: loaded in their fixed order at start-up, the first failure ending the sequence.
#include "assets/Skins.h"

#include "os/Files.h"
#include "os/Messages.h"

#include <cstdlib>

// Loads the skin pictures from one folder, evens out their alpha and premultiplies the blended
// ones for cairo. A required file that fails ends Load before any alpha is settled, with the
// earlier pictures already replaced. The double-size button sheet is optional and stays only if it
// matches the normal one. PrepareForDrawing has to follow a successful Load, because that
// comparison expects straight alpha.
bool Skins::Load(const CString& dir, CString* failure)
{
    const struct {
        const char* file;
        CImage* image;
    } skins[] = {
        { "buttons.png", &m_imgButtons },
        { "back.jpg", &m_imgBack },
        { "frame.png", &m_imgFrame },
        { "textbk.png", &m_imgTextBk },
        { "unkown.png", &m_imgUnknown },
        { "pad.png", &m_imgPad },
    };
    for (const auto& skin : skins) {
        const CString path = dir + skin.file;
        if (!skin.image->Load(path)) {
            if (failure) {
                const bool readable = IsReadable(path);
                *failure = path + ": "
                    + (readable ? Tr("not a PNG or JPEG picture that decodes") : LastErrorText());
            }
            return false;
        }
    }
    m_imgButtonsLarge.Destroy();
    // The result is ignored on purpose: without this sheet, Load still succeeds.
    m_imgButtonsLarge.Load(dir + "buttons@2x.png");
    // Has to come before the comparison, which turns down any sheet without an alpha channel.
    SettleAlpha();
    if (!m_imgButtonsLarge.IsNull() && !SamePictureTwiceAsLarge(m_imgButtons, m_imgButtonsLarge))
        m_imgButtonsLarge.Destroy();
    return true;
}

// The null check matters for the large sheet, which may be empty even after a successful Load.
void Skins::SettleAlpha()
{
    // Blended skins must carry an alpha; the band gives its colours only.
    for (CImage* blended : { &m_imgButtons, &m_imgFrame, &m_imgPad, &m_imgButtonsLarge })
        if (!blended->IsNull())
            blended->AddOpaqueAlpha();
    m_imgTextBk.DropAlpha();
}

bool Skins::SamePictureTwiceAsLarge(const CImage& small, const CImage& large)
{
    const int w = small.GetWidth(), h = small.GetHeight();
    if (w <= 0 || h <= 0 || large.GetWidth() != 2 * w || large.GetHeight() != 2 * h || !small.HasAlpha()
        || !large.HasAlpha())
        return false;
    // Colours compared premultiplied, so that the colour of what is all but transparent counts
    // for nothing.
    const auto premultiplied
        = [](const uint8_t* p, int channel) { return channel == 3 ? p[3] : p[channel] * p[3] / 255; };
    // Sums 4 * w * h channel differences: a 300 x 200 sheet has 240,000 of them and passes with a
    // sum up to 960,000.
    long long difference = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = small.GetPixelAddress(x, y);
            const uint8_t* a = large.GetPixelAddress(2 * x, 2 * y);
            const uint8_t* b = large.GetPixelAddress(2 * x, 2 * y + 1);
            for (int c = 0; c < 4; ++c) {
                // Block values 200, 200, 100 and 100 average to 150; against 148 in the small
                // sheet they add 2.
                const int mean = (premultiplied(a, c) + premultiplied(a + 4, c) + premultiplied(b, c)
                                     + premultiplied(b + 4, c))
                    / 4;
                difference += std::abs(mean - premultiplied(s, c));
            }
        }
    // On average within 4 levels a channel.
    return difference <= 4LL * 4 * w * h;
}

// Works in place and rounds down, so a second call darkens the picture again: 200 at alpha 128
// becomes 100, then 50.
void PremultiplyAlpha(CImage& image)
{
    if (!image.HasAlpha())
        return;
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int y = 0; y < h; ++y) {
        uint8_t* p = image.GetPixelAddress(0, y);
        for (int x = 0; x < w; ++x, p += 4) {
            const unsigned alpha = p[3];
            p[2] = static_cast<uint8_t>(p[2] * alpha / 255);
            p[1] = static_cast<uint8_t>(p[1] * alpha / 255);
            p[0] = static_cast<uint8_t>(p[0] * alpha / 255);
        }
    }
    image.MarkDirty();
}

void Skins::PrepareForDrawing()
{
    PremultiplyAlpha(m_imgButtons);
    PremultiplyAlpha(m_imgButtonsLarge);
    PremultiplyAlpha(m_imgFrame);
    PremultiplyAlpha(m_imgPad);
}
