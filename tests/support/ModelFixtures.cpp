// Fixtures of the draw's model: prizes, thumbnails and solid pictures, without a window.
#include "tests/support/ModelFixtures.h"

#include <cmath>

// Builds the draw's model from solid pictures, with no files and no window. The picture makers
// fill their pixels through SetPixel, and SetThumbnails and SetPrizes replace what the state held
// before. LoadedEvent puts these together into a draw with its board showing, and the two
// chi-square functions judge whether counted results are even.
void SetPixel(CImage& image, int x, int y, COLORREF colour, uint8_t alpha)
{
    uint8_t* p = image.GetPixelAddress(x, y);
    p[0] = static_cast<uint8_t>(GetBValue(colour));
    p[1] = static_cast<uint8_t>(GetGValue(colour));
    p[2] = static_cast<uint8_t>(GetRValue(colour));
    p[3] = alpha;
}

namespace {

CImage Solid(int width, int height, COLORREF colour, bool alpha, uint8_t opacity)
{
    CImage image;
    image.Create(width, height, alpha ? 32 : 24, CImage::createAlphaChannel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(image, x, y, colour, opacity);
    image.MarkDirty();
    return image;
}

} // namespace

CImage SolidImage(int width, int height, COLORREF colour) { return Solid(width, height, colour, false, 255); }

CImage SolidAlphaImage(int width, int height, COLORREF colour, uint8_t alpha)
{
    return Solid(width, height, colour, true, alpha);
}

void SetPrizes(DrawState& state, std::initializer_list<int> slots)
{
    // Counting restarts at zero, so the names begin at P0 again.
    state.prizeCount = 0;
    for (int count : slots)
        state.AddPrize("P" + std::to_string(state.prizeCount), count);
}

void SetThumbnails(DrawState& state, const std::vector<CSize>& sizes)
{
    state.FreeThumbnails();
    for (CSize size : sizes) {
        // Taken before the thumbnail is added, as its index: the fourth has k = 3, red 60 and the
        // name N3. The reds repeat after 64 thumbnails.
        const int k = state.thumbCount;
        state.AddThumbnail(
            SolidImage(size.cx, size.cy, RGB(20 * k % 256, 100, 200)), "", "N" + std::to_string(k));
    }
    state.stripTotal = state.ComputeStripTotal();
}

double ChiSquare(const std::vector<int>& counts)
{
    double total = 0;
    for (int n : counts)
        total += n;
    // Counts of 8 and 12 expect 10 each and give 4/10 + 4/10 = 0.8. At least one count must be
    // above zero, as the expected value is a divisor.
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (int n : counts)
        sum += (n - expected) * (n - expected) / expected;
    return sum;
}

double ChiSquareCritical(int degrees)
{
    // 3.0902 is the normal distribution's upper 0.1 % point. For 9 degrees a is 0.0247 and the
    // result about 28.1.
    const double a = 2.0 / (9.0 * degrees);
    return degrees * std::pow(1 - a + 3.0902 * std::sqrt(a), 3);
}

std::unique_ptr<DrawState> LoadedEvent(std::initializer_list<int> prizeSlots, int photos)
{
    auto state = std::make_unique<DrawState>();
    state->stripWidth = 380;
    state->stripRect = { 290, 100, 670, 980 };
    state->buttonRect = { 1180, 310, 1380, 410 };
    state->animRect = { 0, 0, 0, 1 };
    std::vector<CSize> sizes;
    for (int k = 0; k < photos; ++k)
        sizes.push_back(k % 3 == 1 ? CSize { 380, 506 } : CSize { 380, 285 });
    SetThumbnails(*state, sizes);
    SetPrizes(*state, prizeSlots);
    // Comes after SetPrizes, because the layout is made for the prizes in the table.
    state->LayoutBoard(LoadedClient, LoadedPlaceholder);
    state->stage = StageBoard;
    return state;
}
