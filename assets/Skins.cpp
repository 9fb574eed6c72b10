// The skins: loaded in their fixed order at start-up, the first failure ending the sequence.
#include "assets/Skins.h"

#include "os/Files.h"


bool Skins::Load(const CString& dir, CString* failure)
{
    enum Alpha { AsItIs, Blended, Ignored };
    const struct {
        const char* file;
        CImage* image;
        Alpha alpha; // blended skins must carry an alpha; the band gives its colours only
    } skins[] = {
        { "buttons.png", &m_imgButtons, Blended },
        { "back.jpg", &m_imgBack, AsItIs },
        { "frame.png", &m_imgFrame, Blended },
        { "textbk.png", &m_imgTextBk, Ignored },
        { "unkown.png", &m_imgUnknown, AsItIs },
        { "pad.png", &m_imgPad, Blended },
    };
    for (const auto& skin : skins) {
        const CString path = dir + skin.file;
        if (!skin.image->Load(path)) {
            if (failure) {
                const bool readable = IsReadable(path);
                *failure = path + ": " + (readable ? CString("not a PNG or JPEG picture that decodes") : LastErrorText());
            }
            return false;
        }
        if (skin.alpha == Blended)
            skin.image->AddOpaqueAlpha();
        else if (skin.alpha == Ignored)
            skin.image->DropAlpha();
    }
    return true;
}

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
