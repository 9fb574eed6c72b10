// The bitmap image: pixel storage in a cairo surface, loading by content, scaled drawing.
#include "gfx/Image.h"

#include "gfx/JpegDecoder.h"
#include "gfx/PngDecoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The whole of `target` becomes the source rectangle of `source`, its areas averaged.
void PaintAveraged(
    cairo_surface_t* target, int width, int height, cairo_surface_t* source, int sx, int sy, int sw, int sh)
{
    SurfacePtr piece(cairo_surface_create_for_rectangle(source, sx, sy, sw, sh));
    ContextPtr cr(cairo_create(target));
    std::unique_ptr<cairo_pattern_t, Deleter<cairo_pattern_destroy>> pattern(
        cairo_pattern_create_for_surface(piece.get()));
    cairo_matrix_t m;
    // A pattern matrix maps target coordinates to source ones, so the scale is source over target:
    // 400 pixels shrunk onto 100 give 4.
    cairo_matrix_init_scale(&m, double(sw) / width, double(sh) / height);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr.get(), pattern.get());
    // SOURCE replaces the target's pixels, alpha included, instead of blending with what was
    // there.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(target);
}

} // namespace

bool CImage::Create(int width, int height, int bpp, unsigned flags)
{
    // Clearing first means that a refused size or a failed allocation leaves the image null, not
    // holding its former picture.
    Destroy();
    // 16384 by 16384 at four bytes a pixel is exactly the limit and still passes.
    if (width < 0 || height < 0 || int64_t(width) * height * 4 > MaxPixelBytes)
        return false;
    m_alpha = bpp == 32 && (flags & createAlphaChannel);
    m_width = width;
    m_height = height;
    // With a side of 0 there is no surface, yet the image counts as created: IsNull is false while
    // Surface() is null, so code that needs pixels has to test for the surface.
    if (width > 0 && height > 0) {
        m_surface.reset(
            cairo_image_surface_create(m_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
        if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) {
            Destroy();
            return false;
        }
    }
    m_created = true;
    return true;
}

void CImage::Destroy()
{
    m_renditions.clear();
    m_halvings.clear();
    m_lastMiss = {};
    m_surface.reset();
    m_created = false;
    m_alpha = false;
    m_width = 0;
    m_height = 0;
}

bool ReadFileBytes(const CString& path, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, Deleter<fclose>> f(std::fopen(path.c_str(), "rb"));
    bytes.clear();
    if (!f)
        return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart. An
    // empty file is a success with no bytes.
    return !std::ferror(f.get());
}

bool CImage::Load(const CString& path)
{
    Destroy();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    // The leading bytes choose the decoder, not the file's name. Content of neither kind leaves
    // the image null after the Destroy above, and so reports failure.
    if (IsPng(bytes))
        *this = DecodePng(bytes);
    else if (IsJpeg(bytes))
        *this = DecodeJpeg(bytes, JpegInfo {}); // refused beyond a camera's sizes, as photos are
    return !IsNull();
}

int CImage::GetPitch() const { return m_surface ? cairo_image_surface_get_stride(m_surface.get()) : 0; }

uint8_t* CImage::GetPixelAddress(int x, int y)
{
    if (!m_surface)
        return nullptr;
    // The flush completes pending cairo drawing before the memory is used directly. The
    // coordinates are not checked here; the caller keeps them inside the image.
    cairo_surface_flush(m_surface.get());
    return cairo_image_surface_get_data(m_surface.get()) + static_cast<size_t>(y) * GetPitch() + 4 * x;
}

const uint8_t* CImage::GetPixelAddress(int x, int y) const
{
    return const_cast<CImage*>(this)->GetPixelAddress(x, y);
}

COLORREF CImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !m_surface)
        return 0;
    const uint8_t* p = GetPixelAddress(x, y);
    return RGB(p[2], p[1], p[0]);
}

void CImage::MarkDirty()
{
    // Renditions and halvings were computed from the old pixels and would go on being drawn if
    // they were kept.
    m_renditions.clear();
    m_halvings.clear();
    m_lastMiss = {};
    if (m_surface)
        cairo_surface_mark_dirty(m_surface.get());
}

