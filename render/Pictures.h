// Thumbnails decoded for drawing, within a budget of bytes sized for the screen.
#pragma once

#include "gfx/Thumbnail.h"
#include "render/LruCache.h"
#include "render/NameCard.h"

class CPictureCache {
public:
    // Twice the screen's pixels: the board's slots never cover more than the screen, and the strip
    // shows a few photos of a quarter of its width.
    static size_t BudgetFor(CSize screen)
    {
        return 2 * 4 * size_t(std::max(screen.cx, 640)) * size_t(std::max(screen.cy, 480));
    }

    CPictureCache()
        : m_pictures(BudgetFor({ 1920, 1080 }))
    {
    }
    void SetScreen(CSize screen) { m_pictures.SetBudget(BudgetFor(screen)); }
    size_t Bytes() const { return m_pictures.Bytes(); }

    // The thumbnail decoded as it is; null when it does not decode.
    const CImage* Get(const CThumbnail& thumb) { return Get(thumb, { 0, 0 }); }
    // The thumbnail shrunk to `size`, averaged by area as the board's slots show it.
    const CImage* Get(const CThumbnail& thumb, CSize size);
    // The name card of someone whose thumbnail is an outline, drawn by `cards` at `size` (the
    // outline's own size when none is given).
    const CImage* GetCard(const CThumbnail& thumb, CSize size, const CString& name, const CNameCards& cards);

private:
    const CImage* Keep(const std::string& key, CImage picture);
    CLruCache<CImage> m_pictures;
};
