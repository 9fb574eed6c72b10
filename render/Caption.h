// The caption renderer's memory: fonts by height and laid-out texts with their glyph masks.
#pragma once

#include "gfx/Text.h"
#include "render/LruCache.h"

#include <unordered_map>
#include <unordered_set>

struct CaptionFont {
    int height; // 0: the main caption font
    int shadow; // offset of the black shadow
};

// How far a caption's plate reaches beyond its text on every side.
constexpr int CaptionPlateMargin = 10;

// What a font asked at height 0 gets: the desktop's small default.
constexpr int DefaultFontHeight = 12;

// The cell height a caption is drawn at, and its shadow, from its box in the main font (tw x th):
// an asked height shrinks until the text fits maxWidth (when maxWidth is above 0).
CaptionFont ChooseCaptionFont(int tw, int th, int fontHeight, int maxWidth);

// Texts are laid out once, at one size, and scaled to every height asked: a caption that grows
// with the winner's photo gets a new height every tick.
class CCaptionCache {
public:
    struct Entry {
        CSize box; // the text box
        SurfacePtr mask; // the glyphs' coverage, the size of the box
    };

    // Texts are laid out at this cell height and scaled from it.
    static constexpr int LayoutHeight = 120;

    // The text in the caption face at a cell height; null for a height of 0 or less.
    const Entry* Get(const CString& text, int cellHeight);
    // The text's box at a cell height, without drawing it.
    CSize Measure(const CString& text, int cellHeight);
    // Reused between captions; grows to the largest caption drawn.
    CCanvas& Scratch(int width, int height);

    // The glyph masks are kept within twice the screen's pixels at a byte each: more than the
    // captions of one frame, a full board's names included, ever cover.
    void SetScreen(CSize screen)
    {
        const size_t pixels = size_t(std::max(screen.cx, 640)) * size_t(std::max(screen.cy, 480));
        m_entries.SetBudget(2 * pixels);
        m_settled.SetBudget(4 * 4 * pixels);
    }
    size_t Bytes() const { return m_entries.Bytes() + m_settled.Bytes(); }

    // The glyphs' colours for a sweep, at least `width` wide and `height` high: filled by `fill`
    // (given the strip and its width) only when the last captions' sweep and height were others.
    template <class Fill> CCanvas& Colours(int sweep, int width, int height, Fill fill)
    {
        if (m_colours.sweep != sweep || m_colours.height != height || m_colours.width < width
            || m_scratch.Width() < width || m_scratch.Height() < height) {
            const int filled = std::max(
                width, m_colours.sweep == sweep && m_colours.height == height ? m_colours.width : 0);
            CCanvas& strip = Scratch(filled, height);
            fill(strip, filled);
            m_colours = { sweep, height, filled };
        }
        return m_scratch;
    }

    // What stays the same from tick to tick, a caption's plate and shadow or the whole caption, is
    // kept on a transparent canvas once it has been asked for twice. Null the first time.
    template <class Paint> const CCanvas* Kept(const std::string& key, CSize size, Paint paint)
    {
        if (const CCanvas* found = m_settled.Find(key))
            return found;
        if (m_seen.size() > MaxLayouts)
            m_seen.clear();
        if (m_seen.insert(key).second)
            return nullptr;
        CCanvas sprite(size.cx, size.cy, true);
        paint(sprite);
        return &m_settled.Insert(key, std::move(sprite), 4 * size_t(size.cx) * size_t(size.cy));
    }

private:
    const CTextLayout& Layout(const CString& text);
    // Layouts are small; past this many they are made again as asked.
    static constexpr size_t MaxLayouts = 4096;
    CFont m_font;
    std::unordered_map<std::string, std::unique_ptr<CTextLayout>> m_layouts;
    CLruCache<std::unique_ptr<Entry>> m_entries { 2 * 1920 * 1080 };
    CLruCache<CCanvas> m_settled { 8 * 1920 * 1080 };
    std::unordered_set<std::string> m_seen;
    CCanvas m_scratch;
    struct {
        int sweep = -1, height = 0, width = 0;
    } m_colours;
};