void CImage::AddOpaqueAlpha()
{
    if (m_alpha || IsNull())
        return;
    CImage copy;
    copy.Create(m_width, m_height, 32, createAlphaChannel);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* src = GetPixelAddress(0, y);
        uint8_t* dst = copy.GetPixelAddress(0, y);
        for (int x = 0; x < m_width; ++x) {
            // Only the three colour bytes are copied, as the fourth means nothing at 24 bits; it
            // is then set to 255.
            std::memcpy(dst + 4 * x, src + 4 * x, 3);
            dst[4 * x + 3] = 255;
        }
    }
    copy.MarkDirty();
    *this = std::move(copy);
}

void CImage::DropAlpha()
{
    if (!m_alpha || IsNull())
        return;
    CImage copy;
    copy.Create(m_width, m_height, 24);
    // Whole rows can be copied, alpha byte included, because both formats use four bytes a pixel
    // and the 24-bit one ignores the fourth.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(copy.GetPixelAddress(0, y), GetPixelAddress(0, y), 4 * static_cast<size_t>(m_width));
    copy.MarkDirty();
    *this = std::move(copy);
}

// The ratio of the sizes picks the path. Equal sizes are copied; a source of up to four thirds of
// the destination on both axes is sampled bilinearly (400 onto 300 is, 401 is not); stronger
// shrinking copies a kept rendition or, while there is none, samples a halving.
void CImage::Draw(CCanvas& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const
{
    if (!m_surface || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // A source reaching past the image is cut to the image.
    if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height)
        return;
    // Only the source is cut. The destination keeps its size, so what remains of the source is
    // stretched over all of it.
    sw = std::min(sw, m_width - sx);
    sh = std::min(sh, m_height - sy);
    // The drawing below goes straight to cairo, so the rectangle has to be recorded by hand.
    dc.Touch({ dx, dy, dx + dw, dy + dh });
    cairo_t* cr = dc.Context();
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_set_operator(cr, m_alpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    if (dw == sw && dh == sh) {
        // The image's origin is placed so that source pixel (sx, sy) lands on (dx, dy); the clip
        // hides the rest.
        cairo_set_source_surface(cr, m_surface.get(), dx - sx, dy - sy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    } else if (sw * 3 <= dw * 4 && sh * 3 <= dh * 4) {
        // Near 1:1 or enlarging, an area average is a bilinear sample, which has a fast path.
        DrawScaled(cr, sx, sy, sw, sh, dx, dy, dw, dh);
    } else if (const CImage* shrunk = Shrunk(sx, sy, sw, sh, dw, dh)) {
        cairo_set_source_surface(cr, shrunk->Surface(), dx, dy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    } else {
        // A size seen once, as a picture in flight changes size every tick: from the halving
        // nearest above it.
        int level = 0;
        // Halves for as long as both sides still cover the destination: 1000 onto 200 passes 500
        // and 250 and stops before 125, at level 2.
        while ((sw >> (level + 1)) >= dw && (sh >> (level + 1)) >= dh && (m_width >> (level + 1)) > 0
            && (m_height >> (level + 1)) > 0)
            ++level;
        const CImage& from = Halved(level);
        // The factors come from the real sizes because halving rounds down: a width of 101 becomes
        // 50, which is not quite half.
        const double fx = double(from.m_width) / m_width, fy = double(from.m_height) / m_height;
        from.DrawScaled(cr, sx * fx, sy * fy, sw * fx, sh * fy, dx, dy, dw, dh);
    }
    cairo_restore(cr);
}

void CImage::DrawScaled(
    cairo_t* cr, double sx, double sy, double sw, double sh, int dx, int dy, int dw, int dh) const
{
    // The piece is a surface of its own, so that the edges of the stretch repeat its own border
    // pixels rather than its neighbours' or transparent black.
    const int px = static_cast<int>(sx), py = static_cast<int>(sy);
    // The source rectangle may be fractional after halving, so the piece is widened to whole
    // pixels: sx 10.5 and sw 20 give px 10 and an end of 31, hence 21 pixels. At least one pixel
    // is kept.
    const int pw = std::max(1, std::min(m_width - px, static_cast<int>(std::ceil(sx + sw)) - px));
    const int ph = std::max(1, std::min(m_height - py, static_cast<int>(std::ceil(sy + sh)) - py));
    SurfacePtr piece(cairo_surface_create_for_rectangle(m_surface.get(), px, py, pw, ph));
    std::unique_ptr<cairo_pattern_t, Deleter<cairo_pattern_destroy>> pattern(
        cairo_pattern_create_for_surface(piece.get()));
    cairo_matrix_t m;
    // These steps apply to a point in reverse order: the destination corner moves to the origin,
    // the destination size is scaled to the source size, and the fraction cut off in px and py is
    // added back.
    cairo_matrix_init_translate(&m, sx - px, sy - py);
    cairo_matrix_scale(&m, sw / dw, sh / dh);
    cairo_matrix_translate(&m, -dx, -dy);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern.get());
    cairo_paint(cr);
}

// Null tells Draw to use a halving this time. The caches change even though the method is const,
// so one image must not be drawn from two threads at once.
const CImage* CImage::Shrunk(int sx, int sy, int sw, int sh, int dw, int dh) const
{
    constexpr size_t MaxRenditions = 16;
    for (Rendition& r : m_renditions)
        if (r.sx == sx && r.sy == sy && r.sw == sw && r.sh == sh && r.dw == dw && r.dh == dh)
            return r.image.get();
    // Averaged only when asked for twice in a row: a size in passing is not worth keeping.
    const Rendition& last = m_lastMiss;
    // Two new sizes requested in turn replace each other here, so neither is ever averaged.
    if (last.sx != sx || last.sy != sy || last.sw != sw || last.sh != sh || last.dw != dw || last.dh != dh) {
        m_lastMiss = { sx, sy, sw, sh, dw, dh, nullptr };
        return nullptr;
    }
    // The rendition made first goes, however recently it was drawn.
    if (m_renditions.size() >= MaxRenditions)
        m_renditions.erase(m_renditions.begin());
    auto image = std::make_unique<CImage>();
    image->Create(dw, dh, m_alpha ? 32 : 24, createAlphaChannel);
    if (image->Surface())
        PaintAveraged(image->Surface(), dw, dh, m_surface.get(), sx, sy, sw, sh);
    m_renditions.push_back({ sx, sy, sw, sh, dw, dh, std::move(image) });
    return m_renditions.back().image.get();
}

void CImage::PrepareHalvings() const
{
    // A 1000 by 200 image stops at level 2, 250 by 50, because the next height would be 25.
    int level = 0;
    while ((m_width >> (level + 1)) >= 32 && (m_height >> (level + 1)) >= 32)
        ++level;
    if (m_surface && level > 0)
        Halved(level);
}

const CImage& CImage::Halved(int level) const
{
    if (level == 0)
        return *this;
    // Each level is made from the one before, so asking for level 3 also makes 1 and 2. The images
    // are held by pointer, so references to them survive the vector's growth.
    while (static_cast<int>(m_halvings.size()) < level) {
        const CImage& from = m_halvings.empty() ? *this : *m_halvings.back();
        auto half = std::make_unique<CImage>();
        half->Create(std::max(1, from.m_width / 2), std::max(1, from.m_height / 2), m_alpha ? 32 : 24,
            createAlphaChannel);
        if (half->Surface())
            PaintAveraged(half->Surface(), half->m_width, half->m_height, from.Surface(), 0, 0, from.m_width,
                from.m_height);
        m_halvings.push_back(std::move(half));
    }
    return *m_halvings[level - 1];
}

void CImage::Draw(CCanvas& dc, const CRect& dst) const
{
    Draw(dc, dst.left, dst.top, dst.Width(), dst.Height(), 0, 0, m_width, m_height);
}

void CImage::Draw(CCanvas& dc, int x, int y) const
{
    Draw(dc, x, y, m_width, m_height, 0, 0, m_width, m_height);
}

bool CImage::IsClear(const CRect& source) const
{
    if (IsNull() || !m_alpha)
        return false;
    // The rectangle is cut to the image; one wholly outside it has no pixels to test and counts as
    // clear.
    const int left = std::max(source.left, 0), right = std::min(source.right, GetWidth());
    const int top = std::max(source.top, 0), bottom = std::min(source.bottom, GetHeight());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (GetPixelAddress(x, y)[3] != 0)
                return false;
    return true;
}

CImage ScaleImage(const CImage& src, int width, int height)
{
    CImage out;
    // Create runs before the source is checked, so a null source still yields an image of the
    // requested size, black because cairo clears new image surfaces.
    if (!out.Create(width, height, 24) || width == 0 || height == 0 || src.IsNull() || src.GetWidth() <= 0
        || src.GetHeight() <= 0)
        return out;
    PaintAveraged(out.Surface(), width, height, src.Surface(), 0, 0, src.GetWidth(), src.GetHeight());
    return out;
}
